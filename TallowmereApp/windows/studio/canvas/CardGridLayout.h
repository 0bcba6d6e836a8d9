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
#include "studio/model/StudioNavSection.h"

#include <QRectF>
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

struct CardGridPlacement {
    CardGridColumns columns;
    std::vector<CardGridCell> cells;  // top to bottom, left to right
    std::vector<CardGridHeader> headers;
    double contentHeight = 0;
    // The fold of weaker matches under the sections, when there are any;
    // its cells (while open) follow with `section` equal to the number of
    // sections.
    std::optional<QRectF> fold;

    // The cells whose rects meet the band [top, bottom): a binary search,
    // so the work grows with what is visible, not with the number of rows.
    std::pair<size_t, size_t> cellsBetween(double top, double bottom) const;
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
    placement.cells.reserve(size_t(total) + (weakerShown ? weaker.size() : 0));
    const int n = placement.columns.count;
    const double w = placement.columns.width;
    double y = insets.top;
    bool first = true;
    // One run of cards in lines of n, the tallest card setting each line.
    const auto placeRows = [&](const std::vector<ResultRow>& rows, int s) {
        for (int start = 0; start < int(rows.size()); start += n) {
            const int end = std::min(int(rows.size()), start + n);
            double line = 0;
            for (int i = start; i < end; ++i)
                line = std::max(line, double(cellHeight(cardHeight(rows[size_t(i)], cardSize))));
            for (int i = start; i < end; ++i) {
                const double x = insets.left + (i - start) * (w + spacing);
                placement.cells.push_back({QRectF(x, y, w, line), s, i});
            }
            y += line + (end < int(rows.size()) ? spacing : 0);
        }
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
