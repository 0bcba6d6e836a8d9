// Texts, pictures, sizes and colours of a result card.
#include "studio/results/GridCellRules.h"

#include "components/DocumentCardPreview.h"
#include "components/StringTable.h"
#include "components/StudioCardFamily.h"
#include "prefs/PrivacyMasker.h"
#include "studio/results/GridCell.h"

#include <algorithm>

namespace GridCellRules {

namespace {
// The edge of a card that is neither selected nor hovered: alpha 0 in both colours of the token.
const TokenColor clear{QColor(0, 0, 0, 0), QColor(0, 0, 0, 0)};
} // namespace

// The order matters: an application can also be marked as a folder, and either can carry any kind,
// so both tests come before the switch.
Picture picture(const ResultRow& row)
{
    if (row.isApplication()) return Picture::applicationIcon;
    if (row.isFolder) return Picture::folderIcon;
    switch (row.kind) {
        case FileKind::pdf:
        case FileKind::doc:
        case FileKind::code: return Picture::document;
        case FileKind::audio: return Picture::audio;
        case FileKind::video: return Picture::video;
        case FileKind::screenshot:
        case FileKind::image: break;
    }
    return Picture::still;
}

bool showsDimensions(const ResultRow& row, const GridCellSettings& settings)
{
    // Both signs are needed, the word "pages" in the info text and a count of at least 2. A pdf
    // with "12 pages" hides its dimensions even with the setting on; a one-page pdf follows the
    // setting.
    if ((row.kind == FileKind::pdf || row.kind == FileKind::doc) && row.info.contains(QStringLiteral("pages")) &&
        DocumentCardPreview::pageCount(row) >= 2)
        return false;
    return settings.showDimensions;
}

QString subtitle(const ResultRow& row, const GridCellSettings& settings, const std::optional<QString>& override)
{
    // An override that is present but empty still wins and leaves the line blank.
    if (override) return *override;
    return row.conciseSubtitle(settings.showType, showsDimensions(row, settings), settings.showSize);
}

QString infoLine(const ResultRow& row, const GridCellSettings& settings, const std::optional<QString>& override)
{
    if (override) return *override;
    return row.finderItemInfo(showsDimensions(row, settings), settings.showSize);
}

QString title(const ResultRow& row, const ShieldState& shield) { return PanelRowRules::title(row, shield, 24); }

QString displayFolder(const ResultRow& row, const ShieldState& shield)
{
    return PanelRowRules::displayFolder(row, shield);
}

bool shouldBlurThumbnail(const ResultRow& row, const ShieldState& shield, bool hovered, bool selected)
{
    return PanelRowRules::shouldBlurThumbnail(row, shield, hovered, selected);
}

bool usesSquareThumbnailBox(const ResultRow& row)
{
    // Tested first because the kind alone does not tell a folder or an application from a picture.
    if (row.isFolder || row.isApplication()) return false;
    return row.kind == FileKind::image || row.kind == FileKind::screenshot || row.kind == FileKind::video;
}

bool showsPlaceBadge(const ResultRow& row)
{
    if (row.isFolder || !row.place()) return false;
    return row.kind == FileKind::screenshot || row.kind == FileKind::image || row.kind == FileKind::code;
}

// The lower bound is applied last: a height of 40 gives 35.2 and so 44, 100 gives 88, and 400
// gives 352 and so 260.
double iconSide(double cardHeight) { return std::max(std::min(cardHeight * 0.88, 260.0), 44.0); }

// A height of 100 gives 105 and so 110, 120 gives 126, and 200 gives 210 and so 160.
double finderLabelWidth(double cardHeight) { return std::max(std::min(cardHeight * 1.05, 160.0), 110.0); }

QString kindWord(const ResultRow& row)
{
    if (row.isFolder) return StringTable::localized(QStringLiteral("Folder"));
    return ResultRow::kindLabel(row.kind);
}

QString accessibleText(const ResultRow& row, const ShieldState& shield)
{
    // Masked here because the raw name goes into the text; title() and toolTip() hand the shield
    // to PanelRowRules instead.
    const QString name = shield.active && shield.maskTitles ? PrivacyMasker::mask(row.name) : row.name;
    return QStringList{kindWord(row), name, row.reason()}.join(QStringLiteral(", "));
}

QString toolTip(const ResultRow& row, const ShieldState& shield) { return PanelRowRules::rowTooltip(row, shield); }

TokenColor itemFill(bool selected, bool hovered, bool windowActive)
{
    return StudioSelection::listRowBackground(selected, hovered, windowActive);
}

TokenColor itemBorder(bool selected, bool hovered, bool windowActive)
{
    // Selection goes before hover. In an inactive window a selected card's edge has the same 0.08
    // as a hovered one.
    if (selected) return SystemColors::primary().withAlpha(windowActive ? 0.16 : 0.08);
    if (hovered) return SystemColors::primary().withAlpha(0.08);
    return clear;
}

} // namespace GridCellRules
