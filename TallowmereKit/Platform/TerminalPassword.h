// Reads a password typed at the controlling terminal without echoing it (the
// prompt goes to the terminal too). When standard input is not a terminal,
// one line of it is read instead, so scripts can pipe it. Used by the helper's verbs
// that unlock the private collection. The caller wipes the bytes after use.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace TerminalPassword {

// None at end of input (the user cancelled).
std::optional<QByteArray> read(const QString& prompt);

} // namespace TerminalPassword
