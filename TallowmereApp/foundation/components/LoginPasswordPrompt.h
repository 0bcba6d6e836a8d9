// The one sheet that asks for the user's own login password when the
// private collection must be unlocked (checked through PAM by the core's
// LoginPasswordAuthenticator): titled "Unlock Private Collection", the
// reason as its heading, over the active window. Called on the unlocking
// worker thread; the sheet runs on the GUI thread while the worker waits.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace LoginPasswordPrompt {

// None when the dialog was cancelled.
std::optional<QByteArray> ask(const QString& reason);

} // namespace LoginPasswordPrompt
