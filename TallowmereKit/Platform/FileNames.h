// Conversion between the bytes of a file name and text. Linux names are bytes:
// most are UTF-8, but a name copied from an old disk or archive may hold bytes
// that are not. Decoding keeps every such byte as a lone surrogate (U+DC80 to
// U+DCFF, which valid UTF-8 never yields), so encoding gives the very same
// bytes back and the file can still be opened; `display` shows those bytes as
// replacement characters. Pure functions; any thread.
#pragma once

#include <QByteArray>
#include <QString>

namespace FileNames {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& name);
// True when `name` came from bytes that are not valid UTF-8.
bool hasUndecodableBytes(const QString& name);
// `name` for people: each undecodable byte shown as U+FFFD.
QString display(const QString& name);

} // namespace FileNames
