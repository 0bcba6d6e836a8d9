// The file facts a result row shows or compares beyond its own fields: the
// tags on a file and the version of an application. Rows are compared and
// painted on the GUI thread many times a second, so they only ever look
// here; a miss answers "not known yet" (no tags, no version) and asks a pool
// thread to read the file, after which `factsChanged` names the path so the
// views can repaint. Tag writes ("com.tallowmere.fileTagsDidChange") drop
// and reread the entry. Bounded: at most `capacity` paths are kept.
//
// Lookups on any thread (a mutex guards the maps); reads run on the global
// thread pool; `factsChanged` is delivered on the GUI thread.
#pragma once

#include "Platform/NotificationCenter.h"
#include "tags/FileTag.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <mutex>
#include <optional>

class RowFactsCache : public QObject {
    Q_OBJECT
public:
    using TagReader = std::function<QList<FileTag>(const QString& path)>;
    using VersionReader = std::function<std::optional<QString>(const QString& path)>;

    static RowFactsCache& shared();
    // Makes `cache` the shared instance (tests); null restores the live one.
    static void installShared(RowFactsCache* cache);
    // Tests pass readers that count their calls; `synchronous` runs reads at
    // once on the caller's thread instead of the pool.
    RowFactsCache(TagReader tags, VersionReader versions, bool synchronous = false, QObject* parent = nullptr);

    // Never touches the file: the cached tags, or an empty list while the
    // read is pending.
    QList<FileTag> tags(const QString& path);
    // The cached version of an application, none while unknown.
    std::optional<QString> version(const QString& path);
    // Whether tags of `path` have been read (tests).
    bool hasTags(const QString& path) const;

    void invalidate(const QString& path);
    void clear();

    // The live version reader: "X-AppVersion" of a desktop entry, or of the
    // entry named like an application folder ("Foo.app" -> foo.desktop).
    static std::optional<QString> readVersion(const QString& path);

    static constexpr int capacity = 20'000;

Q_SIGNALS:
    void factsChanged(const QString& path);

private:
    void requestTags(const QString& path);
    void requestVersion(const QString& path);
    void run(std::function<void()> work);

    TagReader m_readTags;
    VersionReader m_readVersion;
    bool m_synchronous = false;
    mutable std::mutex m_lock;
    QHash<QString, QList<FileTag>> m_tags;                  // guarded
    QHash<QString, std::optional<QString>> m_versions;      // guarded
    QSet<QString> m_pendingTags;                            // guarded
    QSet<QString> m_pendingVersions;                        // guarded
    ObserverToken m_tagObserver;
};
