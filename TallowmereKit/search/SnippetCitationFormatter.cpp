// Excerpt tidying and citation texts for copies of matched text.
#include "search/SnippetCitationFormatter.h"

#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Spaces (category Zs) and tab: what the citation trims at line ends.
bool isBlankCharacter(QChar c)
{
    // The category test also catches the no-break space (U+00A0), but not the line and paragraph
    // separators, which have categories of their own.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isBlankLine(const QString& line)
{
    for (QChar c : line)
        if (!isBlankCharacter(c))
            return false;
    // An empty line never enters the loop and so counts as blank.
    return true;
}

QString trimmedBlanks(const QString& line)
{
    qsizetype start = 0, end = line.size();
    while (start < end && isBlankCharacter(line[start]))
        ++start;
    // On a line of blanks only, `start` has already reached `end`, so this loop does nothing and
    // the result is empty.
    while (end > start && isBlankCharacter(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

// Narrower than trimmedBlanks: a no-break space at the end of a code line stays.
QString withoutTrailingSpacesAndTabs(const QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.left(end);
}

// Integer part of a location, written without grouping. Locations are page,
// second and line numbers; anything beyond the 64-bit range is clamped.
QString integerPart(double value)
{
    // The value must be finite: NaN fails both comparisons below and would reach the cast.
    // formatAttribution checks this before each call.
    const double truncated = std::trunc(value);
    // Casting a double outside the int64_t range is undefined behaviour. The bound lies a little
    // below 2^63 (about 9.223e18), so the cast below always fits.
    if (truncated >= 9.2e18)
        return QString::number(std::numeric_limits<int64_t>::max());
    if (truncated <= -9.2e18)
        return QString::number(std::numeric_limits<int64_t>::min());
    return QString::number(int64_t(truncated));
}

} // namespace

namespace SnippetCitationFormatter {

QString cleanExcerpt(const QString& text, bool preserveIndentation)
{
    QString unmarked = text;
    unmarked.remove(QChar(0x00AB)).remove(QChar(0x00BB));
    // The pair goes first; replacing the lone `\r` before it would turn each `\r\n` into two line
    // breaks.
    unmarked.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = unmarked.split(u'\n');
    // Whole lines are dropped before any trimming, so the first line with content keeps its
    // indentation when that is wanted. Text with nothing but blanks leaves an empty list, which
    // joins to an empty string.
    while (!lines.isEmpty() && isBlankLine(lines.front()))
        lines.removeFirst();
    while (!lines.isEmpty() && isBlankLine(lines.back()))
        lines.removeLast();
    for (QString& line : lines)
        line = preserveIndentation ? withoutTrailingSpacesAndTabs(line) : trimmedBlanks(line);
    return lines.join(u'\n');
}

QString formatClock(double seconds)
{
    if (!std::isfinite(seconds))
        return QStringLiteral("0:00");
    const int64_t total = seconds <= 0 ? 0 : seconds >= 9.2e18 ? std::numeric_limits<int64_t>::max()
                                                              : int64_t(std::trunc(seconds));
    // 3725.8 seconds truncate to 3725, giving 1, 2 and 5, written "1:02:05"; 75 gives "1:15".
    const int64_t h = total / 3600, m = (total % 3600) / 60, r = total % 60;
    if (total < 3600)
        return QStringLiteral("%1:%2").arg(m).arg(r, 2, 10, QChar(u'0'));
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QChar(u'0')).arg(r, 2, 10, QChar(u'0'));
}

QString formatAttribution(const QString& fileName, FileKind kind, SegmentKind segment,
                          std::optional<double> loc, std::optional<double> locEnd)
{
    switch (kind) {
    case FileKind::screenshot:
    case FileKind::image:
        return segment == SegmentKind::ocr ? fileName + QStringLiteral(" (OCR)") : fileName;
    case FileKind::pdf:
        if (loc && std::isfinite(*loc))
            return fileName + QStringLiteral(" (Page ") + integerPart(*loc) + u')';
        return fileName;
    case FileKind::doc:
        return fileName;
    case FileKind::audio:
        // No finiteness check is needed here, since formatClock handles such values itself.
        return loc ? fileName + QStringLiteral(" (") + formatClock(*loc) + u')' : fileName;
    case FileKind::video:
        if (!loc)
            return fileName;
        if (segment == SegmentKind::audio)
            return fileName + QStringLiteral(" (") + formatClock(*loc) + u')';
        return fileName + QStringLiteral(" at ") + formatClock(*loc);
    case FileKind::code:
        if (!loc || !std::isfinite(*loc))
            return fileName;
        // The ends are compared as written, so 10.2 and 10.8 give ":10" rather than a range, while
        // 10 and 14 give ":10–14".
        if (locEnd && std::isfinite(*locEnd) && integerPart(*loc) != integerPart(*locEnd))
            return fileName + u':' + integerPart(*loc) + QChar(0x2013) + integerPart(*locEnd);
        return fileName + u':' + integerPart(*loc);
    }
    return fileName;
}

QString formatCitation(const QString& text, const QString& fileName, const std::optional<QString>& filePath,
                       FileKind kind, SegmentKind segment, std::optional<double> loc,
                       std::optional<double> locEnd)
{
    const QString excerpt = cleanExcerpt(text, kind == FileKind::code);
    const QString attribution = formatAttribution(fileName, kind, segment, loc, locEnd);
    // Without an excerpt there is nothing to quote, so the attribution stands alone, with no fence
    // or dash.
    if (excerpt.isEmpty())
        return attribution;
    if (kind == FileKind::code) {
        // The suffix is the part after the last dot and becomes the fence's language tag; a name
        // without one gives a bare fence.
        const QString extension = QFileInfo(filePath.value_or(fileName)).suffix().toLower();
        return QStringLiteral("```") + extension + u'\n' + excerpt + QStringLiteral("\n```\n// ") + attribution;
    }
    QString quoted;
    if (excerpt.contains(u'\n')) {
        QStringList lines = excerpt.split(u'\n');
        for (QString& line : lines)
            line = line.isEmpty() ? QStringLiteral(">") : QStringLiteral("> ") + line;
        quoted = lines.join(u'\n');
    } else {
        quoted = QStringLiteral("> \"") + excerpt + u'"';
    }
    // The empty line ends the Markdown quote; without it the attribution would be read as part of
    // the quoted paragraph. A one-line PDF excerpt becomes `> "Total due"`, an empty line, then `—
    // bill.pdf (Page 3)`.
    return quoted + QStringLiteral("\n\n") + QChar(0x2014) + u' ' + attribution;
}

} // namespace SnippetCitationFormatter
