// Reachability of entry files: the volume rule and the cache filled from a
// worker thread.
#include "collections/ItemAvailability.h"

#include "appcore/GuiThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStorageInfo>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <utility>

// The shared instance is allocated once and never deleted, so its destructor does not run while
// the process exits.
ItemAvailability& ItemAvailability::shared() {
    static ItemAvailability* availability = new ItemAvailability;
    return *availability;
}

ItemAvailability::ItemAvailability(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)) {}

ItemAvailability::~ItemAvailability() = default;

QString ItemAvailability::volumeFolder(const QString& path) {
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty()) return {};
    // How many leading parts name the volume folder under each root.
    int depth = 0;
    // Depth counts the root's own parts too. "/mnt/nas/a.mov" has depth 2 and gives "/mnt/nas";
    // "/run/media/me/Drive/a.mov" has depth 4 and gives "/run/media/me/Drive".
    if (parts[0] == QLatin1String("Volumes") || parts[0] == QLatin1String("mnt")) depth = 2;
    else if (parts[0] == QLatin1String("media")) depth = 3;
    else if (parts[0] == QLatin1String("run") && parts.size() > 1 && parts[1] == QLatin1String("media")) depth = 4;
    // A path too short to name a volume, such as "/media/me", counts as lying on no volume, and
    // check then tests it directly.
    if (depth == 0 || parts.size() < depth) return {};
    return u'/' + parts.mid(0, depth).join(u'/');
}

QStringList ItemAvailability::systemMountPoints() {
    QStringList points;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) points << volume.rootPath();
    return points;
}

bool ItemAvailability::check(const QString& path, const QStringList& mountPoints,
                             const std::function<bool(const QString&)>& exists) {
    if (path.isEmpty()) return false;
    const QString volume = volumeFolder(path);
    if (!volume.isEmpty()) {
        if (!exists(volume)) return false;
        // Desktops make and remove these folders as drives come and go; one
        // that is no mount point is what an unplugged drive left behind.
        const bool managed = volume.startsWith(QLatin1String("/media/")) || volume.startsWith(QLatin1String("/run/media/"));
        // Only the desktop-managed roots need a real mount point; under /Volumes and /mnt an
        // existing folder is enough. A path that is itself the volume folder skips this test and
        // is judged by its existence.
        if (managed && volume != path && !mountPoints.contains(volume)) return false;
    }
    return exists(path);
}

bool ItemAvailability::isAvailable(const QString& path) {
    const auto found = m_answers.constFind(path);
    if (found != m_answers.constEnd()) return *found;
    if (path.isEmpty()) return false;
    // m_pending keeps a path from being queued again on every redraw while its answer is still
    // being worked out.
    if (!m_pending.contains(path)) {
        m_pending.insert(path);
        m_queued << path;
        if (m_services.synchronous) {
            const QStringList paths = std::exchange(m_queued, {});
            resolve(paths);
            return m_answers.value(path, true);
        }
        // One worker pass for every path asked for while drawing.
        if (!m_flushPosted) {
            m_flushPosted = true;
            // The zero timer fires once control is back in the event loop, so a drawing pass that
            // asks for 50 paths starts one worker run, not 50.
            QTimer::singleShot(0, this, [this] {
                m_flushPosted = false;
                resolve(std::exchange(m_queued, {}));
            });
        }
    }
    return true;
}

void ItemAvailability::invalidate() {
    // A worker already running cannot be recalled. Raising the generation makes its late answers
    // fail the comparison in resolve. A flush already posted stays valid: it takes whatever is
    // queued by then, under the new generation.
    ++m_generation;
    m_answers.clear();
    m_pending.clear();
    m_queued.clear();
    Q_EMIT changed();
}

void ItemAvailability::resolve(const QStringList& paths) {
    if (paths.isEmpty()) return;
    const auto exists = m_services.exists ? m_services.exists : [](const QString& p) {
        const QFileInfo info(p);
        // exists() follows links and is false for a link whose target is gone; the second test
        // still counts such a link as present.
        return info.exists() || info.isSymLink();
    };
    const auto mounts = m_services.mountPoints ? m_services.mountPoints : &ItemAvailability::systemMountPoints;
    // Everything is captured by value and check is static, so the worker touches no member of this
    // object. The mount points are read once for the whole batch.
    const auto work = [paths, exists, mounts] {
        const QStringList points = mounts();
        QHash<QString, bool> answers;
        for (const QString& path : paths) answers.insert(path, check(path, points, exists));
        return answers;
    };
    if (m_services.synchronous) {
        const QHash<QString, bool> answers = work();
        for (auto it = answers.begin(); it != answers.end(); ++it) m_answers.insert(it.key(), it.value());
        return;
    }
    const quint64 generation = m_generation;
    QPointer<ItemAvailability> self(this);
    QThreadPool::globalInstance()->start([self, work, generation] {
        const QHash<QString, bool> answers = work();
        GuiThread::post(
            [self, answers, generation] {
                // The object may have been destroyed or invalidated in the meantime. In both cases
                // the answers are dropped before any member is touched.
                if (!self || self->m_generation != generation) return;
                bool different = false;
                for (auto it = answers.begin(); it != answers.end(); ++it) {
                    different = different || !it.value();
                    self->m_answers.insert(it.key(), it.value());
                    self->m_pending.remove(it.key());
                }
                // Only a missing file changes what was drawn.
                if (different) Q_EMIT self->changed();
            });
    });
}
