// The desktop's mail composer (`xdg-email`) with files attached: how the
// application shares files on Linux. Every Share and Email item starts it
// here, and a failure (no xdg-email, no mail program behind it) is told the
// one way every launch is (ProgramLaunch's toast).
#pragma once

#include <QStringList>
#include <functional>

class QObject;

namespace MailComposer {

// Whether the desktop has one; looked up once (the program rarely comes or
// goes while the application runs).
bool isAvailable();
// Starts it with `paths` attached; false when it could not start (then not
// reported). A composer that finds no mail program is reported. Starting a
// program waits on the system: call it off the GUI thread.
bool start(const QStringList& paths);
// Starts it off the GUI thread; every failure is told by a toast.
void send(const QStringList& paths);
// What the toast of a failed start says.
QString failureText(const QStringList& paths);
// Answers `then` on the GUI thread with isAvailable(): at once when it is
// known, else after a look off the GUI thread (it reads the disk); nothing
// once `context` is gone.
void whenAvailabilityKnown(QObject* context, std::function<void(bool)> then);

} // namespace MailComposer
