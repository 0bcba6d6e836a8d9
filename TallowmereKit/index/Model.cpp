// Text values, classification by name, fingerprint and prompt wrappers of the
// index vocabulary; see Model.h.
#include "index/Model.h"

#include "index/NameSets.h"

#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace {

// Exact, case-sensitive scan that gives the first row whose name equals `text`. N has to match the
// rows written out: a spare row would be value-initialised with a null name, and an empty `text`
// would then match it.
template <typename E, std::size_t N>
std::optional<E> lookup(QStringView text, const std::array<std::pair<E, const char*>, N>& table) {
    for (const auto& [value, name] : table) {
        if (text == QLatin1String(name)) return value;
    }
    return std::nullopt;
}

// toText() writes these spellings and fromText() reads them back, so renaming one makes text
// stored under the old spelling unreadable.
constexpr std::array<std::pair<FileKind, const char*>, 7> fileKindNames{{
    {FileKind::screenshot, "screenshot"}, {FileKind::image, "image"}, {FileKind::pdf, "pdf"},
    {FileKind::doc, "doc"}, {FileKind::audio, "audio"}, {FileKind::video, "video"}, {FileKind::code, "code"}}};

constexpr std::array<std::pair<SegmentKind, const char*>, 11> segmentKindNames{{
    {SegmentKind::name, "name"}, {SegmentKind::image, "image"}, {SegmentKind::ocr, "ocr"},
    {SegmentKind::page, "page"}, {SegmentKind::pageImage, "page_image"}, {SegmentKind::chunk, "chunk"},
    {SegmentKind::audio, "audio"}, {SegmentKind::frame, "frame"}, {SegmentKind::lines, "lines"},
    {SegmentKind::cells, "cells"}, {SegmentKind::visualTag, "visual_tag"}}};

constexpr std::array<std::pair<Modality, const char*>, 4> modalityNames{{
    {Modality::none, "none"}, {Modality::text, "text"}, {Modality::image, "image"}, {Modality::audio, "audio"}}};

// Reverse of lookup() over the same table. An enumerator without a row gives a null QString rather
// than an error, so a new one needs its row added by hand.
template <typename E, std::size_t N>
QString nameOf(E value, const std::array<std::pair<E, const char*>, N>& table) {
    for (const auto& [candidate, name] : table) {
        if (candidate == value) return QString::fromLatin1(name);
    }
    return {};
}

bool isSpaceOrBreak(QChar c) { return c.isSpace(); }

// Narrows the half-open range [begin, end) from both sides. Text of white space alone ends with
// begin == end and gives an empty string; toString() copies, so the result doesn't depend on the
// viewed text.
QString trimmedWhitespace(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isSpaceOrBreak(text[begin])) ++begin;
    while (end > begin && isSpaceOrBreak(text[end - 1])) --end;
    return text.mid(begin, end - begin).toString();
}

} // namespace

QString toText(FileKind kind) { return nameOf(kind, fileKindNames); }
QString toText(SegmentKind kind) { return nameOf(kind, segmentKindNames); }
QString toText(Modality modality) { return nameOf(modality, modalityNames); }

template <> std::optional<FileKind> fromText<FileKind>(QStringView text) { return lookup(text, fileKindNames); }
template <> std::optional<SegmentKind> fromText<SegmentKind>(QStringView text) { return lookup(text, segmentKindNames); }
template <> std::optional<Modality> fromText<Modality>(QStringView text) { return lookup(text, modalityNames); }

namespace FileKinds {

// Tries the raw names first and the display words second: "  Documents " becomes "documents",
// which is no raw name, and the second table turns it into `doc`. A word in neither table gives
// nullopt.
std::optional<FileKind> fromTitleOrRaw(QStringView text) {
    const QString word = trimmedWhitespace(text).toLower();
    if (auto raw = fromText<FileKind>(word)) return raw;
    static const std::array<std::pair<FileKind, const char*>, 7> titles{{
        {FileKind::screenshot, "screenshots"}, {FileKind::image, "images"}, {FileKind::doc, "document"},
        {FileKind::doc, "documents"}, {FileKind::video, "videos"}, {FileKind::pdf, "pdf"}, {FileKind::code, "code"}}};
    return lookup(QStringView(word), titles);
}

// The first matching test wins, so the order settles extensions that stand in several sets: "html"
// is in both the document and the source set and comes out as `doc`. File names are compared with
// their case, extensions without it. Nothing is read from disk, and a name that no test knows
// counts as `doc`.
FileKind classify(const QString& path) {
    const QString name = path.section(QLatin1Char('/'), -1);
    if (Rules::codeFileNames().contains(name)) return FileKind::code;
    if (name.startsWith(QLatin1String("Dockerfile"))) return FileKind::code;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot alone (".bashrc") is a hidden name, not an extension.
    const QString ext = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    // The kinds the picture, video and sound readers take, so that a file's
    // kind never disagrees with the reader that reads it; icons, which the
    // index leaves out, are still pictures.
    if (Rules::imageExtensions().contains(ext) || ext == QLatin1String("ico")) return FileKind::image;
    if (Rules::videoExtensions().contains(ext)) return FileKind::video;
    if (Rules::audioExtensions().contains(ext)) return FileKind::audio;
    if (ext == QLatin1String("pdf")) return FileKind::pdf;
    if (Rules::docExtensions().contains(ext)) return FileKind::doc;
    if (Rules::sourceExtensions().contains(ext) || Rules::codeExtensions().contains(ext)
        || ext == QLatin1String("ipynb"))
        return FileKind::code;
    return FileKind::doc;
}

} // namespace FileKinds

// The text goes into fingerprint(), so the same number has to give the same characters each time;
// to_chars doesn't depend on the locale.
QString shortestDecimal(double value) {
    if (!std::isfinite(value)) return QString::number(value);
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating zero, so the length comes from the returned end pointer.
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // 3.0 is written as "3" and gets ".0" added, while 2.5 stays "2.5". Text with an exponent is
    // left alone, as "1e+20.0" would not be a number.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) text += QLatin1String(".0");
    return text;
}

// With the default options this gives "photo140 shot280 page280 frame70/3.0s audio30.0/25.0s", or
// "code1 lines1800" for a code run. Any change to the wording changes the fingerprint of unchanged
// options too.
QString IndexOptions::fingerprint() const {
    if (code) return QStringLiteral("code1 lines") + QString::number(codeStretch);
    return QStringLiteral("photo%1 shot%2 page%3 frame%4/%5s audio%6/%7s")
        .arg(photoBudget)
        .arg(screenshotBudget)
        .arg(pageBudget)
        .arg(frameBudget)
        .arg(shortestDecimal(frameInterval), shortestDecimal(audioWindow), shortestDecimal(audioHop));
}

QSet<QString> IndexOptions::extensions(const QString& text) {
    QSet<QString> result;
    QString piece;
    auto flush = [&] {
        // Strips leading stars and dots only, so "*.tar.gz" becomes "tar.gz". A piece with nothing
        // left, such as the gap between a comma and a space, is dropped.
        qsizetype start = 0;
        while (start < piece.size() && (piece[start] == QLatin1Char('*') || piece[start] == QLatin1Char('.'))) ++start;
        const QString rest = piece.mid(start).toLower();
        if (!rest.isEmpty()) result.insert(rest);
        piece.clear();
    };
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c.isSpace()) {
            flush();
        } else {
            piece += c;
        }
    }
    // The last piece has no separator after it and would be lost without this call.
    flush();
    return result;
}

namespace Prompts {

QString query(const QString& text) { return QStringLiteral("task: search result | query: ") + text; }

QString codeQuery(const QString& text) { return QStringLiteral("task: code retrieval | query: ") + text; }

QString document(const std::optional<QString>& title, const QString& text) {
    const QString shownTitle = title && !title->isEmpty() ? *title : QStringLiteral("none");
    return QStringLiteral("title: ") + shownTitle + QStringLiteral(" | text: ") + text;
}

// A blank context falls back to the two-part form, so it gives exactly the same prompt as no
// context. The context is trimmed, the title and the text are not.
QString document(const std::optional<QString>& title, const std::optional<QString>& context, const QString& text) {
    const QString trimmed = context ? trimmedWhitespace(*context) : QString();
    if (trimmed.isEmpty()) return document(title, text);
    const QString shownTitle = title && !title->isEmpty() ? *title : QStringLiteral("none");
    return QStringLiteral("title: ") + shownTitle + QStringLiteral(" | context: ") + trimmed
        + QStringLiteral(" | text: ") + text;
}

} // namespace Prompts

namespace CodeQuery {

// " Code: parser " gives "parser". A bare "code:" gives an empty string, not nullopt, so callers
// can tell an empty code query from an ordinary one.
std::optional<QString> text(const QString& query) {
    qsizetype start = 0;
    while (start < query.size() && query[start].isSpace()) ++start;
    if (query.size() - start < 5) return std::nullopt;
    // Only the query is lower-cased, so `prefix` must itself be lower case, and its length must
    // stay equal to the 5 used here.
    if (query.mid(start, 5).toLower() != prefix) return std::nullopt;
    return trimmedWhitespace(QStringView(query).mid(start + 5));
}

} // namespace CodeQuery
