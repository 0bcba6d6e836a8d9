// The folder of the front file-manager window, for "/here": asked of the
// file manager on the session bus (org.freedesktop.FileManager1), whose
// "OpenLocations" property lists the open windows' locations, the most
// recently used window first (with "OpenWindowsWithLocations" as the second
// source). File managers that publish neither (Dolphin, Thunar, ...) answer
// with an error, and then no folder is known. Asynchronous: the answer comes
// later on the GUI thread, never blocking it. GUI thread.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace FileManagerFolders {

// Calls `done` once, on the GUI thread, with the front window's folder or none.
void frontmost(std::function<void(std::optional<QString>)> done);

// The first local folder among location URIs ("file:///home/ann/Documents"),
// skipping other schemes (trash:, recent:, network places); none when there
// is none.
std::optional<QString> firstLocalFolder(const QStringList& uris);

} // namespace FileManagerFolders
