// The desktop's dialogs behind FilePicker.
#include "collections/FilePicker.h"

#include "components/PickerStartFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QWidget>

namespace {

// The function-local static is built on first use, so the setter and runMany share one hook
// whatever the order of static initialisation. An empty std::function tests false, and that is
// what lets the dialogs show.
FilePicker::ShownDialog& shownDialog() {
    static FilePicker::ShownDialog shown;
    return shown;
}

// Each method builds its dialog on the stack, sets it up and reads the answer before returning, so
// nothing outlives the call and the picker itself holds no state.
class DialogFilePicker : public FilePicker {
public:
    std::optional<QString> chooseFile(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return run(dialog);
    }
    std::optional<QStringList> chooseFiles(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::ExistingFiles);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return runMany(dialog);
    }
    std::optional<QString> chooseFolder(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        return run(dialog);
    }
    // The desktop's own folder dialog (and the portal's) takes one folder;
    // Qt's takes several once its views select more than one row.
    std::optional<QStringList> chooseFolders(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        dialog.setObjectName(QStringLiteral("folderPicker"));
        // setOptions replaces the whole option set. Qt's own dialog has to be chosen before the
        // view lookup below, because a native dialog has no such child widgets to find.
        dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        configure(dialog, request);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // These are the object names of the two views in Qt's own dialog, its list and detail
        // modes. A name that is not found is skipped, and that view keeps its selection mode.
        for (const char* name : {"listView", "treeView"})
            if (auto* view = dialog.findChild<QAbstractItemView*>(QLatin1String(name)))
                view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        return runMany(dialog);
    }
    std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) override {
        QFileDialog dialog(parentWindow());
        configure(dialog, request);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
        // In save mode Qt asks before replacing a file by default, so only the opposite wish needs
        // an option.
        if (!request.confirmsOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(request.suggestedName);
        return run(dialog);
    }

private:
    static QWidget* parentWindow() { return QApplication::activeWindow(); }

    static void configure(QFileDialog& dialog, const FilePickerRequest& request) {
        // A window-modal dialog blocks its parent window, so without a parent it would block
        // nothing. Application-modal covers the case where activeWindow() returned null.
        dialog.setWindowModality(dialog.parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
        // The dialogs have no message line of their own: a request without a
        // title shows its message there.
        const QString title = request.title.isEmpty() ? request.message : request.title;
        if (!title.isEmpty()) dialog.setWindowTitle(title);
        if (!request.prompt.isEmpty()) dialog.setLabelText(QFileDialog::Accept, request.prompt);
        if (!request.nameFilters.isEmpty()) dialog.setNameFilters(request.nameFilters);
        dialog.setDirectory(PickerStartFolder::resolve(request.directory, request.nearPath));
    }

    // Every dialog of this picker ends here. The hook is tried before exec(), so a check gets the
    // fully configured dialog, and its answer goes back as it is, without the clean-up below.
    static std::optional<QStringList> runMany(QFileDialog& dialog) {
        if (const FilePicker::ShownDialog& shown = shownDialog()) return shown(dialog);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        QStringList chosen = dialog.selectedFiles();
        // Empty strings are not paths. Dropping them first means that a list returned from a shown
        // dialog holds at least one entry.
        chosen.removeAll(QString());
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    }

    // The single-path form of runMany. The isEmpty test matters for the hook, whose list may be
    // empty; first() on an empty list would be invalid.
    static std::optional<QString> run(QFileDialog& dialog) {
        const std::optional<QStringList> chosen = runMany(dialog);
        if (!chosen || chosen->isEmpty()) return std::nullopt;
        return chosen->first();
    }
};

} // namespace

// The fallback for pickers that do not override it: the virtual chooseFile is asked, and "a.mov"
// comes back as the list {"a.mov"}. DialogFilePicker overrides this with a real multiple
// selection.
std::optional<QStringList> FilePicker::chooseFiles(const FilePickerRequest& request) {
    const std::optional<QString> one = chooseFile(request);
    if (!one) return std::nullopt;
    return QStringList{*one};
}

std::optional<QStringList> FilePicker::chooseFolders(const FilePickerRequest& request) {
    const std::optional<QString> one = chooseFolder(request);
    if (!one) return std::nullopt;
    return QStringList{*one};
}

void FilePicker::setShownDialogForTesting(ShownDialog shown) { shownDialog() = std::move(shown); }

FilePicker& FilePicker::system() {
    static DialogFilePicker picker;
    return picker;
}
