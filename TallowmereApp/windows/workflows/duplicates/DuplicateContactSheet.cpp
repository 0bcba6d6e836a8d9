// The contact sheet: the column rule and the painted tiles.
#include "workflows/duplicates/DuplicateContactSheet.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QToolTip>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

using StringTable::localized;

namespace {
constexpr double spacing = 12;
constexpr double textBlock = 54;  // name, folder and info lines
constexpr double headerHeight = 22;
constexpr double padding = 10;
} // namespace

DuplicateContactSheet::Layout DuplicateContactSheet::layout(double width, int fileCount, bool isVisual) {
    Layout out;
    out.inset = width < 500 ? 14 : 20;
    const double content = std::max(240.0, width - 2 * out.inset);
    if (fileCount == 4) {
        out.columns = content >= 760 ? 4 : 2;
    } else if (fileCount == 3) {
        out.columns = content >= 520 ? 3 : 2;
    } else {
        const double minimum = content >= 760 ? 190 : 172;
        out.columns = std::clamp(int((content + spacing) / (minimum + spacing)), 2, 5);
    }
    out.tileWidth = (content - (out.columns - 1) * spacing) / out.columns;
    if (out.tileWidth >= 140)
        out.previewHeight = isVisual ? std::clamp(out.tileWidth * 0.68, 108.0, 158.0) : 74;
    else
        out.previewHeight = isVisual ? 108 : 74;
    return out;
}

namespace {
DuplicateContactSheet::Line fittedLine(const QString& value, const QFont& font, double width) {
    const QFont drawn = ComponentPainter::tightened(value, font, width);
    return {drawn, QFontMetricsF(drawn).elidedText(value, Qt::ElideMiddle, width)};
}
} // namespace

DuplicateContactSheet::Line DuplicateContactSheet::nameLine(const QString& name, bool isKept, double width) {
    return fittedLine(name, AppTypography::system(12, isKept ? QFont::DemiBold : QFont::Medium), width);
}

DuplicateContactSheet::Line DuplicateContactSheet::folderLine(const QString& folder, double width) {
    return fittedLine(folder, AppTypography::system(11), width);
}

class DuplicateContactTile : public QWidget {
public:
    DuplicateContactTile(DuplicateContactSheet::Tile tile, bool isVisual) : m_tile(std::move(tile)) {
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        if (m_tile.shownName.isEmpty()) m_tile.shownName = m_tile.item.name();
        setAccessibleName(m_tile.shownName);
        m_preview.path = m_tile.item.path;
        m_preview.isVisualGroup = isVisual;
        m_preview.blurPreview = m_tile.blurPreview;
        m_preview.dimmedOpacity = m_tile.isKept ? 1.0 : 0.78;
        m_spinner = new ActivitySpinner(ActivitySpinner::Size::small, this);
        m_spinner->hide();
        m_quickLook = new DuplicateQuickLookHoverButton(m_tile.shownName, m_tile.onQuickLook, this);
        m_quickLook->hide();
    }
    QWidget* quickLookButton() const { return m_quickLook; }
    const DuplicateContactSheet::Tile& content() const { return m_tile; }
    const DuplicateCardPreviewState& previewState() const { return m_preview; }
    void setPreview(const DuplicatePreviewResult& result) {
        m_preview.setResult(result);
        placeSpinner();
        update();
    }
    void setLoading(bool loading) {
        m_preview.setLoading(loading);
        placeSpinner();
        update();
    }
    void setMissing() {
        m_preview.isMissingFile = true;
        m_preview.isLoading = false;
        placeSpinner();
        update();
    }
    void setPreviewHeight(double height) {
        m_previewHeight = height;
        placeSpinner();
    }
    QRectF previewRect() const { return {padding, padding + headerHeight + 8, width() - 2 * padding, m_previewHeight}; }
    QRectF nameRect() const { return {padding, previewRect().bottom() + 8, width() - 2 * padding, 16}; }
    QRectF folderRect() const { return {padding, previewRect().bottom() + 26, width() - 2 * padding, 15}; }
    // The keep toggle's rectangle in the header row.
    QRectF toggleRect() const { return {padding, padding, 76, headerHeight}; }

protected:
    void enterEvent(QEnterEvent*) override {
        m_hovered = true;
        m_quickLook->show();
        m_quickLook->raise();
        update();
    }
    void leaveEvent(QEvent*) override {
        m_hovered = false;
        m_quickLook->hide();
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        // A double click on the preview opens Quick Look and focuses the copy.
        if (event->button() != Qt::LeftButton || !previewRect().contains(event->position())) return;
        if (m_tile.onFocus) m_tile.onFocus();
        if (m_tile.onQuickLook) m_tile.onQuickLook();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
        if (toggleRect().contains(event->position()) && m_tile.onToggle && (!m_tile.isKept || m_tile.canToggleOff))
            m_tile.onToggle();
        else if (m_tile.onFocus)
            m_tile.onFocus();
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void resizeEvent(QResizeEvent*) override { placeSpinner(); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QPointF at = help->pos();
            const QString tip = nameRect().contains(at) ? m_tile.shownName : folderRect().contains(at) ? m_tile.folderTooltip : QString();
            if (tip.isEmpty()) QToolTip::hideText();
            else QToolTip::showText(help->globalPos(), tip, this);
            return true;
        }
        return QWidget::event(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (!m_tile.fillMenu) return;
        QMenu menu(this);
        m_tile.fillMenu(menu);
        menu.exec(event->globalPos());
    }

    void paintEvent(QPaintEvent*) override {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = rounded(bounds, 12);
        QColor border;
        double borderWidth = 1;
        if (m_tile.isKept) {
            border = color(DuplicatePalette::keepAccent(), m_tile.isFocused ? 0.6 : m_hovered ? 0.45 : 0.35);
        } else {
            border = color(SystemColors::primary(), m_tile.isFocused ? 0.34 : m_hovered ? 0.16 : 0.08);
            borderWidth = m_tile.isFocused ? 1 : 0.5;
        }
        fillAndStroke(painter, shape, color(Tokens::finderCardBackground(), m_hovered ? 0.74 : 0.56), border, borderWidth);

        // Header: the keep toggle and the badge.
        const QRectF toggle = toggleRect();
        const TokenColor toggleColour = m_tile.isKept ? DuplicatePalette::keepAccent()
                                        : m_hovered   ? SystemColors::red().withAlpha(0.9)
                                                      : SystemColors::secondary();
        symbol(painter, m_tile.isKept ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("trash"),
               QRectF(toggle.left(), toggle.top(), 16, toggle.height()), 13, color(toggleColour));
        text(painter, toggle.adjusted(20, 0, 0, 0), localized(m_tile.isKept ? QStringLiteral("Keep") : QStringLiteral("Trash")),
             AppTypography::system(12, QFont::DemiBold), color(toggleColour));
        std::optional<QString> badge;
        TokenColor badgeColour = DuplicatePalette::keepAccent();
        if (m_tile.isSharperWarning) {
            badge = localized(QStringLiteral("Sharper"));
            badgeColour = DuplicatePalette::similarAccent();
        } else if (m_tile.isRecommended) {
            badge = localized(QStringLiteral("Best"));
        }
        if (badge) {
            const QFont font = AppTypography::system(10, QFont::DemiBold);
            const double w = textWidth(*badge, font) + 14;
            const QRectF box(width() - padding - w, padding + 2, w, 18);
            painter.fillPath(capsule(box), color(badgeColour, 0.15));
            text(painter, box, *badge, font, color(badgeColour), Qt::AlignCenter);
        }

        // Preview.
        const QRectF preview = previewRect();
        DuplicateCardPreview::paint(painter, preview, m_preview);

        // Name, folder, size and picture size.
        double y = preview.bottom() + 8;
        const double left = padding;
        const double lineWidth = width() - 2 * padding;
        const DuplicateContactSheet::Line name = DuplicateContactSheet::nameLine(m_tile.shownName, m_tile.isKept, nameRect().width());
        text(painter, nameRect(), name.shown, name.font, color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter,
             Qt::ElideMiddle);
        y += 18;
        const DuplicateContactSheet::Line folder = DuplicateContactSheet::folderLine(m_tile.folderLabel, folderRect().width());
        text(painter, folderRect(), folder.shown, folder.font, color(SystemColors::secondary()),
             Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
        y += 17;
        const QFont info = AppTypography::system(11, QFont::Medium, AppTypography::Design::standard, true);
        const QString size = m_tile.item.formattedSize();
        text(painter, QRectF(left, y, lineWidth, 15), size, info, color(SystemColors::secondary()));
        if (m_tile.dimensions) {
            const double x = left + textWidth(size, info) + 4;
            text(painter, QRectF(x, y, 10, 15), QStringLiteral("·"), info, color(Tokens::tokenTextSection()));
            text(painter, QRectF(x + 10, y, lineWidth - (x + 10 - left), 15), *m_tile.dimensions,
                 AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true),
                 color(m_tile.isSharperWarning ? DuplicatePalette::similarAccent() : Tokens::tokenTextSection()));
        }
    }

private:
    void placeSpinner() {
        const QRectF preview = previewRect();
        m_quickLook->move(int(preview.right() - 8 - m_quickLook->width()), int(preview.top() + 8));
        const DuplicateCardPreview::Look look = DuplicateCardPreview::look(m_preview, previewRect());
        m_spinner->setVisible(look.shown == DuplicateCardPreview::Shown::spinner);
        m_spinner->move(look.frame.center().toPoint() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
    }

    DuplicateContactSheet::Tile m_tile;
    DuplicateCardPreviewState m_preview;
    ActivitySpinner* m_spinner = nullptr;
    DuplicateQuickLookHoverButton* m_quickLook = nullptr;
    double m_previewHeight = 108;
    bool m_hovered = false;
};

DuplicateContactSheet::DuplicateContactSheet(std::vector<Tile> tiles, bool isVisual, QWidget* parent)
    : QWidget(parent), m_contents(std::move(tiles)), m_tiles(m_contents.size(), nullptr), m_isVisual(isVisual) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

DuplicateContactTile* DuplicateContactSheet::made(std::int64_t itemID) const {
    for (std::size_t i = 0; i < m_contents.size(); ++i)
        if (m_contents[i].item.id == itemID) return m_tiles[i];
    return nullptr;
}

void DuplicateContactSheet::setPreview(std::int64_t itemID, const DuplicatePreviewResult& result) {
    if (DuplicateContactTile* tile = made(itemID)) tile->setPreview(result);
}

void DuplicateContactSheet::setLoading(std::int64_t itemID, bool loading) {
    if (DuplicateContactTile* tile = made(itemID)) tile->setLoading(loading);
}

void DuplicateContactSheet::setMissing(std::int64_t itemID) {
    if (DuplicateContactTile* tile = made(itemID)) tile->setMissing();
}

const DuplicateCardPreviewState& DuplicateContactSheet::previewState(int index) const {
    static const DuplicateCardPreviewState notMade;
    const DuplicateContactTile* tile = m_tiles.at(std::size_t(index));
    return tile ? tile->previewState() : notMade;
}

QWidget* DuplicateContactSheet::tile(int index) const { return m_tiles.at(std::size_t(index)); }

QWidget* DuplicateContactSheet::quickLookButton(int index) const {
    const DuplicateContactTile* tile = m_tiles.at(std::size_t(index));
    return tile ? tile->quickLookButton() : nullptr;
}

const DuplicateContactSheet::Tile& DuplicateContactSheet::tileContent(int index) const {
    return m_contents.at(std::size_t(index));
}

int DuplicateContactSheet::madeTileCount() const {
    return int(std::count_if(m_tiles.begin(), m_tiles.end(), [](const DuplicateContactTile* tile) { return tile; }));
}

int DuplicateContactSheet::heightForWidth(int width) const {
    const Layout grid = layout(width, int(m_contents.size()), m_isVisual);
    const int rows = (int(m_contents.size()) + grid.columns - 1) / grid.columns;
    const double tileHeight = 2 * padding + headerHeight + 8 + grid.previewHeight + 8 + textBlock;
    return int(std::ceil(32 + rows * tileHeight + std::max(0, rows - 1) * spacing));
}

void DuplicateContactSheet::resizeEvent(QResizeEvent*) { place(); }

void DuplicateContactSheet::showEvent(QShowEvent*) {
    // Inside a scroll area the tiles are made as they come into view.
    if (m_scroll) return;
    for (QWidget* up = parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            m_scroll = scroll;
            connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { place(); });
            break;
        }
    place();
}

// The part of the sheet in view: the scroll area's viewport, or all of it
// outside one. A row's worth more on each side is made ahead.
QRect DuplicateContactSheet::wantedArea(double ahead) const {
    if (!m_scroll || !m_scroll->viewport()) return rect();
    const QRect view(mapFrom(m_scroll->viewport(), QPoint(0, 0)), m_scroll->viewport()->size());
    return view.adjusted(0, -int(ahead), 0, int(ahead));
}

void DuplicateContactSheet::place() {
    const Layout grid = layout(width(), int(m_contents.size()), m_isVisual);
    const double tileHeight = 2 * padding + headerHeight + 8 + grid.previewHeight + 8 + textBlock;
    const QRect wanted = wantedArea(tileHeight);
    for (std::size_t i = 0; i < m_contents.size(); ++i) {
        const int row = int(i) / grid.columns;
        const int column = int(i) % grid.columns;
        const QRect place(int(std::round(grid.inset + column * (grid.tileWidth + spacing))),
                          int(std::round(16 + row * (tileHeight + spacing))), int(std::floor(grid.tileWidth)),
                          int(std::ceil(tileHeight)));
        if (!m_tiles[i]) {
            if (!isVisible() || !place.intersects(wanted)) continue;
            auto* made = new DuplicateContactTile(m_contents[i], m_isVisual);
            made->setParent(this);
            m_tiles[i] = made;
            made->setPreviewHeight(grid.previewHeight);
            made->setGeometry(place);
            made->show();
            if (m_onTileMade) m_onTileMade(m_contents[i].item.id);
            continue;
        }
        m_tiles[i]->setPreviewHeight(grid.previewHeight);
        m_tiles[i]->setGeometry(place);
    }
}
