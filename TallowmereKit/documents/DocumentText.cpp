// Bounded whole-file text: PDF pages, rich documents, plain text prefixes.
#include "documents/DocumentText.h"

#include "extract/DocExtractor.h"
#include "extract/ExtractError.h"
#include "extract/TextUnits.h"
#include "extract/libraries/PdfDocument.h"
#include "Platform/ReadableFile.h"

#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

namespace {

// Characters longer than this many UTF-16 units (a base with dozens of
// combining marks) are cut anyway; the boundary search looks no further back.
constexpr qsizetype longestCharacter = 64;

// The last character boundary at or before `limit` in `text`.
qsizetype boundaryAtOrBefore(QStringView text, qsizetype limit) {
    if (limit >= text.size()) return text.size();
    const qsizetype from = std::max<qsizetype>(0, limit - longestCharacter);
    const std::vector<qsizetype> bounds = TextUnits::boundaries(text.mid(from, limit + longestCharacter - from));
    qsizetype best = from;
    for (qsizetype bound : bounds)
        if (from + bound <= limit) best = from + bound;
    return best;
}

// Wide text (UTF-16 or UTF-32) starts with its byte-order mark or has many
// zero bytes; its prefix is never trimmed as UTF-8.
bool looksWide(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4)))
        return true;
    const qsizetype sample = std::min<qsizetype>(bytes.size(), 4096);
    qsizetype zeros = 0;
    for (qsizetype i = 0; i < sample; ++i) zeros += bytes[i] == '\0';
    return sample > 0 && zeros * 4 >= sample;
}

// The number of bytes at the end of `bytes` that start a UTF-8 sequence the
// cut left incomplete.
qsizetype incompleteUtf8Tail(const QByteArray& bytes) {
    for (qsizetype back = 1; back <= 4 && back <= bytes.size(); ++back) {
        const uchar c = uchar(bytes[bytes.size() - back]);
        if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const qsizetype needed = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        return needed > back ? back : 0;
    }
    return 0;
}

}  // namespace

namespace DocumentText {

bool isPicture(const QString& path) {
    static const QStringList pictures = {"png", "jpg", "jpeg", "heic", "webp", "tiff"};
    return pictures.contains(QFileInfo(path).suffix().toLower());
}

QString capped(const QString& text, qsizetype limit) {
    if (text.size() <= limit) return text;
    return text.left(boundaryAtOrBefore(text, limit));
}

QString pdfText(const QString& path) {
    PdfDocument document(path);
    if (document.status() == PdfDocument::Status::locked) throw ExtractError::locked();
    if (document.status() != PdfDocument::Status::ok)
        throw ExtractError::unreadable(QStringLiteral("can't open %1 as a PDF").arg(QFileInfo(path).fileName()));
    QString out;
    for (int i = 0; i < document.pageCount() && out.size() <= largestWholeText; ++i) {
        if (i > 0) out += QLatin1Char('\n');
        out += document.pageText(i).value_or(QString());
    }
    return capped(out);
}

QString plainText(const QString& path, qsizetype limit) {
    ReadableFile file(path);
    if (!file.isOpen())
        throw ExtractError::unreadable(QStringLiteral("can't open %1: %2").arg(QFileInfo(path).fileName(), file.error()));
    QByteArray bytes(std::min<qint64>(file.size(), limit), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t got = ::pread(file.descriptor(), bytes.data() + have, std::size_t(bytes.size() - have), have);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0)
            throw ExtractError::unreadable(QStringLiteral("can't read %1").arg(QFileInfo(path).fileName()));
        if (got == 0) break;
        have += got;
    }
    bytes.truncate(have);
    const bool cut = file.size() > limit;
    if (!cut) return DocExtractor::decodeText(bytes).text;
    // The limit may fall inside a character: drop an incomplete sequence
    // before decoding, and the last decoded character, which may have gone on
    // past the limit with combining marks.
    if (!looksWide(bytes)) bytes.chop(incompleteUtf8Tail(bytes));
    QString text = DocExtractor::decodeText(bytes).text;
    if (!text.isEmpty() && text.back().isHighSurrogate()) text.chop(1);
    return text.left(boundaryAtOrBefore(text, std::max<qsizetype>(0, text.size() - 1)));
}

QString wholeText(const QString& path) {
    const QString type = QFileInfo(path).suffix().toLower();
    if (type == QLatin1String("pdf")) return pdfText(path);
    if (DocExtractor::isPlainText(path)) return capped(plainText(path));
    // HTML is text too: only its first 16 MiB are read. Rich documents are
    // archives or binary; their reader has budgets of its own.
    if (type == QLatin1String("html") || type == QLatin1String("htm")) return capped(DocExtractor::plainText(plainText(path)));
    return capped(DocExtractor::text(path));
}

}  // namespace DocumentText
