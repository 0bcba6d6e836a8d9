// SidebarResizeDivider: see SidebarResizeDivider.h.
#include "components/SidebarResizeDivider.h"

#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"

#include "Platform/UserDefaults.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

// Turns a horizontal drag into a pane width within bounds and stores it through a pair of get and
// set functions. A press only records where the pointer is; the first move of at least a point
// starts the drag, and further moves update a live width that stands in for the bound one. Release
// and hiding both end in finishDrag, which writes the live width back and clears it.
SidebarResizeDivider::Binding SidebarResizeDivider::storedWidth(UserDefaults& defaults, const QString& key,
                                                                double fallback)
{
    // The settings object is held by reference and must outlive the binding; the key and the
    // fallback are copied.
    return {[&defaults, key, fallback] { return readStoredWidth(defaults, key, fallback); },
            [&defaults, key](double value) { defaults.setDouble(key, value); }};
}

double SidebarResizeDivider::readStoredWidth(const UserDefaults& defaults, const QString& key, double fallback)
{
    const std::optional<nlohmann::json> value = defaults.value(key);
    if (!value || !value->is_number()) return fallback;
    const double width = value->get<double>();
    // A width that is not finite would spoil the drag arithmetic, so it counts as missing. The
    // minimum and maximum are not applied here, only during a drag.
    return std::isfinite(width) ? width : fallback;
}

SidebarResizeDivider::SidebarResizeDivider(Binding width, double minWidth, double maxWidth, bool invert,
                                           QWidget* parent)
    : QWidget(parent), m_width(std::move(width)), m_minWidth(minWidth), m_maxWidth(maxWidth), m_invert(invert)
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::SplitHCursor);
    setFixedWidth(stripWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

double SidebarResizeDivider::currentWidth() const { return m_liveWidth ? *m_liveWidth : m_width.get(); }

QColor SidebarResizeDivider::lineColor() const
{
    if (m_isDragging) return ComponentPainter::color(SystemColors::accent());
    if (m_isHovered) return ComponentPainter::color(SystemColors::primary(), 0.2);
    return ComponentPainter::color(Tokens::toolbarDivider());
}

void SidebarResizeDivider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF((width() - lineWidth) / 2, 0, lineWidth, height()), lineColor());
}

void SidebarResizeDivider::enterEvent(QEnterEvent*)
{
    m_isHovered = true;
    update();
}

void SidebarResizeDivider::leaveEvent(QEvent*)
{
    m_isHovered = false;
    update();
}

void SidebarResizeDivider::hideEvent(QHideEvent*)
{
    // A hidden divider gets no release: the width reached is kept and its
    // next showing starts afresh.
    m_pressed = false;
    m_isHovered = false;
    finishDrag();
}

void SidebarResizeDivider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressed = true;
    // Global coordinates, because the strip itself moves with the pane's edge during a drag and
    // local ones would shift along with it.
    m_pressGlobal = event->globalPosition();
    event->accept();
}

void SidebarResizeDivider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed) return QWidget::mouseMoveEvent(event);
    const QPointF translation = event->globalPosition() - m_pressGlobal;
    // A drag begins once the pointer has moved a point from the press.
    if (!m_isDragging) {
        if (std::hypot(translation.x(), translation.y()) < 1) return;
        // Each move adds the whole distance from the press to this one starting width, so rounding
        // does not build up from event to event.
        m_startWidth = m_width.get();
        setDragging(true);
    }
    const double dx = m_invert ? -translation.x() : translation.x();
    // From 230, a move of 14.6 to the right gives 244.6, stored as 245; with invert the same move
    // gives 215. std::clamp needs the minimum to be no greater than the maximum.
    const double wanted = std::round(std::clamp(m_startWidth + dx, m_minWidth, m_maxWidth));
    if (wanted != currentWidth()) {
        m_liveWidth = wanted;
        Q_EMIT widthChanged(wanted);
    }
    event->accept();
}

void SidebarResizeDivider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    finishDrag();
    event->accept();
}

void SidebarResizeDivider::finishDrag()
{
    // Empties the live width before the signal, so currentWidth reports what the binding now
    // holds. A click that never became a drag has no live width and writes nothing; a drag back to
    // the bound width skips the write as well.
    if (const std::optional<double> reached = std::exchange(m_liveWidth, std::nullopt)) {
        if (*reached != m_width.get()) m_width.set(*reached);
        Q_EMIT widthChanged(currentWidth());
    }
    // Comes after the write, so a listener told that the drag ended can already read the stored
    // width.
    setDragging(false);
}

void SidebarResizeDivider::setDragging(bool dragging)
{
    if (m_isDragging == dragging) return;
    m_isDragging = dragging;
    update();
    Q_EMIT draggingChanged(dragging);
}
