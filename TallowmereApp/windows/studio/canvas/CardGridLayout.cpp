#include "studio/canvas/CardGridLayout.h"

#include <algorithm>
#include <cmath>

std::pair<size_t, size_t> CardGridPlacement::cellsBetween(double top, double bottom) const
{
    // Lines are placed top to bottom, so cell bottoms never decrease.
    const auto first = std::partition_point(cells.begin(), cells.end(),
                                            [top](const CardGridCell& cell) { return cell.rect.bottom() <= top; });
    const auto last = std::partition_point(first, cells.end(),
                                           [bottom](const CardGridCell& cell) { return cell.rect.top() < bottom; });
    return {size_t(first - cells.begin()), size_t(last - cells.begin())};
}

std::pair<size_t, size_t> CardGridPlacement::headersBetween(double top, double bottom) const
{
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
    const bool allAudio = !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const ResultRow& row) {
        return row.kind == FileKind::audio;
    });
    return isAudioGrid(filter, activeKind, section, allAudio);
}

double baseWidth(double cardSize, bool audio)
{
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
    const double quotient = std::trunc((available + spacing) / (base + spacing));
    result.count = quotient < 1 || !std::isfinite(quotient) ? 1 : int(std::min(quotient, 10'000.0));
    result.width = std::max(1.0, (available - (result.count - 1) * spacing) / result.count);
    return result;
}

double cardHeight(const ResultRow& row, double cardSize)
{
    if (row.kind == FileKind::audio) return std::max(68.0, std::min(104.0, cardSize / 240 * 86));
    return cardSize / 100 * 72;
}

} // namespace CardGridLayout
