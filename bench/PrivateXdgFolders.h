// Settings, data, state, cache and runtime folders of a scratch folder, set
// in this process's environment for the whole-application processes a
// start-up benchmark runs, so that no run reads or writes the user's.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

struct PrivateXdgFolders {
    QTemporaryDir dir;
    PrivateXdgFolders()
    {
        const QByteArray root = dir.path().toUtf8();
        for (const char* name : {"config", "data", "state", "cache", "runtime"})
            QDir().mkpath(dir.filePath(QLatin1String(name)));
        QFile::setPermissions(dir.filePath("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        setenv("XDG_CONFIG_HOME", (root + "/config").constData(), 1);
        setenv("XDG_DATA_HOME", (root + "/data").constData(), 1);
        setenv("XDG_STATE_HOME", (root + "/state").constData(), 1);
        setenv("XDG_CACHE_HOME", (root + "/cache").constData(), 1);
        setenv("XDG_RUNTIME_DIR", (root + "/runtime").constData(), 1);
    }
};
