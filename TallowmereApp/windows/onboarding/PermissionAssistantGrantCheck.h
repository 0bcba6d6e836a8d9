// One test of whether the permission the assistant asks for has been given.
// Folders: every chosen folder (ordinary and code) and every folder the
// engine lists as unreadable is read again on FolderHealth's worker threads
// (POSIX read and list rights; nothing is read on the GUI thread); once all
// have answered, the application controller's own re-check runs, and the
// grant counts as seen only when no chosen folder is refused and both of the
// engine's unreadable lists are empty. Screen recording: the X server lets
// every client capture; under Wayland the desktop portal asks at each
// capture, so no standing grant can be seen and the test answers no.
// GUI thread.
#pragma once

#include <QString>
#include <functional>

class OnboardingLink;

namespace PermissionAssistantGrantCheck {

// Calls `done` once, on the GUI thread, with the answer; never after `app`
// is gone. A folder whose check never returns (a dead network mount) keeps
// the answer from coming: nothing is reported as granted on a guess.
void testFolders(OnboardingLink& app, std::function<void(bool granted)> done);

// True on X11 ("xcb"); false on Wayland and everywhere else.
bool screenRecordingGranted(const QString& platformName);

} // namespace PermissionAssistantGrantCheck
