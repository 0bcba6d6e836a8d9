// Shows files selected in the desktop's file manager: the session bus's
// org.freedesktop.FileManager1 ShowItems call with the files' URIs, and
// where no file manager answers it, the folder of the first file opened by
// the desktop. GUI thread; never waits for the file manager.
#pragma once

#include <QStringList>

namespace FileManagerReveal {

void show(const QStringList& paths);

} // namespace FileManagerReveal
