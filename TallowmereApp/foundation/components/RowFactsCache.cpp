// Tags and application versions kept in memory for the rows.
#include "components/RowFactsCache.h"

#include "Platform/DesktopEntry.h"
#include "appcore/GuiThread.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>

namespace {
// Not owned here; while null, `shared()` falls back to the live instance.
RowFactsCache* installed = nullptr;
}

void RowFactsCache::installShared(RowFactsCache* cache) { installed = cache; }

RowFactsCache& RowFactsCache::shared() {
    if (installed)
        return *installed;
    // Built on the first call that finds nothing installed. `false` sends its reads to the pool,
    // and the application object becomes its parent.
    static RowFactsCache* instance = new RowFactsCache(
        [](const QString& path) { return FinderTag::readTags(path); }, &RowFactsCache::readVersion, false,
        QCoreApplication::instance());
    return *instance;
}

RowFactsCache::RowFactsCache(TagReader tags, VersionReader versions, bool synchronous, QObject* parent)
    : QObject(parent), m_readTags(std::move(tags)), m_readVersion(std::move(versions)), m_synchronous(synchronous) {
    // The observer and the posted work can run after this object is gone, so they hold a guarded
    // pointer and test it before use.
    QPointer<RowFactsCache> self(this);
    m_tagObserver = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(FinderTag::tagsDidChangeNotification), [self](const QString&, const NotificationCenter::Payload& payload) {
            const QString path = payload.value(QString::fromLatin1(FinderTag::tagsDidChangePathKey)).toString();
            // The handler only extracts the path; the cache itself is touched on the GUI thread. A
            // notification without a path drops everything, one with a path rereads just that
            // file.
            GuiThread::post(
                [self, path] {
                    if (!self)
                        return;
                    if (path.isEmpty())
                        self->clear();
                    else
                        self->invalidate(path);
                });
        });
}

QList<FileTag> RowFactsCache::tags(const QString& path) {
    {
        // The inner scope releases the lock before `requestTags` takes it again; `std::mutex` is
        // not recursive, so holding it across that call would deadlock.
        std::lock_guard guard(m_lock);
        if (auto found = m_tags.constFind(path); found != m_tags.constEnd())
            return *found;
    }
    requestTags(path);
    std::lock_guard guard(m_lock);
    // In synchronous mode the read has already stored its result, so this second lookup returns
    // it. In pool mode it normally yields the empty default.
    return m_tags.value(path);
}

std::optional<QString> RowFactsCache::version(const QString& path) {
    {
        std::lock_guard guard(m_lock);
        // A stored `nullopt` counts as a hit, so a file known to have no version is not read again
        // on every paint.
        if (auto found = m_versions.constFind(path); found != m_versions.constEnd())
            return *found;
    }
    requestVersion(path);
    std::lock_guard guard(m_lock);
    return m_versions.value(path);
}

bool RowFactsCache::hasTags(const QString& path) const {
    std::lock_guard guard(m_lock);
    return m_tags.contains(path);
}

// Tags are reread at once, while the version is only dropped and waits for the next `version()`
// call. With the old entry gone, the reread counts as a change even if it finds the same tags.
void RowFactsCache::invalidate(const QString& path) {
    {
        std::lock_guard guard(m_lock);
        m_tags.remove(path);
        m_versions.remove(path);
    }
    requestTags(path);
}

void RowFactsCache::clear() {
    std::lock_guard guard(m_lock);
    m_tags.clear();
    m_versions.clear();
}

void RowFactsCache::requestTags(const QString& path) {
    {
        std::lock_guard guard(m_lock);
        // Repeated lookups of one path during a read collapse into that single read.
        if (m_pendingTags.contains(path))
            return;
        m_pendingTags.insert(path);
    }
    QPointer<RowFactsCache> self(this);
    TagReader reader = m_readTags;
    // The work copies the reader and the flag, so the pool thread never reaches into the cache;
    // `self` is first dereferenced in `store`.
    run([self, reader, path, synchronous = m_synchronous] {
        const QList<FileTag> found = reader(path);
        auto store = [self, path, found] {
            if (!self)
                return;
            bool changed = false;
            {
                std::lock_guard guard(self->m_lock);
                self->m_pendingTags.remove(path);
                // A full map is emptied whole instead of evicting single entries: with 20,000
                // paths held, the next store leaves one.
                if (self->m_tags.size() >= capacity)
                    self->m_tags.clear();
                // A first result counts as a change even when the list is empty.
                changed = !self->m_tags.contains(path) || self->m_tags.value(path) != found;
                self->m_tags.insert(path, found);
            }
            // Emitted after the lock is released, because a directly connected slot may call
            // `tags()`, which locks again.
            if (changed)
                Q_EMIT self->factsChanged(path);
        };
        if (synchronous)
            store();
        else
            GuiThread::post(store);
    });
}

void RowFactsCache::requestVersion(const QString& path) {
    {
        std::lock_guard guard(m_lock);
        if (m_pendingVersions.contains(path))
            return;
        m_pendingVersions.insert(path);
    }
    QPointer<RowFactsCache> self(this);
    VersionReader reader = m_readVersion;
    run([self, reader, path, synchronous = m_synchronous] {
        const std::optional<QString> found = reader(path);
        auto store = [self, path, found] {
            if (!self)
                return;
            {
                std::lock_guard guard(self->m_lock);
                self->m_pendingVersions.remove(path);
                if (self->m_versions.size() >= capacity)
                    self->m_versions.clear();
                self->m_versions.insert(path, found);
            }
            // Finding no version stays silent, since `version()` already answered none while the
            // read was pending.
            if (found)
                Q_EMIT self->factsChanged(path);
        };
        if (synchronous)
            store();
        else
            GuiThread::post(store);
    });
}

void RowFactsCache::run(std::function<void()> work) {
    if (m_synchronous)
        work();
    else
        QThreadPool::globalInstance()->start(std::move(work));
}

std::optional<QString> RowFactsCache::readVersion(const QString& path) {
    QString entry = path;
    if (!entry.endsWith(QLatin1String(".desktop"))) {
        // An application folder "Name.app" may have a desktop entry beside it.
        const QFileInfo info(path);
        // For example, "/apps/Foo.app" gives the base name "Foo" and so "/apps/foo.desktop".
        entry = info.absolutePath() + u'/' + info.completeBaseName().toLower() + QStringLiteral(".desktop");
    }
    const auto values = DesktopEntry::read(entry);
    if (!values)
        return std::nullopt;
    const QString version = values->value(QStringLiteral("X-AppVersion")).trimmed();
    // A missing, empty or blank value all end up as no version.
    if (version.isEmpty())
        return std::nullopt;
    return version;
}
