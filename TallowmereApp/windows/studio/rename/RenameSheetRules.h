// The rules of the rename sheet, apart from its widgets: how the current name
// splits into the editable base name and the extension, the name the item
// will get, whether that is a change, and the first reason the name cannot be
// used. The two checks that need the disk (is the item still there, is the
// name taken) come from `probe`, which runs on a worker; the rest is pure.
// Any thread.
#pragma once

#include <QString>
#include <optional>

struct RenameNameSplit {
    QString baseName;
    QString fileExtension;  // without its dot; empty for a folder
    bool operator==(const RenameNameSplit&) const = default;
};

// What the disk said about one proposed name.
struct RenameProbe {
    QString target;           // the path the name would give the item
    bool itemExists = true;   // the item is still where the row says
    bool targetTaken = false; // another item already has that path
    bool operator==(const RenameProbe&) const = default;
};

class RenameSheetRules {
public:
    // A folder keeps its whole name; a file splits at the last dot of its
    // name ("archive.tar.gz" is "archive.tar" + "gz"; ".bashrc" and "notes."
    // have no extension).
    static RenameNameSplit split(const QString& itemPath, bool isFolder);
    // The trimmed base name, with the extension added back when it is kept
    // and not typed already (in any letter case); empty for an empty field.
    static QString finalName(const QString& baseName, const QString& fileExtension, bool isFolder,
                             bool preserveExtension);
    // The final name differs from the current one (letter case counts).
    static bool hasChanges(const QString& finalName, const QString& itemPath);
    // The folder that holds the item joined with `finalName`.
    static QString targetPath(const QString& itemPath, const QString& finalName);
    // The first reason the name cannot be used, in the sheet's order: the
    // item vanished, an empty name, a slash, colon or NUL, "." or "..", a
    // taken name. `probe` is the disk's answer for this target, none while
    // it is not known yet (then the disk checks pass).
    static std::optional<QString> validationError(const QString& itemPath, bool isFolder, const QString& baseName,
                                                  const QString& finalName, const std::optional<RenameProbe>& probe);
    // Asks the disk, with the same test the rename itself makes: a taken
    // name is one that names another item; the item under a spelling that
    // differs only in letter case (a case-insensitive volume) is no clash.
    static RenameProbe probe(const QString& itemPath, const QString& finalName);
};
