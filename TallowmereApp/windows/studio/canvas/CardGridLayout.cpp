/*
 * Works out where the cards of a grid lie without storing a rectangle for each. CardGridCells
 * holds runs of consecutive cards that share a left edge, column width and column count, and
 * derives a card's rectangle, the index of a row, or the indices within a vertical band on
 * request. Its searches are binary, so runs must be added from top to bottom with firstCell rising
 * from 0 without holes. The free functions supply the column count, widths and heights that such a
 * layout starts from.
 */
#include "studio/canvas/CardGridLayout.h"

#include <algorithm>
#include <cmath>

double CardGridRun::lineTop(int index) const
{
    // A run either has equal lines, placed by arithmetic, or lists the top and height of each
    // line; empty vectors mean the first.
    return lineTops.empty() ? top + index * (line + CardGridLayout::spacing) : lineTops[size_t(index)];
}

double CardGridRun::lineHeight(int index) const
{
    return lineHeights.empty() ? line : lineHeights[size_t(index)];
}

double CardGridRun::bottom(int columns) const
{
    const int count = lines(columns);
    // A run without lines ends at its own top and so takes no height. No spacing is added after
    // the last line.
    return count == 0 ? top : lineTop(count - 1) + lineHeight(count - 1);
}

void CardGridCells::setGeometry(double left, double columnWidth, int columns)
{
    m_left = left;
    m_width = columnWidth;
    // At least 1, because operator[] divides by it.
    m_columns = std::max(1, columns);
}

void CardGridCells::addRun(CardGridRun run)
{
    // Read before the run is moved away on the next line.
    m_size += size_t(run.count);
    m_runs.push_back(std::move(run));
}

size_t CardGridCells::runOf(size_t index) const
{
    // The last run that starts at or before the index (empty runs start
    // where the next one does and are passed over).
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), index,
                                        [](size_t at, const CardGridRun& run) { return at < run.firstCell; });
    // Needs an index below the total, or there is no run to stop at. With runs starting at 0, 3
    // and 3 and holding 3, 0 and 4 cards, index 4 steps back from the end onto the third.
    auto run = after - 1;
    while (run->count == 0 || index >= run->firstCell + size_t(run->count)) ++run;
    return size_t(run - m_runs.begin());
}

CardGridCell CardGridCells::operator[](size_t index) const
{
    const CardGridRun& run = m_runs[runOf(index)];
    const int at = int(index - run.firstCell);
    const int line = at / m_columns;
    const int column = at % m_columns;
    const QRectF rect(m_left + column * (m_width + CardGridLayout::spacing), run.lineTop(line), m_width,
                      run.lineHeight(line));
    return {rect, run.section, at};
}

std::optional<size_t> CardGridCells::indexOf(int section, int row) const
{
    for (const CardGridRun& run : m_runs)
        if (run.section == section) {
            // The first run with the section decides; a row outside it gives nothing rather than a
            // card of the next run.
            if (row < 0 || row >= run.count) return std::nullopt;
            return run.firstCell + size_t(row);
        }
    return std::nullopt;
}

std::pair<size_t, size_t> CardGridCells::between(double top, double bottom) const
{
    // Runs and their lines lie top to bottom, so the cards meeting the band
    // are one stretch of indices: from the first line ending below `top` to
    // the last line starting above `bottom`.
    const int n = m_columns;
    const auto firstLineBelow = [n](const CardGridRun& run, double y) {
        // The first line whose bottom lies past y.
        int low = 0, high = run.lines(n);
        if (run.lineTops.empty()) {
            const double pitch = run.line + CardGridLayout::spacing;
            int guess = int(std::floor((y - run.top) / pitch));
            guess = std::clamp(guess, 0, high);
            while (guess > 0 && run.lineTop(guess - 1) + run.line > y) --guess;
            while (guess < high && run.lineTop(guess) + run.line <= y) ++guess;
            return guess;
        }
        // Listed lines may differ in height, so they are halved by search instead; their bottoms
        // must rise.
        while (low < high) {
            const int middle = (low + high) / 2;
            if (run.lineTops[size_t(middle)] + run.lineHeights[size_t(middle)] <= y) low = middle + 1;
            else high = middle;
        }
        return low;
    };
    const auto firstLineFrom = [n](const CardGridRun& run, double y) {
        // The first line whose top lies at or past y.
        int low = 0, high = run.lines(n);
        if (run.lineTops.empty()) {
            const double pitch = run.line + CardGridLayout::spacing;
            int guess = int(std::ceil((y - run.top) / pitch));
            guess = std::clamp(guess, 0, high);
            while (guess > 0 && run.lineTop(guess - 1) >= y) --guess;
            while (guess < high && run.lineTop(guess) < y) ++guess;
            return guess;
        }
        while (low < high) {
            const int middle = (low + high) / 2;
            if (run.lineTops[size_t(middle)] < y) low = middle + 1;
            else high = middle;
        }
        return low;
    };
    const auto cellAt = [n](const CardGridRun& run, int line) {
        // The last line may be short. With 10 cards in 4 columns, the line after the last would
        // start at 12 and is held to 10.
        return std::min(run.firstCell + size_t(line) * size_t(n), run.firstCell + size_t(run.count));
    };
    // The first run with a card ending past `top`, and the first starting at or past `bottom`.
    const auto firstRun = std::partition_point(m_runs.begin(), m_runs.end(),
                                               [&](const CardGridRun& run) { return run.bottom(n) <= top; });
    // When every run ends above the band, the result is an empty stretch at the very end.
    const size_t first = firstRun == m_runs.end() ? m_size : cellAt(*firstRun, firstLineBelow(*firstRun, top));
    const auto lastRun = std::partition_point(firstRun, m_runs.end(),
                                              [&](const CardGridRun& run) { return run.top < bottom; });
    // The band lies wholly above the first run that could meet it, for instance in the space
    // before a section.
    if (lastRun == firstRun) return {first, first};
    const CardGridRun& last = *(lastRun - 1);
    // The end is exclusive and never falls below the start, so callers can loop over the pair
    // without checking it.
    const size_t end = std::max(first, cellAt(last, firstLineFrom(last, bottom)));
    return {first, end};
}

std::pair<size_t, size_t> CardGridPlacement::headersBetween(double top, double bottom) const
{
    // Headers must be sorted from top to bottom. One that only touches an edge of the band is left
    // out, and the returned pair excludes its end.
    const auto first = std::partition_point(
        headers.begin(), headers.end(), [top](const CardGridHeader& header) { return header.rect.bottom() <= top; });
    const auto last = std::partition_point(
        first, headers.end(), [bottom](const CardGridHeader& header) { return header.rect.top() < bottom; });
    return {size_t(first - headers.begin()), size_t(last - headers.begin())};
}

namespace CardGridLayout {

bool isAudioGrid(std::optional<ResultGroupKind> filter, std::optional<ResultGroupKind> activeKind,
                 const StudioNavSection& section, bool rowsAllAudio)
{
    if (filter == ResultGroupKind::audio) return true;
    if (activeKind == ResultGroupKind::audio) return true;
    if (section.kind() == StudioNavSection::Kind::library && section.libraryKind() == ResultGroupKind::audio)
        return true;
    return rowsAllAudio;
}

bool isAudioGrid(std::optional<ResultGroupKind> filter, std::optional<ResultGroupKind> activeKind,
                 const StudioNavSection& section, const std::vector<ResultRow>& rows)
{
    // all_of is true for no rows at all, so an empty list is ruled out first and does not count as
    // audio.
    const bool allAudio = !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const ResultRow& row) {
        return row.kind == FileKind::audio;
    });
    return isAudioGrid(filter, activeKind, section, allAudio);
}

double baseWidth(double cardSize, bool audio)
{
    // A card size of 240 gives 120, 160 gives 80 raised to 100, and 400 gives 200 lowered to 150.
    if (audio) return std::max(100.0, std::min(150.0, cardSize / 240 * 120));
    return std::max(88.0, cardSize);
}

CardGridInsets insetsFor(int rowCount, bool alwaysReserve)
{
    CardGridInsets insets;
    if (alwaysReserve || rowCount >= scrubberRows) insets.right += scrubberReserve;
    return insets;
}

CardGridColumns columns(double width, const CardGridInsets& insets, double base)
{
    const double available = width - insets.left - insets.right;
    CardGridColumns result;
    // A row of n cards needs n * base + (n - 1) * spacing, so adding one spacing to the room makes
    // this a plain division. Taking a spacing of 10, 500 of room and a base of 100 give 510 / 110,
    // hence 4 columns.
    const double quotient = std::trunc((available + spacing) / (base + spacing));
    // Too little room or a division without a finite result falls back to one column; the upper
    // limit keeps the conversion to int in range.
    result.count = quotient < 1 || !std::isfinite(quotient) ? 1 : int(std::min(quotient, 10'000.0));
    // The columns share what is left over, so they are usually wider than base: (500 - 30) / 4 =
    // 117.5 in that example.
    result.width = std::max(1.0, (available - (result.count - 1) * spacing) / result.count);
    return result;
}

// Grows in proportion between the limits: 240 gives 86, while 120 gives 43 and is raised to 68.
double audioCardHeight(double cardSize) { return std::max(68.0, std::min(104.0, cardSize / 240 * 86)); }

// A fixed ratio without limits: a size of 200 gives 144.
double otherCardHeight(double cardSize) { return cardSize / 100 * 72; }

double cardHeight(const ResultRow& row, double cardSize)
{
    return row.kind == FileKind::audio ? audioCardHeight(cardSize) : otherCardHeight(cardSize);
}

} // namespace CardGridLayout
