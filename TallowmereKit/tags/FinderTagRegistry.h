// The tags the user has: favourites and coloured tags kept in the tag
// registry file (support folder, "tag-registry.json"), the seven standard
// colours, and tags this system put on files. Answers which tags exist, which
// belong in the sidebar, and which colour a tag name has.
//
// The file holds {"FavoriteTagNames": [names], "FinderTags": [{"n": name,
// "l": colour}]}. It is read once when the registry is built; tags and colours
// that this system puts on files are merged into it (re-read under a lock
// file, written atomically) so that colours survive, since the file attribute
// shared with the desktop carries names only.
//
// Any thread; one lock guards the tables, never held while calling out.
#pragma once

#include "tags/FinderTagItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <mutex>

class FinderTagRegistry {
public:
    // The process-wide registry over defaultRegistryFile(), built on first use.
    static FinderTagRegistry& shared();
    // "$XDG_DATA_HOME/Tallowmere/tag-registry.json".
    static QString defaultRegistryFile();

    // Reads `registryFile` at once (a missing or unreadable file gives the
    // seven standard colours only).
    explicit FinderTagRegistry(QString registryFile);

    QList<FinderTagItem> allTags() const;      // sorted by name
    QList<FinderTagItem> sidebarTags() const;  // favourites in their order; never empty
    // The colour of a tag name: the standard index for the colour names,
    // else the registry's (unclamped), else 0.
    int colorIndex(const QString& name) const;
    // Makes a tag known that this system just put on a file.
    void registerDiscoveredTag(const QString& name, int colorIndex);
    // Keeps the colour a tag was written with (from 1 up; standard names and
    // 0 change nothing), replacing the colour known so far; a name the
    // registry does not know yet is registered as discovered.
    void recordTagColor(const QString& name, int colorIndex);
    void reload();

private:
    struct StoredTag {
        QString name;
        int colorIndex = 0;
    };
    // Reads the registry file; false when it exists but cannot be parsed.
    bool readFile(QStringList* favorites, bool* hasFavorites, QList<StoredTag>* tags) const;
    // Re-reads the file, applies `change` to its tag list and writes it back.
    void persist(const QString& name, int colorIndex, bool replaceColor);
    static void sortByName(QList<FinderTagItem>& items);

    QString m_file;
    mutable std::mutex m_lock;
    std::mutex m_fileLock;  // one writer of the registry file per process
    QList<FinderTagItem> m_allTags;
    QList<FinderTagItem> m_sidebarTags;
    QHash<QString, int> m_colorMap;
};
