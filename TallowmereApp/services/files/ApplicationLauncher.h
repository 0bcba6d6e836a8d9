// Opens files with a chosen installed application: its desktop entry's Exec
// line expanded with the files into argument lists, each started as a
// detached process without a shell. GUI thread.
#pragma once

#include "Platform/MimeApplications.h"

#include <QStringList>

namespace ApplicationLauncher {

// The programs and arguments that opening `files` with `application` starts.
// Empty when the Exec line cannot be read.
QList<QStringList> commands(const MimeApplications::Application& application, const QStringList& files);
// Starts them; false when one could not be started.
bool open(const MimeApplications::Application& application, const QStringList& files);

} // namespace ApplicationLauncher
