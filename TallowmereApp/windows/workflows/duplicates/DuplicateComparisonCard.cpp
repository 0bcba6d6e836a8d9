// A comparison card of the duplicate cleaner.
#include "workflows/duplicates/DuplicateComparisonCard.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/kit/WorkflowRowActionButton.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

using ComponentPainter::color;
using StringTable::localized;

// Draws one of the two copies in a duplicate comparison as a card with a role badge, preview,
// name, folder and facts, and passes clicks to handlers in its content. The content is taken once
// at construction; after that, only the preview state, the preview height and the hover flag
// change. Each setter that affects the preview also runs placeSpinner, because the spinner and
// Quick Look button are child widgets and do not follow the painted layout by themselves.
// Painting, hit tests and tooltips share the same rect methods, so a change to one rect moves the
// drawing and its mouse area together.
DuplicateComparisonCard::DuplicateComparisonCard(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {
    setMinimumWidth(160);
    // The fallback to the item's own name has to come first, since the accessible name and the
    // Quick Look button below both take shownName.
    if (m_content.shownName.isEmpty()) m_content.shownName = m_content.item.name();
    setAccessibleName(m_content.shownName);
    m_preview.path = m_content.item.path;
    m_preview.isVisualGroup = m_content.isVisualGroup;
    m_preview.blurPreview = m_content.blurPreview;
    m_preview.dimmedOpacity = m_content.isKept ? 1.0 : 0.88;
    m_spinner = new ActivitySpinner(ActivitySpinner::Size::small, this);
    m_spinner->hide();
    m_quickLook = new DuplicateQuickLookHoverButton(m_content.shownName, m_content.onQuickLook, this);
    m_quickLook->hide();
    // The button exists only on the copy that is not kept, and only with a handler to call. m_keep
    // is otherwise left unset, so layout and painting test it before use.
    if (!m_content.isKept && m_content.onKeep) {
        m_keep = new WorkflowRowActionButton({localized(QStringLiteral("Keep Instead")), QString(),
                                              localized(QStringLiteral("Keep this copy safe instead and mark the other for Trash")),
                                              m_content.onKeep},
                                             this);
        m_keep->setObjectName(QStringLiteral("keepInsteadButton"));
    }
}

QSize DuplicateComparisonCard::sizeHint() const {
    // While no preview height is set, 150 stands in for it as the preferred size; the preview then
    // takes whatever height the card really gets.
    return {260, int(m_previewHeight.value_or(150) + chromeHeight)};
}

// Compact cards drop the date and the "(Sharper)" suffix to save width. The warning flag is still
// set, so the painter keeps showing the higher resolution by weight and colour. Without dimensions
// the flag is left alone.
DuplicateComparisonCard::Facts DuplicateComparisonCard::facts(const Content& content, bool compact) {
    Facts out;
    out.size = content.item.formattedSize();
    if (content.dimensions) {
        out.dimensionsWarn = content.hasHigherResolutionWarning;
        out.dimensions = out.dimensionsWarn && !compact ? *content.dimensions + localized(QStringLiteral(" (Sharper)"))
                                                        : *content.dimensions;
    }
    if (!compact) out.date = Formatters::abbreviatedDate(content.item.modified);
    return out;
}

// The tag shares the right side of the header with the keep button. They cannot collide: the tag
// needs a kept copy and the button one that is not kept.
std::optional<QString> DuplicateComparisonCard::shownTag() const {
    if (!m_content.isKept || isCompact()) return std::nullopt;
    return m_content.tag;
}

void DuplicateComparisonCard::setPreview(const DuplicatePreviewResult& result) {
    m_preview.setResult(result);
    placeSpinner();
    update();
}

void DuplicateComparisonCard::setLoading(bool loading) {
    m_preview.setLoading(loading);
    placeSpinner();
    update();
}

// Passing no value lifts the height limit and lets the preview stretch with the card. The new
// height must be stored before placeSpinner runs, because previewRect reads it.
void DuplicateComparisonCard::setPreviewHeight(std::optional<double> height) {
    m_previewHeight = height;
    // The card is as tall as its content; the row aligns the pair at the top.
    setMaximumHeight(height ? int(std::ceil(*height + chromeHeight)) : QWIDGETSIZE_MAX);
    updateGeometry();
    placeSpinner();
    update();
}

// The card's column: header row (24), preview, name, folder and facts, 12 in
// from every side, 10 between the three parts and 4 between the lines.
QRectF DuplicateComparisonCard::previewRect() const {
    // With a preview height of 150 the preview spans 46 to 196, the name 206 to 223, the folder
    // 227 to 242 and the facts 246 to 262. The bottom inset brings the card to 274, so everything
    // but the preview takes 124. chromeHeight has to agree with this sum when a row or gap
    // changes.
    const double top = 12 + 24 + 10;
    // Without a set height the preview fills what the other rows leave, but at least 60, so a very
    // short card never gives a negative height.
    return {12, top, width() - 24.0, m_previewHeight ? *m_previewHeight : std::max(60.0, height() - chromeHeight)};
}

QRectF DuplicateComparisonCard::nameRect() const {
    return {12, previewRect().bottom() + 10, width() - 24.0, 17};
}

QRectF DuplicateComparisonCard::folderRect() const {
    return {12, nameRect().bottom() + 4, width() - 24.0, 15};
}

QRectF DuplicateComparisonCard::factsRect() const {
    return {12, folderRect().bottom() + 4, width() - 24.0, 16};
}

void DuplicateComparisonCard::enterEvent(QEnterEvent*) {
    m_hovered = true;
    m_quickLook->show();
    // Raised so that the button lies above sibling widgets such as the spinner. Moving the pointer
    // onto it does not end the hover, as Qt sends no leave event to a parent when a child is
    // entered.
    m_quickLook->raise();
    update();
}

void DuplicateComparisonCard::leaveEvent(QEvent*) {
    m_hovered = false;
    m_quickLook->hide();
    update();
}

void DuplicateComparisonCard::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click on the preview opens Quick Look; anywhere it focuses.
    if (m_content.onFocus) m_content.onFocus();
    if (previewRect().contains(event->position()) && m_content.onQuickLook) m_content.onQuickLook();
}

void DuplicateComparisonCard::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_content.fillMenu) return;
    QMenu menu(this);
    // The menu is filled anew for each request, and exec blocks until it closes.
    m_content.fillMenu(menu);
    menu.exec(event->globalPos());
}

// Despite the name this also pins the Quick Look button 8 in from the preview's top right corner.
// It must run after every change to the size, preview height or preview state. The spinner's
// visibility comes from the same look calculation that gives its frame.
void DuplicateComparisonCard::placeSpinner() {
    const QRectF preview = previewRect();
    m_quickLook->move(int(preview.right() - 8 - m_quickLook->width()), int(preview.top() + 8));
    const DuplicateCardPreview::Look look = DuplicateCardPreview::look(m_preview, previewRect());
    m_spinner->setVisible(look.shown == DuplicateCardPreview::Shown::spinner);
    m_spinner->move(look.frame.center().toPoint() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
}

bool DuplicateComparisonCard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Both lines are elided in the middle when painted, so the tooltip is where the full name
        // can be read. The 4 point gap between them and the rest of the card give an empty tip,
        // which hides one still showing.
        const QString tip = nameRect().contains(help->pos())     ? m_content.shownName
                            : folderRect().contains(help->pos()) ? m_content.folderTooltip
                                                                 : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    // Everything else must reach the base class, which dispatches to the paint, mouse and resize
    // handlers here.
    return QWidget::event(event);
}

// Width 600 gives margins of 20, a gap of 16 and cards of (560 - 16) / 2 = 272. Width 480 gives
// margins of 14, a gap of 10 and cards of (452 - 10) / 2 = 221, which is compact. The limits are
// separate: from 500 up to just below 526 the margins are wide but the cards still compact.
DuplicateComparisonCard::TwoUp DuplicateComparisonCard::twoUp(double width, double height, bool isVisual) {
    TwoUp out;
    out.sideMargin = width < 500 ? 14 : 20;
    out.gap = width < 500 ? 10 : 16;
    // The pair stops growing at 900 in total, so a card is at most (900 - 16) / 2 = 442 wide.
    const double content = std::min(900.0, width - 2 * out.sideMargin);
    out.cardWidth = std::max((content - out.gap) / 2, 160.0);
    out.compact = out.cardWidth < 235;
    // For visual groups at width 600, height 500 gives 500 - 284 = 216. Heights up to 434 stay at
    // 150 and heights from 644 at 360. Other groups use a fixed 112 whatever the window height.
    out.previewHeight = isVisual ? std::clamp(height - (width < 520 ? 310 : 284), 150.0, 360.0) : 112;
    return out;
}

void DuplicateComparisonCard::setMissing(bool missing) {
    if (missing == m_preview.isMissingFile) return;
    m_preview.isMissingFile = missing;
    // A missing file has nothing left to load, so the loading state ends here too.
    if (missing) m_preview.isLoading = false;
    placeSpinner();
    update();
}

void DuplicateComparisonCard::resizeEvent(QResizeEvent*) {
    placeSpinner();
    // This is the only place the keep button is positioned: right aligned to the inset and centred
    // in the 24 high header row.
    if (m_keep) m_keep->move(width() - 12 - m_keep->width(), 12 + (24 - m_keep->height()) / 2);
    update();
}

void DuplicateComparisonCard::mousePressEvent(QMouseEvent*) {
    if (m_content.onFocus) m_content.onFocus();
}

void DuplicateComparisonCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Surface and border by focus and hover; the border lies inside the shape.
    const bool kept = m_content.isKept;
    const bool focused = m_content.isFocused;
    const double background = m_hovered ? 0.72 : 0.56;
    // The stroke is centred on its path, so the rect is inset by half this width; otherwise the
    // outer half would be clipped at the widget's edge.
    const double borderWidth = kept || focused ? 1.0 : 0.5;
    // Focus outranks hover, so a focused card's border does not change under the pointer; only its
    // background does.
    const QColor border = kept ? color(DuplicatePalette::keepAccent(), focused ? 0.6 : m_hovered ? 0.45 : 0.35)
                               : color(SystemColors::primary(), focused ? 0.3 : m_hovered ? 0.16 : 0.08);
    ComponentPainter::fillAndStroke(painter,
                                    ComponentPainter::rounded(QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2,
                                                                                      -borderWidth / 2, -borderWidth / 2),
                                                              12),
                                    color(Tokens::finderCardBackground(), background), border, borderWidth);
    // Header row: the role badge (symbol and text 4 apart on a capsule, 8 in
    // at the sides), then the kept copy's tag or the other copy's button.
    const QRectF header(12, 12, width() - 24.0, 24);
    const QString badge = localized(kept ? QStringLiteral("Keeping") : QStringLiteral("Will Trash"));
    const QFont badgeFont = AppTypography::system(11, kept ? QFont::DemiBold : QFont::Medium);
    const QColor badgeColour = kept ? color(DuplicatePalette::keepAccent()) : color(SystemColors::secondary());
    const double badgeHeight = QFontMetricsF(badgeFont).height() + 8;
    // A narrow card gives the button its width first: the badge's text is
    // cut, down to the symbol alone.
    const double room = header.width() - (m_keep ? m_keep->width() + 6 + 4 : 0);
    const double fullBadge = 8 + 12 + 4 + ComponentPainter::textWidth(badge, badgeFont) + 8;
    // A text width of 50 makes a full badge of 82. With room for 60 the badge is 60 wide and its
    // text is cut to 28. With room for 36 it is 36 wide and shows the symbol alone, since text
    // needs at least 48. It never shrinks below 28, the symbol and its side insets.
    const double badgeWidth = fullBadge <= room ? fullBadge : std::max(8 + 12 + 8.0, room);
    const bool badgeText = badgeWidth >= 8 + 12 + 4 + 16 + 8;
    const QRectF badgeRect(header.left(), header.center().y() - badgeHeight / 2, badgeWidth, badgeHeight);
    painter.fillPath(ComponentPainter::capsule(badgeRect),
                     kept ? color(DuplicatePalette::keepAccent(), 0.14) : color(SystemColors::primary(), 0.06));
    ComponentPainter::symbol(painter, kept ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("trash"),
                             QRectF(badgeRect.left() + 8, badgeRect.top(), 12, badgeRect.height()), 11, badgeColour);
    if (badgeText)
        ComponentPainter::text(painter, QRectF(badgeRect.left() + 24, badgeRect.top(), badgeRect.width() - 32, badgeRect.height()),
                               badge, badgeFont, badgeColour, Qt::AlignLeft | Qt::AlignVCenter);
    if (const std::optional<QString> tag = shownTag()) {
        const double left = badgeRect.right() + 6 + 4;
        ComponentPainter::text(painter, QRectF(left, header.top(), header.right() - left, header.height()), *tag,
                               AppTypography::system(11), color(Tokens::tokenTextSection()),
                               Qt::AlignRight | Qt::AlignVCenter);
    }
    // The preview area.
    DuplicateCardPreview::paint(painter, previewRect(), m_preview);
    // Details: name, folder label, facts row.
    ComponentPainter::text(painter, nameRect(), m_content.shownName, AppTypography::system(13, QFont::DemiBold),
                           color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    ComponentPainter::text(painter, folderRect(), m_content.folderLabel, AppTypography::system(12),
                           color(SystemColors::secondary()), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    const Facts shown = facts(m_content, isCompact());
    const QRectF row = factsRect();
    const QFont sizeFont = AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true);
    // The size is placed first and may take the whole row; the date and dimensions share what
    // remains.
    const double sizeWidth = std::min(row.width(), ComponentPainter::textWidth(shown.size, sizeFont) + 1);
    ComponentPainter::text(painter, QRectF(row.left(), row.top(), sizeWidth, row.height()), shown.size, sizeFont,
                           color(SystemColors::primary()), Qt::AlignLeft | Qt::AlignVCenter);
    double x = row.left() + sizeWidth + 4;
    double right = row.right();
    if (shown.date) {
        const QFont dateFont = AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true);
        // On a 260 wide card the row runs from 12 to 248. A size width of 50 puts x at 66, so a 70
        // wide date fits and starts at 178. The right limit then drops to 174 for the dimensions.
        const double dateWidth = ComponentPainter::textWidth(*shown.date, dateFont) + 1;
        // The date gives way to the size and picture size when room is short.
        if (x + 4 + dateWidth <= right) {
            ComponentPainter::text(painter, QRectF(right - dateWidth, row.top(), dateWidth, row.height()), *shown.date,
                                   dateFont, color(Tokens::tokenTextSection()), Qt::AlignRight | Qt::AlignVCenter);
            right -= dateWidth + 4;
        }
    }
    if (shown.dimensions && x < right) {
        const QFont dotFont = AppTypography::system(12);
        const QString dot = QStringLiteral("\u00B7");
        const double dotWidth = ComponentPainter::textWidth(dot, dotFont) + 1;
        ComponentPainter::text(painter, QRectF(x, row.top(), dotWidth, row.height()), dot, dotFont,
                               color(Tokens::tokenTextSection()), Qt::AlignLeft | Qt::AlignVCenter);
        x += dotWidth + 4;
        const QFont dimensionsFont = AppTypography::system(12, shown.dimensionsWarn ? QFont::DemiBold : QFont::Normal,
                                                           AppTypography::Design::standard, true);
        // Checked again because the dot and its gap have just used up room, and the remaining
        // width could be zero or negative.
        if (x < right)
            ComponentPainter::text(painter, QRectF(x, row.top(), right - x, row.height()), *shown.dimensions,
                                   dimensionsFont,
                                   shown.dimensionsWarn ? color(DuplicatePalette::similarAccent())
                                                        : color(SystemColors::secondary()),
                                   Qt::AlignLeft | Qt::AlignVCenter);
    }
}
