// Reads the plain text of a document file (Word, OpenDocument, PowerPoint and
// Excel XML, rich text, HTML, plain text in any common encoding) and cuts long
// text into overlapping chunks for the index. Called by the indexing pipeline
// on its worker thread, and by rename suggestions and document tools. Keeps no
// state: any thread, any number at once.
#pragma once

#include <QString>
#include <QStringList>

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

// Plain text of HTML source; never fails.
QString plainText(const QString& html);

// Reads a file as text: byte-order marks, UTF-8, UTF-16 without a mark, then
// ICU's charset detection, else ISO Latin 1. Throws ExtractError::unreadable.
QString readText(const QString& path);

// Overlapping chunks of at most `size` characters, cut at white space where
// possible, at most `limit` of them, in text order. One linear pass.
QStringList chunks(const QString& text, int size, int overlap, int limit);

}  // namespace DocExtractor
