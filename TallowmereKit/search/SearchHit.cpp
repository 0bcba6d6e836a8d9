/*
 * Works out the date a hit is filed under and follows its path through a move. A capture date is
 * read from the free text under "taken": it is cut into runs of digits, range-checked and then
 * confirmed against the calendar, and the modification time stands in when that gives nothing.
 */
#include "search/SearchHit.h"

#include "index/IndexStore.h"
#include "search/QueryText.h"

std::optional<double> SearchHit::takenDate(const Calendar& calendar) const {
    const auto found = info.constFind(QStringLiteral("taken"));
    if (found == info.constEnd()) return std::nullopt;
    return parseTakenDate(*found, calendar);
}

double SearchHit::effectiveArchiveDate(const Calendar& calendar) const {
    return takenDate(calendar).value_or(modified);
}

std::optional<double> SearchHit::parseTakenDate(const QString& text, const Calendar& calendar) {
    const QString trimmed = QueryText::trimmed(text);
    // "2021-07-04" has ten characters, so a shorter text such as "2021-7-4" gives no date even
    // though it holds three numbers.
    if (trimmed.size() <= 9) return std::nullopt;
    QStringList pieces;
    QString current;
    for (QChar c : trimmed) {
        if (c.isNumber()) {
            current += c;
        } else if (!current.isEmpty()) {
            pieces << current;
            current.clear();
        }
    }
    if (!current.isEmpty()) pieces << current;
    if (pieces.size() < 3) return std::nullopt;
    const auto year = QueryText::wholeInteger(pieces[0]);
    const auto month = QueryText::wholeInteger(pieces[1]);
    const auto day = QueryText::wholeInteger(pieces[2]);
    if (!year || *year < 1900 || *year > 2100 || !month || *month < 1 || *month > 12 || !day || *day < 1 || *day > 31)
        return std::nullopt;
    // A missing or unreadable part counts as 0 and a value out of range is pulled to the nearest
    // limit, so a time of 14:75 reads as 14:59.
    auto clamped = [&](qsizetype index, qint64 maximum) -> int {
        if (index >= pieces.size()) return 0;
        return int(std::clamp<qint64>(QueryText::wholeInteger(pieces[index]).value_or(0), 0, maximum));
    };
    const bool dateOnly = pieces.size() == 3;
    const int hour = dateOnly ? 12 : clamped(3, 23);
    const int minute = dateOnly ? 0 : clamped(4, 59);
    const int second = dateOnly ? 0 : clamped(5, 59);
    const auto date = calendar.date(int(*year), int(*month), int(*day), hour, minute, second);
    if (!date) return std::nullopt;
    // The range check allows day 31 in every month. Turning the date back into components catches
    // a calendar that rolled 31 February over into March.
    const Calendar::Components back = calendar.components(*date);
    if (back.year != *year || back.month != *month || back.day != *day) return std::nullopt;
    return date;
}

SearchHit SearchHit::remappingPath(const QString& from, const QString& to) const {
    SearchHit copy = *this;
    if (const auto moved = IndexStore::remappedPath(path, from, to)) copy.path = *moved;
    return copy;
}
