// The quick action button's look and its choice of label.
#include "studio/views/inspector/InspectorActionButton.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// Paints a button with an icon and the first of several labels that fits its width, centred as one
// group. contentWidth is the shared measure: the size hint, the choice of label and the painting
// all use it, so they agree on what fits. The labels are expected in order from longest to
// shortest. Hover is kept in m_hovered by the enter and leave events, while the pressed state
// comes from QAbstractButton.
constexpr double horizontalMargin = 8;
}

InspectorActionButton::InspectorActionButton(const QString& symbol, const QStringList& labels, bool isProminent, Size size,
                                             QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_labels(labels), m_prominent(isProminent), m_size(size)
{
    setAttribute(Qt::WA_Hover);
    // Tab focus only: a click works the button without taking the keyboard focus from another
    // widget.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(height_());
    // The first label stays the accessible name even when a shorter one is painted. An empty list
    // gives an empty name.
    setAccessibleName(labels.value(0));
}

void InspectorActionButton::setSymbol(const QString& symbol)
{
    m_symbol = symbol;
    update();
}

void InspectorActionButton::setLabels(const QStringList& labels)
{
    m_labels = labels;
    setAccessibleName(labels.value(0));
    // The size hint is measured from the first label, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QFont InspectorActionButton::labelFont() const
{
    return m_size == Size::regular ? AppTypography::system(12, QFont::Medium) : AppTypography::system(11.5, QFont::Medium);
}

double InspectorActionButton::iconSide() const { return m_size == Size::regular ? 13 : 12; }

double InspectorActionButton::contentWidth(const QString& label) const
{
    double width = iconSide();
    // The gap counts only together with a text, so an empty label measures exactly as wide as the
    // icon.
    if (!label.isEmpty()) width += spacing() + ComponentPainter::textWidth(label, labelFont());
    return width;
}

QString InspectorActionButton::shownLabel(int width) const
{
    // The first fit wins, so a short label placed early would hide the longer ones after it. With
    // a gap of 5 and a text 60 wide, the regular size needs 13 + 5 + 60 + 16 = 94; at 93 the next
    // label is tried.
    for (const QString& label : m_labels)
        if (contentWidth(label) + 2 * horizontalMargin <= width) return label;
    // Nothing fits, so the last label is returned although it is too wide, and paintEvent limits
    // its room.
    return m_labels.isEmpty() ? QString() : m_labels.last();
}

QSize InspectorActionButton::sizeHint() const
{
    const QString longest = m_labels.value(0);
    // Rounded up, since a hint cut down to whole points could be too narrow for the very label it
    // was measured from.
    return QSize(int(std::ceil(contentWidth(longest) + 2 * horizontalMargin)), height_());
}

QSize InspectorActionButton::minimumSizeHint() const
{
    // Room for the icon and margins alone, 29 regular or 28 small, lets a layout squeeze the
    // button below its first label so that the shorter ones come into use.
    return QSize(int(std::ceil(iconSide() + 2 * horizontalMargin)), height_());
}

void InspectorActionButton::paintEvent(QPaintEvent*)
{
    using namespace ComponentPainter;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is centred on this rectangle's edge; the half-point inset keeps it from being
    // cut off at the widget's border.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = m_size == Size::regular ? 6 : 5;
    const bool down = isDown();
    QColor ink;
    if (m_prominent) {
        QColor fill = color(SystemColors::accent(), down ? 0.8 : (m_hovered ? 0.9 : 1.0));
        fillAndStroke(painter, rounded(bounds, radius), fill, QColor(Qt::transparent), 0);
        ink = Qt::white;
    } else {
        fillAndStroke(painter, rounded(bounds, radius), color(SystemColors::primary(), down ? 0.12 : (m_hovered ? 0.08 : 0.05)),
                      color(SystemColors::primary(), 0.14), 0.5);
        ink = color(SystemColors::primary(), 0.85);
    }
    // Set after the background is drawn, so it dims only the icon and the label.
    if (!isEnabled()) painter.setOpacity(0.4);
    const QString label = shownLabel();
    // The label's text is cut at its tail only when even the last
    // alternative does not fit.
    const double available = bounds.width() - 2 * horizontalMargin;
    const double wanted = contentWidth(label);
    // The cap keeps the group inside the margins. With bounds 99 wide, 83 are available: a content
    // of 61 starts 19 from the left edge, one of 120 starts at the margin of 8.
    const double used = std::min(wanted, available);
    double x = bounds.left() + (bounds.width() - used) / 2;
    const double side = iconSide();
    ComponentPainter::symbol(painter, m_symbol, QRectF(x, bounds.top(), side, bounds.height()), side, ink);
    if (!label.isEmpty()) {
        x += side + spacing();
        // The text may run up to the right margin. On a very narrow button the icon has used up
        // that room, and the width stops at 0 instead of going negative.
        ComponentPainter::text(painter, QRectF(x, bounds.top(), std::max(0.0, bounds.left() + horizontalMargin + available - x), bounds.height()),
             label, labelFont(), ink);
    }
}

void InspectorActionButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void InspectorActionButton::leaveEvent(QEvent* event)
{
    // Without this reset and repaint the hover tint would stay after the pointer has left.
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
