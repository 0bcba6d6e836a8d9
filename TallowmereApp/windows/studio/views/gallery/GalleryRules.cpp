// GalleryRules: the gallery's current row, box size, highlight and texts.
#include "studio/views/gallery/GalleryRules.h"

#include "components/Formatters.h"

#include <algorithm>
#include <cmath>

namespace GalleryRules {

// Decides what the gallery shows from its arguments alone and keeps no state. One id links the
// functions: the row chosen for the stage supplies the id that decides the highlight while fewer
// than two rows are selected. The caption's name and a cell's label come from the same call, so
// they cannot differ.
std::optional<ResultRow> current(const std::optional<ResultRow>& selected, const std::vector<ResultRow>& shown)
{
    if (shown.empty()) return std::nullopt;
    if (selected)
        for (const ResultRow& row : shown)
            if (row.id == selected->id) return selected;
    return shown.front();
}

QSize previewBox(QSizeF stage)
{
    // Caption 36, gap 10 and 24 of margins above and below.
    const double width = std::floor(std::max(stage.width() - 48, 160.0) / 32) * 32;
    // A 700 x 500 stage leaves 652 x 430, cut down to 640 x 416. Growing it by a few points gives
    // the same box, so the preview can be kept.
    const double height = std::floor(std::max(stage.height() - 24 - 36 - 10, 120.0) / 32) * 32;
    return {int(width), int(height)};
}

bool isHighlighted(const QString& rowID, const QSet<QString>& selectedIDs, const std::optional<QString>& currentID)
{
    // From two selected rows on, currentID is ignored, so a stage row outside the selection gets
    // no highlight.
    if (selectedIDs.size() >= 2) return selectedIDs.contains(rowID);
    return currentID && *currentID == rowID;
}

QString nameLine(const ResultRow& row, const ShieldState& shield)
{
    return PanelRowRules::title(row, shield);
}

QString kindLine(const ResultRow& row)
{
    if (row.isFolder) return QStringLiteral("Folder");
    // Shown as they are: the gallery's caption is not looked up in the
    // string table.
    QString label;
    switch (row.kind) {
    case FileKind::screenshot: label = QStringLiteral("Screenshot"); break;
    case FileKind::image: label = QStringLiteral("Image"); break;
    case FileKind::pdf: label = QStringLiteral("PDF"); break;
    case FileKind::doc: label = QStringLiteral("Document"); break;
    case FileKind::audio: label = QStringLiteral("Audio"); break;
    case FileKind::video: label = QStringLiteral("Video"); break;
    case FileKind::code: label = QStringLiteral("Code"); break;
    }
    if (row.size > 0) label += QStringLiteral(" \u00B7 ") + Formatters::byteCount(row.size);
    return label;
}

QString cellLabel(const ResultRow& row, const ShieldState& shield)
{
    return nameLine(row, shield);
}

int centredScroll(int cellCentreInContent, int viewportWidth, int maximum)
{
    // Raising a negative maximum to 0 keeps the bounds in order, which std::clamp requires. A
    // centre at 500 in a viewport of 300 scrolls to 350 if the range reaches that far.
    return std::clamp(cellCentreInContent - viewportWidth / 2, 0, std::max(0, maximum));
}

} // namespace GalleryRules
