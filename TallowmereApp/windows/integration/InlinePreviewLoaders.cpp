// InlinePreviewLoaders: see InlinePreviewLoaders.h.
#include "integration/InlinePreviewLoaders.h"

#include "Platform/ReadableFile.h"
#include "extract/DocExtractor.h"
#include "extract/MediaInfo.h"
#include "extract/libraries/PdfDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <cmath>
#include <exception>
#include <algorithm>

namespace InlinePreviewLoaders {

// Reads files for the preview and turns failures into plain fallback values: nothing, one page or
// a length of 0. For text, `textSnippet` reads a bounded beginning and hands it to
// `decodeSnippet`, which uses `completeUtf8Length` to leave out a character cut by the limit
// before it tries UTF-8. The functions share no state, so they can be called in any order.
qsizetype completeUtf8Length(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    // Walk back over at most three continuation bytes to the lead byte of
    // the last sequence and see whether the sequence is whole.
    for (qsizetype back = 1; back <= 4 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        int length = 1;
        if ((byte & 0xE0) == 0xC0) length = 2;
        else if ((byte & 0xF0) == 0xE0) length = 3;
        else if ((byte & 0xF8) == 0xF0) length = 4;
        // For the bytes 61 E2 82 the lead byte E2 is found at `back` 2 and announces 3 bytes, so
        // only the first byte is kept. With AC after them it is found at `back` 3, the sequence is
        // whole, and all 4 bytes stay.
        return length > back ? size - back : size;
    }
    // Empty input, or four continuation bytes at the end; the decoder judges those.
    return size;
}

QString decodeSnippet(const QByteArray& bytes, bool rtf)
{
    if (rtf) {
        try {
            return DocExtractor::rtfPlainText(bytes);
        } catch (const std::exception&) {
            // Not rich text after all: the bytes as text.
        }
    }
    const QByteArray whole = bytes.left(completeUtf8Length(bytes));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(whole);
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes);
}

std::optional<QString> textSnippet(const QString& path)
{
    ReadableFile readable(path);
    if (!readable.isOpen()) return std::nullopt;
    QFile file;
    // `readable` owns the descriptor and `file` only borrows it, hence `DontCloseHandle`. Declared
    // first, `readable` is destroyed last.
    if (!file.open(readable.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return std::nullopt;
    QByteArray bytes(qsizetype(snippetBytes), Qt::Uninitialized);
    qint64 total = 0;
    // One read may return less than was asked for, so reading goes on until the limit or the end
    // of the file.
    while (total < snippetBytes) {
        const qint64 read = file.read(bytes.data() + total, snippetBytes - total);
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        total += read;
    }
    if (total == 0) return std::nullopt;
    // The buffer was allocated uninitialized; the part no read has filled must go before decoding.
    bytes.truncate(qsizetype(total));
    const bool rtf = QFileInfo(path).suffix().toLower() == QLatin1String("rtf");
    return decodeSnippet(bytes, rtf);
}

int pdfPageCount(const QString& path)
{
    PdfDocument document(path);
    if (document.status() != PdfDocument::Status::ok) return 1;
    return std::max(1, document.pageCount());
}

double mediaDuration(const QString& path)
{
    const std::optional<double> seconds = MediaInfo::duration(path);
    return seconds && std::isfinite(*seconds) && *seconds > 0 ? *seconds : 0.0;
}

std::optional<QString> documentText(const QString& path)
{
    try {
        // The whole text is extracted before the cut, so the limit bounds what is returned and not
        // the work.
        QString text = DocExtractor::text(path);
        if (text.size() > documentCharacters) text.truncate(documentCharacters);
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace InlinePreviewLoaders
