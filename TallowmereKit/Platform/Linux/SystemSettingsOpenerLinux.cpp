// SystemSettingsOpener on Linux: gnome-control-center, found on PATH.
#include "Platform/SystemSettingsOpener.h"

#include <QProcess>
#include <QStandardPaths>

namespace SystemSettingsOpener {

// An empty finder and a program that is not found both give an empty list, which open() turns into
// false.
QStringList command(const ExecutableFinder& find)
{
    const QString program = find ? find(QStringLiteral("gnome-control-center")) : QString();
    if (program.isEmpty()) return {};
    return {program, QStringLiteral("privacy")};
}

QStringList command()
{
    return command([](const QString& name) { return QStandardPaths::findExecutable(name); });
}

bool open()
{
    // The first entry is the program and the rest are its arguments, so the list must not be empty
    // below.
    const QStringList arguments = command();
    if (arguments.isEmpty()) return false;
    return QProcess::startDetached(arguments.first(), arguments.mid(1));
}

} // namespace SystemSettingsOpener
