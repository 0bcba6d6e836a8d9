// SidebarCollapsibleSectionHeader: see SidebarCollapsibleSectionHeader.h.
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "studio/sidebar/SidebarSectionTitleButton.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

namespace {
constexpr int horizontalPadding = 10;
constexpr int topPadding = 4;
constexpr int bottomPadding = 2;
constexpr int headerSpacing = 2;
constexpr int minimumGap = 4;
} // namespace

SidebarCollapsibleSectionHeader::SidebarCollapsibleSectionHeader(const QString& title, Actions actions,
                                                                 QWidget* parent)
    : QWidget(parent), m_actions(std::move(actions)), m_title(new SidebarSectionTitleButton(title, this)),
      m_fade(new QVariantAnimation(this)), m_turn(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(topPadding + chevronSide + bottomPadding);
    connect(m_title, &QAbstractButton::clicked, this, &SidebarCollapsibleSectionHeader::toggleRequested);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyControlsOpacity(value.toDouble()); });
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_chevronAngle = value.toDouble();
        update(chevronRect());
    });
    placeChildren();
}

void SidebarCollapsibleSectionHeader::setTrailing(QWidget* trailing)
{
    if (m_trailing) m_trailing->deleteLater();
    m_trailing = trailing;
    m_trailingEffect = nullptr;
    if (m_trailing) {
        m_trailing->setParent(this);
        m_trailingEffect = new QGraphicsOpacityEffect(m_trailing);
        m_trailing->setGraphicsEffect(m_trailingEffect);
        m_trailing->show();
    }
    applyControlsOpacity(m_controlsOpacity);
    placeChildren();
}

void SidebarCollapsibleSectionHeader::setExpanded(bool expanded)
{
    m_title->setExpanded(expanded);
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    const double target = expanded ? 90 : 0;
    m_turn->stop();
    if (!isVisible()) {
        m_chevronAngle = target;
        update();
        return;
    }
    const bool reduce = PlatformFlags::shared().reduceMotion();
    m_turn->setDuration(reduce ? 50 : 150);
    m_turn->setEasingCurve(reduce ? QEasingCurve::OutQuad : QEasingCurve::InOutQuad);
    m_turn->setStartValue(m_chevronAngle);
    m_turn->setEndValue(target);
    m_turn->start();
}

QRect SidebarCollapsibleSectionHeader::chevronRect() const
{
    return {width() - horizontalPadding - chevronSide, topPadding, chevronSide, chevronSide};
}

QString SidebarCollapsibleSectionHeader::chevronHelp() const
{
    return StringTable::localized(m_expanded ? QStringLiteral("Collapse section") : QStringLiteral("Expand section"));
}

void SidebarCollapsibleSectionHeader::fillContextMenu(QMenu& menu)
{
    if (m_actions.addSectionItems) {
        m_actions.addSectionItems(menu);
        if (!menu.isEmpty()) menu.addSeparator();
    }
    // The callbacks may rebuild the sidebar and so delete this header: the
    // menu's items hold copies, never the header.
    QAction* up = menu.addAction(StringTable::localized(QStringLiteral("Move Section Up")), &menu,
                                 [run = m_actions.onMoveUp] { if (run) run(); });
    up->setEnabled(m_actions.canMoveUp && m_actions.canMoveUp());
    QAction* down = menu.addAction(StringTable::localized(QStringLiteral("Move Section Down")), &menu,
                                   [run = m_actions.onMoveDown] { if (run) run(); });
    down->setEnabled(m_actions.canMoveDown && m_actions.canMoveDown());
    menu.addSeparator();
    menu.addAction(StringTable::localized(QStringLiteral("Reset Sections Order")), &menu,
                   [run = m_actions.onResetOrder] { if (run) run(); });
    if (m_actions.onHideSection) {
        menu.addSeparator();
        menu.addAction(StringTable::formatted(QStringLiteral("Hide %@ from Sidebar"), {m_title->shownTitle()}), &menu,
                       [run = m_actions.onHideSection] { run(); });
    }
}

bool SidebarCollapsibleSectionHeader::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_controlsOpacity > 0 && chevronRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), chevronHelp(), this, chevronRect());
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SidebarCollapsibleSectionHeader::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void SidebarCollapsibleSectionHeader::leaveEvent(QEvent*)
{
    setHovered(false);
}

void SidebarCollapsibleSectionHeader::setHovered(bool hovered)
{
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    const double target = hovered ? 1.0 : 0.0;
    m_fade->stop();
    if (!isVisible()) {
        applyControlsOpacity(target);
        return;
    }
    m_fade->setDuration(PlatformFlags::shared().reduceMotion() ? 50 : 120);
    m_fade->setEasingCurve(QEasingCurve::OutQuad);
    m_fade->setStartValue(m_controlsOpacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void SidebarCollapsibleSectionHeader::applyControlsOpacity(double opacity)
{
    m_controlsOpacity = opacity;
    if (m_trailing) {
        if (m_trailingEffect) m_trailingEffect->setOpacity(opacity);
        // An invisible control takes no clicks.
        m_trailing->setAttribute(Qt::WA_TransparentForMouseEvents, opacity <= 0);
    }
    update(chevronRect());
}

void SidebarCollapsibleSectionHeader::mousePressEvent(QMouseEvent* event)
{
    m_chevronPressed = event->button() == Qt::LeftButton && m_controlsOpacity > 0 &&
                       chevronRect().contains(event->position().toPoint());
    event->accept();
}

void SidebarCollapsibleSectionHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_chevronPressed && chevronRect().contains(event->position().toPoint());
    m_chevronPressed = false;
    event->accept();
    if (click) Q_EMIT toggleRequested();
}

void SidebarCollapsibleSectionHeader::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    fillContextMenu(menu);
    menu.exec(event->globalPos());
}

void SidebarCollapsibleSectionHeader::paintEvent(QPaintEvent*)
{
    if (m_controlsOpacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_controlsOpacity);
    const QRectF box = QRectF(chevronRect());
    painter.translate(box.center());
    painter.rotate(m_chevronAngle);
    // A right-pointing chevron, 10-point bold, turned a quarter while open.
    const double half = 2.6;
    QPen pen(ComponentPainter::color(SystemColors::secondary()), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.drawPolyline(QPolygonF({QPointF(-half / 1.6, -half * 1.4), QPointF(half / 1.6, 0),
                                    QPointF(-half / 1.6, half * 1.4)}));
}

void SidebarCollapsibleSectionHeader::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

// Title from the left; then at least 4 points of room; the trailing control
// at its ideal size and the chevron at the right, 2 points apart.
void SidebarCollapsibleSectionHeader::placeChildren()
{
    const int right = width() - horizontalPadding - chevronSide - headerSpacing;
    int titleRight = right - minimumGap;
    if (m_trailing) {
        const QSize size = m_trailing->sizeHint().boundedTo(QSize(right, chevronSide + 4));
        const int x = right - size.width();
        m_trailing->setGeometry(x, topPadding + (chevronSide - size.height()) / 2, size.width(), size.height());
        titleRight = x - headerSpacing - minimumGap;
    }
    const int titleHeight = m_title->sizeHint().height();
    const int titleWidth = std::max(0, std::min(m_title->sizeHint().width(), titleRight - horizontalPadding));
    m_title->setGeometry(horizontalPadding, topPadding + (chevronSide - titleHeight) / 2, titleWidth, titleHeight);
}
