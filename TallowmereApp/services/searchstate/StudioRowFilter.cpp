// Kind and text filters of the browsing window's own lists (see the header).
#include "searchstate/StudioRowFilter.h"

#include <algorithm>

// Narrows row lists by kind and by typed text. Each filter takes its rows by value, erases the
// ones that fail and returns the rest in their order, so the filters can be chained in either
// order and a caller that moves its list in avoids a copy.
std::vector<ResultRow> StudioRowFilter::keepingKind(std::vector<ResultRow> rows, std::optional<ResultGroupKind> kind)
{
    if (!kind)
        return rows;
    const QSet<FileKind> kinds = ResultGroupKinds::kinds(*kind);
    // A kind that maps to no file kinds means no restriction, not an empty result.
    if (kinds.isEmpty())
        return rows;
    std::erase_if(rows, [&](const ResultRow& row) { return !kinds.contains(row.kind); });
    return rows;
}

QString StudioRowFilter::trimmedBlanks(const QString& query)
{
    // QChar::isSpace also accepts line ends, so they are excluded one by one: "\tcat\n" keeps its
    // final line end.
    auto isBlank = [](QChar c) { return c.isSpace() && c != u'\n' && c != u'\r' && c != QChar::LineSeparator
                                        && c != QChar::ParagraphSeparator && c != u'\v' && c != u'\f'; };
    qsizetype begin = 0;
    qsizetype end = query.size();
    while (begin < end && isBlank(query[begin]))
        ++begin;
    while (end > begin && isBlank(query[end - 1]))
        --end;
    return query.mid(begin, end - begin);
}

std::vector<ResultRow> StudioRowFilter::matchingQuery(std::vector<ResultRow> rows, const QString& query,
                                                      bool matchFolder)
{
    const QString text = trimmedBlanks(query);
    if (text.isEmpty())
        return rows;
    std::erase_if(rows, [&](const ResultRow& row) {
        if (row.name.contains(text, Qt::CaseInsensitive))
            return false;
        if (row.excerpt && row.excerpt->contains(text, Qt::CaseInsensitive))
            return false;
        return !(matchFolder && row.folder.contains(text, Qt::CaseInsensitive));
    });
    return rows;
}
