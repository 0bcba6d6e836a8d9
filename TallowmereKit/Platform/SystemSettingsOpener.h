// Opens the desktop's privacy settings for the permission assistant: GNOME's
// Settings on its "privacy" panel when the program is installed; on other
// desktops there is nothing to open and the assistant shows its steps only.
// Never asks for elevated rights and never goes through a shell. The program
// is started detached, so the GUI thread never waits for it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace SystemSettingsOpener {

// Finds a program on PATH ("" when absent); the live one is
// QStandardPaths::findExecutable.
using ExecutableFinder = std::function<QString(const QString& name)>;

// The argument list that opens the privacy settings, program first; empty
// when the desktop has no such program.
QStringList command(const ExecutableFinder& find);
QStringList command();

// Starts command() detached; false when there is nothing to start or the
// start failed.
bool open();

} // namespace SystemSettingsOpener
