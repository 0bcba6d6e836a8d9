// Reads the plain text of a document file (Word, OpenDocument, PowerPoint and
// Excel XML, rich text, HTML, plain text in any common encoding) and cuts long
// text into overlapping chunks for the index. Called by the indexing pipeline
// on its worker thread, and by rename suggestions and document tools. Keeps no
// state: any thread, any number at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace DocExtractor {

// The most characters a rich document's text may grow to: a small file can
// expand a thousand-fold (OpenDocument's repeated spaces, RTF's escapes), and
// the index never keeps more than a few million characters of one document.
// Text past it is dropped.
inline constexpr qsizetype textBudget = 32 * 1024 * 1024;

// The document's plain text, chosen by the lower-cased extension. Throws
// ExtractError::unreadable when the file cannot be read.
QString text(const QString& path);

// Plain text of a rich document: "docx", "odt", "pptx", "xlsx" (their XML
// inside the zip), "doc" (antiword), anything else as RTF. Throws
// ExtractError::unreadable.
QString richText(const QString& path, const QString& type);

// Plain text of rich text (RTF) already read, possibly cut short: a missing
// end of the document is tolerated. Throws ExtractError::unreadable when the
// bytes do not begin as rich text.
QString rtfPlainText(const QByteArray& rtf);

// Plain text of HTML source; never fails.
QString plainText(const QString& html);

// Reads a file as text: byte-order marks, UTF-8, UTF-16 without a mark, then
// ICU's charset detection, else ISO Latin 1. Throws ExtractError::unreadable,
// and ExtractError::leftOut for a binary file (`isBinary`).
QString readText(const QString& path);

// How much of a file's start tells text from binary bytes.
inline constexpr qsizetype binaryWindow = 8000;
// True when the first `binaryWindow` bytes hold a zero byte that is no part
// of UTF-16 or UTF-32 text: the file is binary whatever its name says. The
// text and code readers leave such a file out as "not text".
bool isBinary(const QByteArray& bytes);

// A file's text with the encoding it was read in and the bytes of its
// byte-order mark. `codec` is empty when a byte offset cannot be worked out
// from the text (a charset ICU guessed); else one of "UTF-8", "UTF-16LE",
// "UTF-16BE", "UTF-32LE", "UTF-32BE", "ISO-8859-1".
struct DecodedText {
    QString text;
    QByteArray codec;
    qint64 markBytes = 0;
};
DecodedText readDecodedText(const QString& path);
// The same decision over bytes already read; never fails (ISO Latin 1 last).
DecodedText decodeText(const QByteArray& bytes);

// True when text() reads the file as plain text (no rich or HTML format).
bool isPlainText(const QString& path);

// The bytes `text` takes in `codec` (one of DecodedText's codecs).
qint64 encodedSize(QStringView text, const QByteArray& codec);

// Up to `maxBytes` of the file from byte `offset` (a character boundary in
// `codec`), decoded; a character cut by the end is left out. `atEnd` tells
// whether the end of the file was reached. Throws ExtractError::unreadable.
QString readTextFrom(const QString& path, qint64 offset, const QByteArray& codec, qint64 maxBytes, bool& atEnd);

// Bytes the text readers have read from files in this process; for tests
// and benchmarks that check how much a reading costs.
std::uint64_t textBytesRead();

// Overlapping chunks of at most `size` characters, cut at white space where
// possible, at most `limit` of them, in text order. One linear pass. With
// `starts`, also where each chunk starts in `text` (chunking from there
// starts with that chunk again), plus where the next one would start when
// the text goes on past the last chunk returned. Readers on a thread with a
// cancellation flag (ReadCancellation) stop with ReadCancelled when it is set.
QStringList chunks(const QString& text, int size, int overlap, int limit, std::vector<qsizetype>* starts = nullptr);

}  // namespace DocExtractor
