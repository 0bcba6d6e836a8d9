// The geometry of the card grids on the canvas: whether a feed is laid out
// as an audio grid, the base card width, the column count and width, each
// card's height, the margins (with room for the scrubber from 24 rows), and
// the placement of every card and section header for flat and grouped rows.
// One (width, insets) rule serves both the placement and the column count
// the window's keyboard navigation reads, so the two never disagree and no
// card reaches under the scrubber. Pure; callable on any thread.
#pragma once

#include "components/ResultRow.h"
#include "components/ResultSet.h"
#include "searchstate/StudioNavSection.h"

#include <QRectF>
#include <iterator>
#include <optional>
#include <vector>

struct CardGridInsets {
    double left = 12;
    double top = 12;
    double right = 12;
    double bottom = 12;
    bool operator==(const CardGridInsets&) const = default;
};

struct CardGridColumns {
    int count = 1;
    double width = 1;
    bool operator==(const CardGridColumns&) const = default;
};

// One placed card: where it sits in the content and which row it shows.
struct CardGridCell {
    QRectF rect;
    int section = 0;
    int row = 0;  // index inside its section
};

// One placed header of a grouped grid.
struct CardGridHeader {
    QRectF rect;
    int section = 0;
};

// One run of cards in lines of the column count: a section's rows, or the
// fold's. Lines of one height (the usual case) are placed by arithmetic;
// a run whose lines differ (audio cards beside others) keeps each line's
// top and height, one entry per line, never per card.
struct CardGridRun {
    size_t firstCell = 0;  // index of its first card among all cards
    int count = 0;
    int section = 0;
    double top = 0;
    double line = 0;                 // the height of every line, when uniform
    std::vector<double> lineTops;    // else each line's top …
    std::vector<double> lineHeights; // … and height
    int lines(int columns) const { return (count + columns - 1) / columns; }
    double lineTop(int index) const;
    double lineHeight(int index) const;
    double bottom(int columns) const;
};

// The placed cards, computed from their runs on demand: a card's rect is
// found by its run and line, so nothing is stored per card and laying out
// costs no more than looking at each row's height once.
class CardGridCells {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = CardGridCell;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CardGridCell;
        Iterator(const CardGridCells* cells, size_t index) : m_cells(cells), m_index(index) {}
        CardGridCell operator*() const { return (*m_cells)[m_index]; }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        const CardGridCells* m_cells;
        size_t m_index;
    };

    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    CardGridCell operator[](size_t index) const;
    CardGridCell back() const { return (*this)[m_size - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, m_size}; }
    // The cards whose rects meet the band [top, bottom), by index.
    std::pair<size_t, size_t> between(double top, double bottom) const;
    // The index of the card showing row `row` of section `section`, if placed.
    std::optional<size_t> indexOf(int section, int row) const;

    // Filled by the layout.
    void setGeometry(double left, double columnWidth, int columns);
    void addRun(CardGridRun run);
    const std::vector<CardGridRun>& runs() const { return m_runs; }

private:
    size_t runOf(size_t index) const;
    std::vector<CardGridRun> m_runs;
    size_t m_size = 0;
    double m_left = 0;
    double m_width = 1;
    int m_columns = 1;
};

struct CardGridPlacement {
    CardGridColumns columns;
    CardGridCells cells;  // top to bottom, left to right
    std::vector<CardGridHeader> headers;
    double contentHeight = 0;
    // The fold of weaker matches under the sections, when there are any;
    // its cells (while open) follow with `section` equal to the number of
    // sections.
    std::optional<QRectF> fold;

    // The cells whose rects meet the band [top, bottom): found by the runs'
    // arithmetic, so the work grows with what is visible, not with the rows.
    std::pair<size_t, size_t> cellsBetween(double top, double bottom) const { return cells.between(top, bottom); }
    std::pair<size_t, size_t> headersBetween(double top, double bottom) const;
};

namespace CardGridLayout {

inline constexpr double spacing = 10;          // between columns and between lines
inline constexpr double sectionSpacing = 14;   // between the children of the stack
inline constexpr double margin = 12;
inline constexpr double scrubberReserve = 10;  // extra trailing room from 24 rows
inline constexpr int scrubberRows = 24;
inline constexpr double headerHeight = 28;
inline constexpr double foldHeight = 22;
inline constexpr double foldInset = 2;  // the fold's row is padded 2 on either side

// The audio test, first match wins: the filter, the active kind, the
// library's kind; otherwise every row of a non-empty feed is audio.
bool isAudioGrid(std::optional<ResultGroupKind> filter, std::optional<ResultGroupKind> activeKind,
                 const StudioNavSection& section, const std::vector<ResultRow>& rows);
// The same test when the caller has already looked at its rows: `rowsAllAudio`
// holds for a non-empty list made only of audio files.
bool isAudioGrid(std::optional<ResultGroupKind> filter, std::optional<ResultGroupKind> activeKind,
                 const StudioNavSection& section, bool rowsAllAudio);
// Audio: half the card size held within 100 … 150; else the card size, at least 88.
double baseWidth(double cardSize, bool audio);
// 12 on every side, plus 10 on the trailing side from 24 rows (or always,
// for the result grid, whose content keeps that room at any length).
CardGridInsets insetsFor(int rowCount, bool alwaysReserve = false);
// n = ⌊(W − left − right + 10) / (B + 10)⌋, at least 1; each column
// (W − left − right − (n − 1) × 10) / n, at least 1.
CardGridColumns columns(double width, const CardGridInsets& insets, double base);
// Audio rows: card size / 240 × 86 within 68 … 104; others: card size / 100 × 72.
double cardHeight(const ResultRow& row, double cardSize);
double audioCardHeight(double cardSize);
double otherCardHeight(double cardSize);

// Places the sections' rows at `width`. `sections` holds the row lists;
// `grouped` puts a header above each section. `cellHeight` gives the
// height a card occupies (picture and text lines) from its card height.
// A non-empty `weaker` list adds the fold's row under the sections and,
// when `weakerShown`, its cards under the fold in the same columns; the
// scrubber's room counts the sections' rows only (`alwaysReserve` keeps it
// whatever the count).
template <typename Sections, typename CellHeight>
CardGridPlacement place(const Sections& sections, bool grouped, double width, double cardSize, bool audio,
                        const CellHeight& cellHeight, const std::vector<ResultRow>& weaker = {},
                        bool weakerShown = false, bool alwaysReserve = false);

} // namespace CardGridLayout

template <typename Sections, typename CellHeight>
CardGridPlacement CardGridLayout::place(const Sections& sections, bool grouped, double width, double cardSize,
                                        bool audio, const CellHeight& cellHeight, const std::vector<ResultRow>& weaker,
                                        bool weakerShown, bool alwaysReserve)
{
    int total = 0;
    for (const auto& section : sections) total += int(section.rows.size());
    const CardGridInsets insets = insetsFor(total, alwaysReserve);
    CardGridPlacement placement;
    placement.columns = columns(width, insets, baseWidth(cardSize, audio));
    const int n = placement.columns.count;
    placement.cells.setGeometry(insets.left, placement.columns.width, n);
    // A card's height depends on its kind alone (audio or not), so the
    // caller's measure runs once for each of the two.
    const double audioCell = double(cellHeight(audioCardHeight(cardSize)));
    const double otherCell = double(cellHeight(otherCardHeight(cardSize)));
    double y = insets.top;
    bool first = true;
    size_t placed = 0;
    // One run of cards in lines of n, the tallest card setting each line.
    const auto placeRows = [&](const std::vector<ResultRow>& rows, int s) {
        CardGridRun run;
        run.firstCell = placed;
        run.count = int(rows.size());
        run.section = s;
        run.top = y;
        placed += rows.size();
        if (rows.empty()) return;
        const auto tallest = [&](int start) {
            const int end = std::min(int(rows.size()), start + n);
            for (int i = start; i < end; ++i)
                if (rows[size_t(i)].kind != FileKind::audio) return std::max(otherCell, audioCell);
            return audioCell;
        };
        const int lines = run.lines(n);
        const double firstLine = tallest(0);
        bool uniform = true;
        for (int line = 1; line < lines && uniform; ++line) uniform = tallest(line * n) == firstLine;
        if (uniform) {
            run.line = firstLine;
        } else {
            run.lineTops.reserve(size_t(lines));
            run.lineHeights.reserve(size_t(lines));
            double top = y;
            for (int line = 0; line < lines; ++line) {
                const double height = tallest(line * n);
                run.lineTops.push_back(top);
                run.lineHeights.push_back(height);
                top += height + spacing;
            }
        }
        y = run.bottom(n);
        placement.cells.addRun(std::move(run));
    };
    for (int s = 0; s < int(sections.size()); ++s) {
        const auto& rows = sections[size_t(s)].rows;
        if (!grouped && rows.empty()) continue;
        if (!first) y += sectionSpacing;
        first = false;
        if (grouped) {
            placement.headers.push_back({QRectF(insets.left, y, width - insets.left - insets.right, headerHeight), s});
            y += headerHeight + spacing;
        }
        placeRows(rows, s);
    }
    if (!weaker.empty()) {
        if (!first) y += sectionSpacing;
        first = false;
        placement.fold =
            QRectF(insets.left + foldInset, y, std::max(0.0, width - insets.left - insets.right - 2 * foldInset),
                   foldHeight);
        y += foldHeight;
        if (weakerShown) {
            y += sectionSpacing;
            placeRows(weaker, int(sections.size()));
        }
    }
    placement.contentHeight = first ? 0 : y + insets.bottom;
    return placement;
}
