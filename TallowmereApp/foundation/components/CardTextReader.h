// The beginning of a text file as a card shows it. Reads at most `maxBytes`
// (the whole-file read of a card is capped at 64 KiB, the card's snippet at
// 600 bytes) through the checked regular-file opener, so a FIFO or device
// never blocks the reading thread. A cut that falls inside a multi-byte
// character is moved back to the character's start instead of failing the
// whole decoding. Files that hold secrets by their name (".env",
// "production.env", key files) are masked while the privacy shield is on:
// each "NAME=value" keeps its name and loses its value. Any thread; callers
// run it off the GUI thread.
#pragma once

#include <QString>
#include <optional>

namespace CardTextReader {

inline constexpr qint64 wholeTextCap = 64 * 1024;
inline constexpr qint64 snippetBytes = 600;

// The trimmed text, or none when the file cannot be opened, is neither UTF-8
// nor ASCII, or holds only white space.
std::optional<QString> read(const QString& path, qint64 maxBytes, bool shieldActive);
// Bytes cut back to the last whole UTF-8 character.
QByteArray cutAtCharacter(const QByteArray& bytes);
// ".env", ".env.local", "x.env", and the names the folder rules call secret.
bool isSecretLike(const QString& path);
// Values after "=" or ":" become "••••••"; lines without one are masked whole.
QString masked(const QString& text);

} // namespace CardTextReader
