// The desktop's mail composer (`xdg-email`) with files attached: how the
// application shares files on Linux. Every Share and Email item starts it
// here, and a failed start is told the one way (a toast).
#pragma once

#include <QStringList>
#include <functional>

class QObject;

namespace MailComposer {

// Whether the desktop has one; looked up once (the program rarely comes or
// goes while the application runs).
bool isAvailable();
// Starts it with `paths` attached; false when it could not start. Starting a
// program waits on the system: call it off the GUI thread.
bool start(const QStringList& paths);
// Starts it off the GUI thread; a toast says so when it could not start.
void send(const QStringList& paths);
// What that toast says.
QString failureText();
// Answers `then` on the GUI thread with isAvailable(): at once when it is
// known, else after a look off the GUI thread (it reads the disk); nothing
// once `context` is gone.
void whenAvailabilityKnown(QObject* context, std::function<void(bool)> then);

} // namespace MailComposer
