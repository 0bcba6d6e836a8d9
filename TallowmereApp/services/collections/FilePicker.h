// The panels that ask the user for a file, a folder or a place to save, as
// one small interface so that the collections' actions are testable with a
// fake. The application's picker shows the desktop's dialogs window-modal
// over the active window (application-modal when there is none) and answers
// when the user closes them; any answer other than a chosen path is none.
// GUI thread.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct FilePickerRequest {
    QString title;
    QString message;          // what to choose (the window title when there is none)
    QString prompt;           // the default button's title
    QString suggestedName;    // save: the name field's text
    QStringList nameFilters;  // save: e.g. "Final Cut Pro XML (*.fcpxml)"
    QString defaultSuffix;    // save: added when the typed name has none
    QString directory;        // the folder the panel starts in (empty or gone: the home folder)
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    virtual std::optional<QString> chooseFile(const FilePickerRequest& request) = 0;
    // May create folders.
    virtual std::optional<QString> chooseFolder(const FilePickerRequest& request) = 0;
    virtual std::optional<QString> chooseSaveLocation(const FilePickerRequest& request) = 0;

    // The desktop's dialogs.
    static FilePicker& system();
};
