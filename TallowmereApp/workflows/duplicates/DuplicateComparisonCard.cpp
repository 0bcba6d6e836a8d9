// A comparison card of the duplicate cleaner.
#include "workflows/duplicates/DuplicateComparisonCard.h"

#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "workflows/duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/kit/WorkflowRowActionButton.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

using ComponentPainter::color;
using StringTable::localized;

DuplicateComparisonCard::DuplicateComparisonCard(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {
    setMinimumSize(200, 240);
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
    if (!m_content.isKept && m_content.onKeep) {
        m_keep = new WorkflowRowActionButton({localized(QStringLiteral("Keep This Copy")), QStringLiteral("checkmark"),
                                              localized(QStringLiteral("Keep only this copy")), m_content.onKeep},
                                             this);
    }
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

void DuplicateComparisonCard::setPreviewHeight(std::optional<double> height) {
    m_previewHeight = height;
    placeSpinner();
    update();
}

QRectF DuplicateComparisonCard::previewRect() const {
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double top = bounds.top() + 12 + 20 + 10;  // under the role badge
    return {bounds.left() + 12, top, bounds.width() - 24,
            m_previewHeight ? *m_previewHeight : std::max(60.0, bounds.height() - 190)};
}

QRectF DuplicateComparisonCard::nameRect() const {
    return {15, previewRect().bottom() + 10, width() - 30.0, 18};
}

QRectF DuplicateComparisonCard::folderRect() const {
    return {15, previewRect().bottom() + 30, width() - 30.0, 16};
}

void DuplicateComparisonCard::enterEvent(QEnterEvent*) {
    m_hovered = true;
    m_quickLook->show();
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
    m_content.fillMenu(menu);
    menu.exec(event->globalPos());
}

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
        const QString tip = nameRect().contains(help->pos())     ? m_content.shownName
                            : folderRect().contains(help->pos()) ? m_content.folderTooltip
                                                                 : QString();
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

DuplicateComparisonCard::TwoUp DuplicateComparisonCard::twoUp(double width, double height, bool isVisual) {
    TwoUp out;
    out.sideMargin = width < 500 ? 14 : 20;
    out.gap = width < 500 ? 10 : 16;
    const double content = std::min(900.0, width - 2 * out.sideMargin);
    out.cardWidth = std::max((content - out.gap) / 2, 160.0);
    out.compact = out.cardWidth < 235;
    out.previewHeight = isVisual ? std::clamp(height - (width < 520 ? 310 : 284), 150.0, 360.0) : 112;
    return out;
}

void DuplicateComparisonCard::setMissing(bool missing) {
    if (missing == m_preview.isMissingFile) return;
    m_preview.isMissingFile = missing;
    if (missing) m_preview.isLoading = false;
    placeSpinner();
    update();
}

void DuplicateComparisonCard::resizeEvent(QResizeEvent*) {
    placeSpinner();
    if (m_keep) m_keep->move((width() - m_keep->width()) / 2, height() - m_keep->height() - 14);
}

void DuplicateComparisonCard::mousePressEvent(QMouseEvent*) {
    if (m_content.onFocus) m_content.onFocus();
}

void DuplicateComparisonCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(1, 1, -1, -1);
    // Surface and border by focus and hover; the border lies inside the shape.
    const bool kept = m_content.isKept;
    const bool focused = m_content.isFocused;
    const double background = m_hovered ? 0.72 : 0.56;
    const double borderWidth = kept || focused ? 1.0 : 0.5;
    const QColor border = kept ? color(DuplicatePalette::keepAccent(), focused ? 0.6 : m_hovered ? 0.45 : 0.35)
                               : color(SystemColors::primary(), focused ? 0.3 : m_hovered ? 0.16 : 0.08);
    ComponentPainter::fillAndStroke(painter,
                                    ComponentPainter::rounded(QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2,
                                                                                      -borderWidth / 2, -borderWidth / 2),
                                                              12),
                                    color(Tokens::finderCardBackground(), background), border, borderWidth);
    // The role badge: symbol and text on a capsule.
    const QString badge = localized(kept ? QStringLiteral("Keeping") : QStringLiteral("Will Trash"));
    const QFont badgeFont = AppTypography::system(11, kept ? QFont::DemiBold : QFont::Medium);
    const QColor badgeColour = kept ? color(DuplicatePalette::keepAccent()) : color(SystemColors::secondary());
    const double badgeWidth = 8 + 12 + 4 + ComponentPainter::textWidth(badge, badgeFont) + 8;
    const QRectF badgeRect(bounds.left() + 12, bounds.top() + 12, badgeWidth, 20);
    painter.fillPath(ComponentPainter::capsule(badgeRect),
                     kept ? color(DuplicatePalette::keepAccent(), 0.14) : color(SystemColors::primary(), 0.06));
    ComponentPainter::symbol(painter, kept ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("trash"),
                             QRectF(badgeRect.left() + 8, badgeRect.top(), 12, badgeRect.height()), 11, badgeColour);
    ComponentPainter::text(painter, QRectF(badgeRect.left() + 24, badgeRect.top(), badgeRect.width() - 32, badgeRect.height()),
                           badge, badgeFont, badgeColour, Qt::AlignLeft | Qt::AlignVCenter);
    // The preview area.
    const QRectF preview = previewRect();
    DuplicateCardPreview::paint(painter, preview, m_preview);
    // Facts.
    double y = preview.bottom() + 10;
    const double left = bounds.left() + 14;
    const double textWidth = bounds.width() - 28;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 18), m_content.shownName,
                           AppTypography::system(13, QFont::DemiBold), color(SystemColors::primary()),
                           Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    y += 20;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), m_content.folderLabel, AppTypography::system(11),
                           color(SystemColors::secondary()), Qt::AlignLeft | Qt::AlignVCenter, Qt::ElideMiddle);
    y += 18;
    QStringList facts{m_content.item.formattedSize(), Formatters::abbreviatedDate(m_content.item.modified)};
    if (m_content.dimensions) facts << *m_content.dimensions;
    ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), facts.join(QStringLiteral(" · ")),
                           AppTypography::metadata(), color(SystemColors::secondary()));
    y += 18;
    if (m_content.tag)
        ComponentPainter::text(painter, QRectF(left, y, textWidth, 16), *m_content.tag,
                               AppTypography::system(11, QFont::Medium), color(SystemColors::accent()));
}
