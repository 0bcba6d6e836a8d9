// Whether the files of collection entries can be reached, for the drawer's
// rows. A file on a removable or network volume (under /Volumes, /media,
// /run/media or /mnt) whose volume is not mounted is missing without any test
// of the file itself, so an unplugged drive costs nothing; on Linux a volume
// folder under /media or /run/media that is not a mount point (a leftover of
// an unplugged drive) counts as not mounted. The answers are worked out on a
// worker thread and kept until `invalidate`, so a dead network mount never
// stalls drawing; a path not answered yet reads as available (a thumbnail is
// asked for, no warning is drawn) until its answer comes. GUI thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>

struct ItemAvailabilityServices {
    std::function<QStringList()> mountPoints;    // null: read /proc/self/mountinfo
    std::function<bool(const QString&)> exists;  // null: a file or folder is there (or a link)
    bool synchronous = false;                    // tests: answer on the calling thread
};

class ItemAvailability : public QObject {
    Q_OBJECT
public:
    using Services = ItemAvailabilityServices;

    static ItemAvailability& shared();
    explicit ItemAvailability(Services services = {}, QObject* parent = nullptr);
    ~ItemAvailability() override;

    // The cached answer; asks for one (once) when none is known yet.
    bool isAvailable(const QString& path);
    // Whether an answer is known for the path.
    bool isKnown(const QString& path) const { return m_answers.contains(path); }
    // Forgets every answer (a new pass: the drawer came on screen, a file
    // was relinked, the store changed).
    void invalidate();

    // The one decision, for a list of mount points: false for an empty path
    // or an unmounted volume (its file not tested), else whether the file is there.
    static bool check(const QString& path, const QStringList& mountPoints,
                      const std::function<bool(const QString&)>& exists);
    // The volume folder a path needs ("/media/me/Drive" for
    // "/media/me/Drive/a.mov"); empty for a path on no removable root.
    static QString volumeFolder(const QString& path);
    static QStringList systemMountPoints();

Q_SIGNALS:
    // New answers arrived; views draw again.
    void changed();

private:
    void resolve(const QStringList& paths);

    Services m_services;
    QHash<QString, bool> m_answers;
    QSet<QString> m_pending;
    QStringList m_queued;
    bool m_flushPosted = false;
    quint64 m_generation = 0;
};
