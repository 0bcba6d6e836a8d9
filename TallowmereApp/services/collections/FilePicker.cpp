// The desktop's dialogs behind FilePicker.
#include "collections/FilePicker.h"

#include "components/PickerStartFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QWidget>

namespace {

class DialogFilePicker : public FilePicker {
public:
    std::optional<QString> chooseFile(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return run(dialog);
    }
    std::optional<QString> chooseFolder(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return run(dialog);
    }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.nameFilters.isEmpty()) dialog.setNameFilters(request.nameFilters);
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        dialog.selectFile(request.suggestedName);
        return run(dialog);
    }

private:
    static QWidget* parentWindow() { return QApplication::activeWindow(); }

    static void configure(QFileDialog& dialog, const FilePickerRequest& request) {
        dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        // The dialogs have no message line of their own: a request without a
        // title shows its message there.
        const QString title = request.title.isEmpty() ? request.message : request.title;
        if (!title.isEmpty()) dialog.setWindowTitle(title);
        if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
        dialog.setDirectory(PickerStartFolder::resolve(request.directory));
    }

    static std::optional<QString> run(QFileDialog& dialog) {
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dialog.selectedFiles();
        if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
        return chosen.first();
    }
};

} // namespace

FilePicker& FilePicker::system() {
    static DialogFilePicker picker;
    return picker;
}
