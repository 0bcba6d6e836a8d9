// MenuBarClipboardRow: one painted, clickable row.
#include "companion/MenuBarClipboardRow.h"

#include "components/ComponentPainter.h"
#include "components/StringTable.h"

#include <QFontMetricsF>
#include <cmath>

namespace {

constexpr double clipHorizontalPadding = 8;
constexpr double clipVerticalPadding = 5;
constexpr double clipSpacing = 7;
constexpr double iconFrame = 14;
constexpr double copyGlyph = 9;

QFont clipTitleFont() { return AppTypography::system(11); }
QFont clipBadgeFont() { return AppTypography::system(9, QFont::DemiBold); }

double clipLineHeight() { return QFontMetricsF(clipTitleFont()).height(); }

} // namespace

MenuBarClipboardRow::MenuBarClipboardRow(ClipboardHistoryItem item, std::function<void()> onRestore, QWidget* parent)
    : QAbstractButton(parent), m_item(std::move(item)), m_onRestore(std::move(onRestore)), m_title(m_item.previewTitle()) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(2 * clipVerticalPadding + clipLineHeight())));
    setToolTip(StringTable::localized(QStringLiteral("Click to restore to clipboard")));
    setAccessibleName(m_title);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onRestore) m_onRestore();
    });
}

void MenuBarClipboardRow::setShownTitle(const QString& title) {
    if (title == m_title) return;
    m_title = title;
    setAccessibleName(title);
    update();
}

QSize MenuBarClipboardRow::sizeHint() const {
    return {300, int(std::ceil(2 * clipVerticalPadding + clipLineHeight()))};
}

QSize MenuBarClipboardRow::minimumSizeHint() const {
    return {80, sizeHint().height()};
}

void MenuBarClipboardRow::enterEvent(QEnterEvent* event) {
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void MenuBarClipboardRow::leaveEvent(QEvent* event) {
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void MenuBarClipboardRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::rounded(bounds, 6),
                                    ComponentPainter::color(SystemColors::controlBackground(), m_hovered ? 0.7 : 0.2),
                                    m_hovered ? ComponentPainter::color(SystemColors::accent(), 0.3)
                                              : ComponentPainter::color(SystemColors::primary(), 0.06));

    const QRectF line = QRectF(rect()).adjusted(clipHorizontalPadding, clipVerticalPadding, -clipHorizontalPadding, -clipVerticalPadding);
    ComponentPainter::symbol(painter, m_item.iconName(), QRectF(line.left(), line.top(), iconFrame, line.height()), 11,
                             ComponentPainter::color(SystemColors::accent()));

    // From the right: the copy glyph keeps its place while hidden, so the
    // row's parts never move when the pointer comes and goes.
    double right = line.right() - copyGlyph;
    if (m_hovered)
        ComponentPainter::symbol(painter, QStringLiteral("doc.on.doc"), QRectF(right, line.top(), copyGlyph, line.height()),
                                 copyGlyph, ComponentPainter::color(SystemColors::secondary()));
    const QString badge = m_item.kindBadge();
    const double badgeWidth = ComponentPainter::textWidth(badge, clipBadgeFont()) + 2 * 4;
    const double badgeHeight = QFontMetricsF(clipBadgeFont()).height() + 2 * 1;
    right -= clipSpacing + badgeWidth;
    const QRectF badgeRect(right, line.center().y() - badgeHeight / 2, badgeWidth, badgeHeight);
    painter.fillPath(ComponentPainter::capsule(badgeRect), ComponentPainter::color(SystemColors::primary(), 0.06));
    ComponentPainter::text(painter, badgeRect, badge, clipBadgeFont(), ComponentPainter::color(SystemColors::primary()),
                           Qt::AlignCenter);

    const double titleLeft = line.left() + iconFrame + clipSpacing;
    const QRectF titleRect(titleLeft, line.top(), std::max(0.0, right - clipSpacing - titleLeft), line.height());
    ComponentPainter::text(painter, titleRect, m_title, clipTitleFont(), ComponentPainter::color(SystemColors::primary()));
}
