// LaunchAtLogin: the autostart entry, written atomically.
#include "desktop/LaunchAtLogin.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace LaunchAtLogin {

QString entryPath() {
    return AppPaths::configHome() + QStringLiteral("/autostart/tallowmere.desktop");
}

bool isEnabled(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // An entry switched off in the desktop's list of startup programs (GNOME
    // keeps the file and writes X-GNOME-Autostart-enabled=false) starts
    // nothing at login, so it reads as off like a hidden one. Blanks around
    // "=" are allowed in desktop entries.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) continue;
        const QByteArray key = line.left(equals).trimmed(), value = line.mid(equals + 1).trimmed();
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

std::optional<QString> setEnabled(bool on, const QString& executable, const QString& path) {
    if (!on) {
        if (!QFileInfo::exists(path) || QFile::remove(path)) return std::nullopt;
        return QStringLiteral("Couldn't remove %1").arg(path);
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return QStringLiteral("Couldn't create the autostart folder");
    // Quoted by the desktop-entry rules: backslash, quote, dollar and backtick escaped.
    QString quoted = executable;
    for (const char* special : {"\\", "\"", "`", "$"}) quoted.replace(QLatin1String(special), QLatin1String("\\") + QLatin1String(special));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString();
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Tallowmere\nExec=\"%1\" --at-login\n"
                                        "Icon=tallowmere\nX-GNOME-Autostart-enabled=true\nNoDisplay=true\n")
                             .arg(quoted);
    file.write(text.toUtf8());
    if (!file.commit()) return file.errorString();
    return std::nullopt;
}

} // namespace LaunchAtLogin
