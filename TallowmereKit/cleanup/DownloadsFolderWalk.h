// The Downloads scan's walk: one listing of the folder and of each of its
// first-level sub-folders (hidden entries, dependency and repository folders
// and the private collection left out), what each entry's status says about
// it, and which folders and files lie beside each other, for the evidence of
// unpacked archives and numbered copies. Reads no file's contents. One walk
// per scan, on the scan's thread.
#pragma once

#include "cleanup/DownloadNames.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What one listed entry says about itself (links are described, not followed).
struct DownloadEntryValues {
    bool isFolder = false;
    bool isFile = false;
    std::int64_t size = 0;
    std::optional<double> modified;
    std::optional<double> birth;
    std::optional<double> statusChange;

    // None when the entry cannot be looked at (gone, or not ours to see).
    static std::optional<DownloadEntryValues> of(const QString& path);
};

class DownloadsFolderWalk {
public:
    // Walks `top` (a standardized path). Throws SystemError when `top`
    // cannot be listed and ScanCancelled when `cancelled` is set; an
    // unreadable sub-folder only hides its own entries.
    DownloadsFolderWalk(const QString& top, const std::function<bool(const QString&)>& isPrivate,
                        const std::atomic<bool>* cancelled);

    // Every entry found, files and folders, in listing order.
    const std::vector<QString>& paths() const { return m_paths; }
    // The folders in `folder`, by lower-cased name ("Name.app" also as "name").
    DownloadNames::SiblingFolders foldersIn(const QString& folder) const { return m_folders.value(folder); }
    // Whether `folder` holds a plain file of that lower-cased name.
    bool holdsFile(const QString& folder, const QString& lowerName) const {
        return m_files.value(folder).contains(lowerName);
    }

private:
    void record(const QString& folder, const QString& name, const DownloadEntryValues& values);

    std::vector<QString> m_paths;
    QHash<QString, DownloadNames::SiblingFolders> m_folders;  // folder path -> lower name -> listed name
    QHash<QString, QSet<QString>> m_files;                    // folder path -> lower names of plain files
};
