// DesktopShortcutReader: the real desktop's settings, through the one child
// process runner and the user's configuration folder.
#include "hotkeys/DesktopShortcutReader.h"

#include "Platform/ChildProcess.h"

#include <QFile>
#include <QStandardPaths>

QStringList DesktopShortcutReader::currentDesktops() {
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").toLower().split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

std::optional<QString> DesktopShortcutReader::gsettings(const QString& schema) {
    static const QString program = ChildProcess::findExecutable(QStringLiteral("gsettings"));
    if (program.isEmpty()) return std::nullopt;
    ChildProcess::Options options;
    options.executable = program;
    options.arguments = {QStringLiteral("list-recursively"), schema};
    // A schema list is a few kilobytes; a stuck settings daemon must not hold the read.
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 3.0, 1 << 20);
    if (!outcome.finished() || outcome.exitCode != 0) return std::nullopt;
    return QString::fromUtf8(outcome.output);
}

std::optional<QString> DesktopShortcutReader::kdeGlobalShortcuts() {
    QFile file(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
               QStringLiteral("/kglobalshortcutsrc"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return QString::fromUtf8(file.read(4 << 20));
}
