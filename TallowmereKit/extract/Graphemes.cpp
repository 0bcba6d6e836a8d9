/*
 * Counts and cuts text so that a cluster is never split. Both functions first check for pure
 * ASCII, where a carriage return with its line feed is the one cluster longer than a code unit,
 * and scan by hand. Other text is walked with a boundary finder.
 */
#include "extract/Graphemes.h"

#include <QTextBoundaryFinder>

namespace {

bool isAscii(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x80) return false;
    return true;
}

// Each line feed right after a carriage return takes one off the count: "a", CR, LF, "b" is four
// code units but three characters.
qsizetype asciiLength(QStringView text) {
    qsizetype pairs = 0;
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == QLatin1Char('\n') && text[i - 1] == QLatin1Char('\r')) ++pairs;
    return text.size() - pairs;
}

} // namespace

namespace Graphemes {

qsizetype length(QStringView text) {
    if (isAscii(text)) return asciiLength(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

QString left(const QString& text, qsizetype count) {
    if (count <= 0) return {};
    if (text.size() <= count) return text;  // never more characters than code units
    if (isAscii(text)) {
        qsizetype taken = 0;
        qsizetype i = 0;
        while (i < text.size() && taken < count) {
            // A CR LF pair advances two units but counts once, so the cut cannot fall between
            // them.
            i += (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ? 2 : 1;
            ++taken;
        }
        return text.left(i);
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype taken = 0;
    qsizetype position = 0;
    while (taken < count) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1) break;
        position = next;
        ++taken;
    }
    return text.left(position);
}

} // namespace Graphemes
