// The desktop's mail composer (`xdg-email`) with files attached: how the
// application shares files on Linux.
#pragma once

#include <QStringList>

namespace MailComposer {

// Whether the desktop has one; looked up once (the program rarely comes or
// goes while the application runs).
bool isAvailable();
// Starts it with `paths` attached; false when it could not start. Starting a
// program waits on the system: call it off the GUI thread.
bool start(const QStringList& paths);
// Starts it off the GUI thread; a toast says so when it could not start.
void send(const QStringList& paths);

} // namespace MailComposer
