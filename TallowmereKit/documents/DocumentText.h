// The whole text of one file as the document tools read it: a PDF by the text
// of its pages (never its raw bytes), a picture by its recognised text, a rich
// document through the document reader, anything else as plain text in the
// encoding it was written in. Whatever the file's size, at most
// `largestWholeText` is read and the text ends at a character boundary, so a
// huge file costs bounded memory. Used by the line comparison and the
// document analysis library, on their callers' threads; keeps no state.
#pragma once

#include <QString>
#include <QStringView>

namespace DocumentText {

// 16 MiB: bytes read from a plain text file, and UTF-16 units kept of any text.
inline constexpr qsizetype largestWholeText = 16 * 1024 * 1024;

// Whether the lower-cased extension names a picture the tools read by text
// recognition ("png", "jpg", "jpeg", "heic", "webp", "tiff").
bool isPicture(const QString& path);

// The page texts of a PDF joined by line feeds. Throws ExtractError (locked,
// unreadable) when it cannot be opened.
QString pdfText(const QString& path);

// A PDF's page text, a rich document's or HTML file's text, or the plain
// text. Throws ExtractError when the file cannot be read.
QString wholeText(const QString& path);

// The plain text of the first `limit` bytes of the file (all of it when
// smaller), cut at a character boundary. Throws ExtractError::unreadable.
QString plainText(const QString& path, qsizetype limit = largestWholeText);

// `text` cut to at most `limit` UTF-16 units, at the last character
// (grapheme cluster) boundary at or before it.
QString capped(const QString& text, qsizetype limit = largestWholeText);

}  // namespace DocumentText
