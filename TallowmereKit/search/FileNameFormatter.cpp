/*
 * Shortens a name to a head, three dots and a tail that together stay within a character limit.
 * The name is first split into visible characters, and the limit less the dots is shared between
 * both ends. The tail may grow to hold the extension and a trailing token, then the cut may shift
 * a little to fall at a word edge. Trimming comes last, so the result can be shorter than the
 * limit.
 */
#include "search/FileNameFormatter.h"

#include "extract/TextUnits.h"
#include "search/QueryRegex.h"
#include "search/QueryText.h"

#include <QStringList>

namespace {

QString joined(const QStringList& pieces, qsizetype from, qsizetype count) {
    QString text;
    for (qsizetype i = from; i < from + count && i < pieces.size(); ++i) text += pieces[i];
    return text;
}

bool closesBefore(const QString& c) {
    static const QStringList closers{"\"", "'", "`", ")", "]", "}"};
    return closers.contains(c);
}

bool separatesAfter(const QString& c) {
    return c == QLatin1String(" ") || c == QLatin1String("\t") || c == QLatin1String("_") || c == QLatin1String("-");
}

} // namespace

namespace FileNameFormatter {

QString compactFinderFileName(const QString& name, int maxLength) {
    QString mark;
    QString body = name;
    // A leading left-to-right mark is set aside so that it is not counted, and put back on a
    // shortened name.
    if (body.startsWith(QChar(0x200E))) {
        mark = QString(QChar(0x200E));
        body = body.mid(1);
    }
    const QStringList chars = TextUnits::characters(body);
    const qsizetype length = chars.size();
    if (maxLength >= length) return name;
    const qsizetype budget = qsizetype(maxLength) - 3;
    // Below a limit of 7 there is no room for dots and two useful ends, so the name is simply cut.
    if (budget < 4) return mark + joined(chars, 0, std::max(maxLength, 0));

    // Extension: the last dot, not first, at most 8 characters with the dot, no space.
    qsizetype dot = -1;
    for (qsizetype i = length - 1; i >= 0; --i)
        if (chars[i] == QLatin1String(".")) {
            dot = i;
            break;
        }
    QString extension;
    QString stem = body;
    if (dot > 0 && length - dot <= 8) {
        const QString candidate = joined(chars, dot, length - dot);
        if (!candidate.contains(QLatin1Char(' '))) {
            extension = candidate;
            stem = joined(chars, 0, dot);
        }
    }
    // Takes in the whitespace before the token: a stem ending in " (2)" gives 4 characters.
    static const QueryRegex trailingToken(QStringLiteral(R"re((\s*[\(\[\-_][0-9a-zA-Z]+[\)\]]?)$)re"));
    qsizetype tokenLength = 0;
    if (auto match = trailingToken.find(stem)) tokenLength = TextUnits::characters(match->text(stem)).size();

    const qsizetype extensionLength = extension.isEmpty() ? 0 : TextUnits::characters(extension).size();
    qsizetype tail = (budget + 1) / 2;
    if (!extension.isEmpty()) {
        const qsizetype wanted = std::max(extensionLength + tokenLength, extensionLength + 3);
        // Grows the tail only while at least 4 characters remain for the head.
        if (wanted > tail && budget - 4 >= wanted) tail = wanted;
    }
    qsizetype head = budget - tail;

    // The nearest later cuts are tried before earlier ones. With limit 24, "Quarterly report final
    // draft (2).pdf" starts at head 10, tail 11; offset -1 finds the space after "Quarterly",
    // giving head 9, tail 12 and "Quarterly...raft (2).pdf".
    for (qsizetype offset : {0, 1, 2, 3, -1, -2}) {
        const qsizetype candidate = head + offset;
        if (candidate < 4 || candidate > budget - 4) continue;
        const QString before = chars[candidate - 1];
        const QString after = candidate < length ? chars[candidate] : QStringLiteral(" ");
        if (closesBefore(before) || separatesAfter(after)) {
            head = candidate;
            tail = budget - candidate;
            break;
        }
    }

    QString headText = QueryText::trimmed(joined(chars, 0, head));
    while (TextUnits::characters(headText).size() >= 2
           && (headText.endsWith(QLatin1Char('-')) || headText.endsWith(QLatin1Char('_'))
               || headText.endsWith(QLatin1Char('.'))))
        headText.chop(1);
    QString tailText = QueryText::trimmed(joined(chars, length - tail, tail));
    // Dots at the start of the tail would run into the three dots, but a tail that is just the
    // extension keeps its own.
    if (tailText.startsWith(QLatin1Char('.')) && tailText != extension) {
        while (tailText.startsWith(QLatin1Char('.'))) tailText.remove(0, 1);
    }
    return mark + headText + QStringLiteral("...") + tailText;
}

} // namespace FileNameFormatter
