// The panels that ask the user for files, a folder or a place to save, as
// one small interface so that the actions that ask are testable with a
// fake. The application's picker shows the desktop's dialogs window-modal
// over the active window (application-modal when there is none) and answers
// when the user closes them; any answer other than a chosen path is none.
// Every dialog of the application that picks a file goes through here, so
// each starts in a folder that means something (PickerStartFolder), never
// in the process's working folder. GUI thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct FilePickerRequest {
    QString title;
    QString message;          // what to choose (the window title when there is none)
    QString prompt;           // the default button's title
    QString suggestedName;    // save: the name field's text
    QStringList nameFilters;  // e.g. "Final Cut Pro XML (*.fcpxml)"
    QString defaultSuffix;    // save: added when the typed name has none
    QString directory;        // the folder the panel starts in (empty or gone: nearPath's folder, else home)
    QString nearPath;         // the file the question is about
    bool confirmsOverwrite = true;  // save: ask before the chosen name replaces a file
};

class QFileDialog;

class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<QString> chooseFile(const FilePickerRequest& request) = 0;
    // Several existing files; a picker that takes one answers with it.
    virtual std::optional<QStringList> chooseFiles(const FilePickerRequest& request);
    // May create folders.
    virtual std::optional<QString> chooseFolder(const FilePickerRequest& request) = 0;
    // Several folders at once; a picker that takes one answers with it.
    virtual std::optional<QStringList> chooseFolders(const FilePickerRequest& request);
    virtual std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) = 0;

    // The desktop's dialogs.
    static FilePicker& system();

    // For the checks: while set, each dialog the desktop's picker would show
    // is handed here, made and set up but not shown, and the answer is the
    // dialog's (none: cancelled). Empty: the dialogs show.
    using ShownDialog = std::function<std::optional<QStringList>(QFileDialog& dialog)>;
    static void setShownDialogForTesting(ShownDialog shown);
};
