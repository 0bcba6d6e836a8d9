// What the folder recovery hub asks of the application: the repairs of the
// chosen folders. The shell's controller carries them out; the browsing
// window passes its own link to the controller, and tests record the calls.
// Main thread.
#pragma once

#include <QString>

class QWidget;

class FolderRecoveryLink {
public:
    virtual ~FolderRecoveryLink() = default;

    // Asks for read access to a chosen folder that cannot be read.
    virtual void unlockFolder(const QString& path) = 0;
    // Lets the user point at the new place of a moved or unplugged folder;
    // `window` parents the picker.
    virtual void locateAndReplaceFolder(const QString& oldPath, QWidget* window) = 0;
    // Takes a chosen folder out of the index.
    virtual void removeFolder(const QString& path) = 0;
    // Adds the Desktop and Downloads folders that exist.
    virtual void addQuickstartFolders() = 0;
    // Asks for folders to index and adds them; `window` parents the picker.
    virtual void chooseAndAddFolder(QWidget* window) = 0;
    // Drops the chosen folders that are gone or on a disconnected drive.
    virtual void removeAllUnavailableFolders() = 0;
};
