// Text from outside (file names, file contents, commands read from a pipe)
// made safe to print for a person: control characters would recolour or
// clear the terminal (ESC sequences) or split a line (line breaks), so they
// are shown as escapes instead. Every human-readable output of furrow (its
// tables, progress lines and logs) passes outside text through printable();
// its JSON output escapes the same characters through JsonText. Pure; any
// thread.
#pragma once

#include <QString>

namespace TerminalText {

// `text` with each control character shown as an escape: "\n", "\r", "\t",
// else "\xHH" for C0 controls and DEL, "\u{HHHH}" for C1 controls and the
// line, paragraph and bidirectional-override characters that reorder or
// break a line; bytes of a file name that are not UTF-8 are shown as
// replacement characters (FileNames::display). With `keepLineBreaks`, "\n" stays a line break (for
// messages of several lines).
QString printable(const QString& text, bool keepLineBreaks = false);

// printable() of at most `limit` characters of `text`, with "…" and the
// whole length in bytes when it was cut; for logs that echo input.
QString excerpt(const QString& text, qsizetype limit, qsizetype bytes);

} // namespace TerminalText
