// Shared by the panel tests: user folders moved into a private temporary
// folder (so no test writes the real cache or trash), waiting for work that
// reports through the event loop, and a folder whose entries cannot be moved
// out, also for root (read-only, plus the immutable flag where the file
// system has it).
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

inline void isolateUserFolders() {
    static QTemporaryDir home;
    static const bool done = [] {
        // A folder the test program already moved into a scratch place stays.
        for (const auto& [name, leaf] : {std::pair{"XDG_CACHE_HOME", "/cache"}, std::pair{"XDG_DATA_HOME", "/data"},
                                         std::pair{"XDG_CONFIG_HOME", "/config"}})
            if (!qEnvironmentVariable(name).startsWith(QDir::tempPath()))
                qputenv(name, (home.path() + QLatin1String(leaf)).toUtf8());
        return true;
    }();
    (void)done;
}

inline bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    QCoreApplication::processEvents();
    return done();
}

class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path) {
        ::chmod(QFile::encodeName(path).constData(), 0555);
        if (::geteuid() == 0) setImmutable(true);
    }
    ~LockedFolder() {
        if (m_immutable) setImmutable(false);
        ::chmod(QFile::encodeName(m_path).constData(), 0755);
    }
    // Whether the entry `probe` inside really cannot be moved out to `away`.
    bool holds(const QString& probe, const QString& away) const {
        if (::rename(QFile::encodeName(probe).constData(), QFile::encodeName(away).constData()) == 0) {
            ::rename(QFile::encodeName(away).constData(), QFile::encodeName(probe).constData());
            return false;
        }
        return true;
    }

private:
    void setImmutable(bool on) {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) m_immutable = on;
        }
        ::close(fd);
    }

    QString m_path;
    bool m_immutable = false;
};
