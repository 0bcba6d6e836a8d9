// AppPaths on Linux: the home folder as the desktop reads it ($HOME, the
// password database's entry when that is unset), and the XDG base folders
// from the environment, each of those read once per process.
#include "Platform/AppPaths.h"

#include <QDir>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace AppPaths {
namespace {

QString accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry {};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir
        && found->pw_dir[0] == '/')
        return QDir::cleanPath(QString::fromLocal8Bit(found->pw_dir));
    return QDir::cleanPath(QDir::homePath());
}

QString fromEnvironment(const char* variable, const QString& fallback) {
    static const QString base = home();
    return xdgFolder(qgetenv(variable), base, fallback);
}

} // namespace

QString xdgBaseHome(const QByteArray& homeVariable, const QString& accountHome) {
    if (homeVariable.startsWith('/')) return QDir::cleanPath(QString::fromLocal8Bit(homeVariable));
    return accountHome;
}

QString xdgFolder(const QByteArray& value, const QString& homeFolder, const QString& fallback) {
    if (value.startsWith('/')) return QDir::cleanPath(QString::fromLocal8Bit(value));
    return QDir::cleanPath(homeFolder + QLatin1Char('/') + fallback);
}

QString home() {
    // Read at every call, as every desktop program reads it, so that a
    // program that changes $HOME (a test's private home) sees one home
    // folder everywhere.
    const QByteArray variable = qgetenv("HOME");
    if (variable.startsWith('/')) return xdgBaseHome(variable, QString());
    // The password database (files, or a directory service through NSS) is
    // asked only when $HOME names no folder: most processes never ask.
    static const QString account = accountHome();
    return xdgBaseHome(variable, account);
}

QString dataHome() {
    static const QString value = fromEnvironment("XDG_DATA_HOME", QStringLiteral(".local/share"));
    return value;
}

QString cacheHome() {
    static const QString value = fromEnvironment("XDG_CACHE_HOME", QStringLiteral(".cache"));
    return value;
}

QString configHome() {
    static const QString value = fromEnvironment("XDG_CONFIG_HOME", QStringLiteral(".config"));
    return value;
}

QString applicationSupport() {
    static const QString value = dataHome() + QStringLiteral("/Tallowmere");
    return value;
}

QString defaultIndex() {
    static const QString value = applicationSupport() + QStringLiteral("/index.noindex");
    return value;
}

QString privateCollection() {
    static const QString value = applicationSupport() + QStringLiteral("/SecretVault");
    return value;
}

QString caches() {
    static const QString value = cacheHome() + QStringLiteral("/Tallowmere");
    return value;
}

QString preferences() {
    static const QString value = configHome() + QStringLiteral("/Tallowmere");
    return value;
}

QString crashReports() {
    static const QString value =
        fromEnvironment("XDG_STATE_HOME", QStringLiteral(".local/state")) + QStringLiteral("/Tallowmere");
    return value;
}

QString runtimeFolder() {
    static const QString value = [] {
        const QByteArray raw = qgetenv("XDG_RUNTIME_DIR");
        return raw.startsWith('/') ? QDir::cleanPath(QString::fromLocal8Bit(raw)) : QString();
    }();
    return value;
}

} // namespace AppPaths
