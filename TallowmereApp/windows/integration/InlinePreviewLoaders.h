// The blocking reads behind the inline download preview: the beginning of a
// text file, the page count of a PDF, the length of a sound and the plain
// text of an office document (shown where the document itself cannot be
// embedded). Each opens the file itself and closes it on every path. Run on
// a worker thread, never on the GUI thread; no shared state.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace InlinePreviewLoaders {

// The most bytes a text snippet reads, whatever the file's size.
inline constexpr qint64 snippetBytes = 16384;
// The most characters of an office document's text that are shown.
inline constexpr qsizetype documentCharacters = 200000;

// How many leading bytes of `bytes` to decode as UTF-8 so that a character
// cut by the end of the read is left out: the length without an incomplete
// trailing sequence (at most 3 bytes), else the whole length.
qsizetype completeUtf8Length(const QByteArray& bytes);

// The decoded text of at most `snippetBytes` from the start of the file:
// rich text ("rtf") as its plain text when it reads as such; otherwise the
// bytes without a cut-off last character as UTF-8, or all of them as ISO
// Latin 1 when they are not UTF-8. Nothing when the file cannot be opened or
// read, or is empty. The text is not trimmed.
std::optional<QString> textSnippet(const QString& path);
// The text of bytes already read, as `textSnippet` decodes them (`rtf`:
// the file's extension is "rtf").
QString decodeSnippet(const QByteArray& bytes, bool rtf);

// The PDF's page count, at least 1 (1 when it cannot be opened).
int pdfPageCount(const QString& path);

// The sound's length in seconds when finite and above 0, else 0.
double mediaDuration(const QString& path);

// The plain text of an office or e-book document, cut to
// `documentCharacters`; nothing when it cannot be read.
std::optional<QString> documentText(const QString& path);

} // namespace InlinePreviewLoaders
