// GridCell: the card's looks, sizes, tooltip and accessible text.
#include "results/GridCell.h"

#include "Platform/UserDefaults.h"
#include "panel/HUDCardCell.h"
#include "results/GridCellPictures.h"

namespace {

// The panel's card painter sizes its picture area as 0.62 × the card size.
double painterCardSize(double cardHeight) { return cardHeight / 0.62; }

} // namespace

// A missing key leaves type, size and dimensions shown. The two modes turn on only for the exact
// texts "fill" and "studio"; a missing or different text leaves them off.
GridCellSettings GridCellSettings::read(const UserDefaults& defaults)
{
    GridCellSettings settings;
    settings.showType = defaults.boolValue(QStringLiteral("showItemType")).value_or(true);
    settings.showSize = defaults.boolValue(QStringLiteral("showItemSize")).value_or(true);
    settings.showDimensions = defaults.boolValue(QStringLiteral("showItemDimensions")).value_or(true);
    settings.fill = defaults.text(QStringLiteral("gridImageAspectMode")).value_or(QString()) == u"fill";
    settings.studio = defaults.text(QStringLiteral("gridCardStyle")).value_or(QString()) == u"studio";
    return settings;
}

// `cardHeight` is the height of the picture area, while the painter wants the whole card size: 124
// becomes 200, of which the painter takes 0.62, again 124. paint() must use the same conversion
// and the same negated studio flag, or cards would not fit their cells.
double GridCell::cellHeight(double cardHeight, const GridCellSettings& settings)
{
    return HUDCardCell::cardHeight(painterCardSize(cardHeight), !settings.studio);
}

void GridCell::paint(QPainter& painter, const QRectF& rect, const ResultRow& row, const GridCellState& state,
                     const GridCellSettings& settings, double cardHeight, GridCellPictures& pictures, const QString&)
{
    const double size = painterCardSize(cardHeight);
    HUDCardLook look;
    look.selected = state.selected;
    look.hovered = state.hovered;
    look.cardless = !settings.studio;
    look.shield = ShieldState::current(state.shieldActive);
    QImage picture;
    // A row drawn as a tile never asks for a picture, so it starts no load. For other rows the
    // picture may still be null while loading and is passed on as it is.
    if (!HUDCardCell::usesTile(row)) {
        // The ratio comes from the device being painted, so the picture suits that screen; a
        // painter without a device counts as 1.0.
        const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        picture = pictures.picture(row, HUDCardCell::pictureTargetSize(size), ratio);
    }
    HUDCardCell::paint(painter, rect, row, look, size, picture);
}

QString GridCell::toolTip(const ResultRow& row, bool) { return row.name + u'\n' + row.url; }

QString GridCell::accessibleText(const ResultRow& row, bool) { return row.name; }

bool GridCell::pressControl(const ResultRow&, const QPointF&, const QSizeF&, double, const GridCellSettings&)
{
    return false;
}
