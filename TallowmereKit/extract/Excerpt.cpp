/*
 * Builds a bounded one-line preview by cutting, collapsing white space, then cutting again on
 * character boundaries.
 */
#include "extract/Excerpt.h"

#include "extract/TextUnits.h"

QString excerpt(const QString& text, int limit) {
    if (limit < 0) limit = 0;
    // Cut first so the collapsing below never runs over a whole document.
    const auto head = TextUnits::boundaries(text, qsizetype(limit) * 8);
    // False when text lies beyond the first cut, so even a short collapsed line then gets the
    // ellipsis.
    const bool tookAll = head.back() == text.size();
    const QString line = TextUnits::trimmed(TextUnits::collapsedWhiteSpace(QStringView(text).left(head.back())), true);
    const auto marks = TextUnits::boundaries(line, qsizetype(limit) + 1);
    const std::size_t length = marks.size() - 1;
    if (length <= std::size_t(limit) && tookAll) return line;
    return line.left(marks[std::min(length, std::size_t(limit))]) + QChar(0x2026);
}
