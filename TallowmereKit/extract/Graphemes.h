// Lengths and cuts of text in user-perceived characters (extended grapheme
// clusters): a carriage return followed by a line feed is one character, so
// is a letter with its combining marks. The code and metadata readers count
// in these units. ASCII text takes a fast path; anything else goes through
// Qt's Unicode break rules. Pure functions, any thread.
#pragma once

#include <QString>
#include <QStringView>

namespace Graphemes {
qsizetype length(QStringView text);
// The first `count` characters of `text` (all of it when shorter).
QString left(const QString& text, qsizetype count);
} // namespace Graphemes
