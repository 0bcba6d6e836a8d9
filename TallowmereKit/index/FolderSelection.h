// The user's folder choices for one index (main or code): the chosen roots,
// the skipped folders and the roots kept from before, with every question
// asked about them (is a path searched, through which root, the minimal root
// set, the skips that still matter, the tri-state mark of a folder row) and
// the one canonical form of folder paths. A plain value; the folder chooser
// keeps one on the main thread, the static functions run on any thread. Only
// canonicalURL() and realPath() touch the file system.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class FolderSelection {
public:
    enum class Mark { on, mixed, off };

    FolderSelection() = default;
    // Duplicates are removed from each list (first occurrence kept, order kept).
    FolderSelection(const QStringList& chosen, const QStringList& skipped, const QStringList& kept = {});

    QStringList chosen;
    QStringList skipped;
    const QStringList& kept() const { return m_kept; }

    // `kept` followed by `chosen`.
    QStringList roots() const;

    static bool isSearched(const QString& path, const QStringList& folders, const QStringList& skipped);
    bool isSearched(const QString& path) const;
    std::optional<QString> searchedAs(const QString& path) const;
    QStringList folders() const;
    QStringList effectiveSkips() const;
    Mark mark(const QString& folder) const;

    void setFolder(const QString& folder, bool on);
    void setSubfolder(const QString& folder, bool on);
    void unskip(const QString& folder);

    static QString parent(const QString& path);
    // p is inside f: p differs from f and starts with f followed by "/".
    static bool isInside(const QString& path, const QString& folder);
    // Symbolic links and relative parts resolved by realpath(3), or the path
    // unchanged when that fails.
    static QString realPath(const QString& path);
    // Each folder as given and with its links resolved (realPath), without
    // repeats: the spellings a stored path under one of them may start with.
    static QStringList spellings(const QStringList& folders);
    // The canonical form of a typed or stored folder path: spaces and tabs
    // trimmed, a leading "~" expanded, "." and ".." removed, then resolved by
    // realpath(3) when the path exists.
    static QString canonicalURL(const QString& text);

    bool operator==(const FolderSelection& other) const {
        return chosen == other.chosen && skipped == other.skipped && m_kept == other.m_kept;
    }

private:
    QStringList m_kept;
};

QString toText(FolderSelection::Mark mark);
