// The permission the permission assistant helps with, its title, the steps
// the panel shows for it and the notice a detected grant is announced with.
// On Linux the folders target means POSIX read and list rights on the chosen
// folders, and screen recording is answered by the X server (always allowed)
// or, on Wayland, by the desktop portal at each capture. There is no Full
// Disk Access on Linux: the assistant helps with the chosen folders instead
// (see `effective`). Values only; any thread.
#pragma once

#include <QString>
#include <array>

enum class PermissionTarget { folders, fullDisk, screenRecording };

namespace PermissionTargets {

struct Step {
    QString number;
    QString title;
    QString detail;
};

// "Files and Folders Access", "Full Disk Access", "Screen Recording Access".
QString title(PermissionTarget target);
// The target the assistant actually helps with: fullDisk becomes folders,
// since Linux has no such setting and its nearest meaning, "Tallow can read
// my files", is the chosen folders' read rights.
PermissionTarget effective(PermissionTarget target);
// The three steps for a target; `wayland` picks the portal wording for
// screen recording.
std::array<Step, 3> steps(PermissionTarget target, bool wayland);
// The notice of a detected grant.
QString grantMessage(PermissionTarget target);
// "folders", "fullDisk", "screenRecording" (log lines).
QString rawValue(PermissionTarget target);

} // namespace PermissionTargets
