// A small btrfs volume on a loop device for the clone tests, when the tests
// run as root and the tools are there; those tests are skipped otherwise.
#pragma once

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

inline bool runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

class BtrfsVolume {
public:
    BtrfsVolume()
    {
        if (::geteuid() != 0)
            return;
        m_image = m_folder.file("volume.img");
        m_mount = m_folder.file("mnt");
        QDir().mkpath(m_mount);
        QFile image(m_image);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(160 * 1024 * 1024))
            return;
        image.close();
        if (!runTool("mkfs.btrfs", {"-q", m_image}) || !runTool("mount", {"-o", "loop", m_image, m_mount}))
            return;
        m_mounted = true;
    }
    ~BtrfsVolume()
    {
        if (m_mounted)
            runTool("umount", {m_mount});
    }
    bool mounted() const { return m_mounted; }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_mount + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    const QString& path() const { return m_mount; }

private:
    TempFolder m_folder;
    QString m_image, m_mount;
    bool m_mounted = false;
};

