// The fast scrubber, its bubble and its jump buttons.
#include "components/SmoothFastScrubber.h"

#include "components/ComponentPainter.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/Surfaces.h"
#include "components/TactileButton.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

using namespace ComponentPainter;

// The floating date bubble: calendar, date, "·", position, on a frosted
// capsule with a hairline and a soft shadow. It ignores the pointer.
class ScrubberBubble : public QWidget {
public:
    // The widget is this much larger than the capsule on every side, because a widget cannot paint
    // outside its own rectangle and the shadow would be cut off. setTexts adds the margin and
    // paintEvent takes it away again.
    static constexpr int shadowMargin = 10;

    explicit ScrubberBubble(QWidget* parent) : QWidget(parent), m_presence(new QVariantAnimation(this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(m_presence, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_shown = value.toDouble();
            update();
        });
        // The signal also ends an entrance, so only a fade that has reached 0 hides the widget.
        // Stopping an animation early does not send it, so reversing a fade midway hides nothing.
        connect(m_presence, &QVariantAnimation::finished, this, [this] {
            if (m_shown <= 0)
                hide();
        });
        hide();
    }

    void setTexts(const QString& date, const QString& position) {
        if (date == m_date && position == m_position)
            return;
        m_date = date;
        m_position = position;
        // The texts are stored first because contentSize measures the members. A resize keeps the
        // top left corner, so the capsule has to be centred again afterwards.
        resize(contentSize() + QSize(2 * shadowMargin, 2 * shadowMargin));
        update();
    }

    // Enters and leaves with a scale from 0.94 and a fade.
    void present(bool visible, const MotionSpec& motion) {
        if (visible)
            show(), raise();
        m_presence->stop();
        // Starts from the value now on screen, so a reversal does not jump: dismissed at 0.4, the
        // bubble fades from 0.4 to 0.
        m_presence->setStartValue(m_shown);
        m_presence->setEndValue(visible ? 1.0 : 0.0);
        m_presence->setDuration(motion.milliseconds());
        m_presence->setEasingCurve(motion.curve);
        m_presence->start();
    }

    // Centres the capsule on `point` (parent coordinates).
    void centreOn(QPointF point) { move((point - QPointF(width() / 2.0, height() / 2.0)).toPoint()); }

    static QFont dateFont() { return AppTypography::system(11, QFont::DemiBold); }
    static QFont dotFont() { return AppTypography::system(10); }
    static QFont positionFont() { return AppTypography::system(10.5, QFont::Normal, AppTypography::Design::monospaced, true); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(shadowMargin, shadowMargin, -shadowMargin, -shadowMargin);
        painter.translate(box.center());
        // The translations before and after make the scale act about the capsule's centre instead
        // of the widget's corner. At a presence of 0.5 the scale is 0.94 + 0.03 = 0.97.
        const double scale = 0.94 + 0.06 * m_shown;
        painter.scale(scale, scale);
        painter.translate(-box.center());
        painter.setOpacity(m_shown);
        const QPainterPath shape = capsule(box);
        shadow(painter, shape, QColor(0, 0, 0, int(0.3 * 255)), 6, QPointF(-2, 2));
        VisualEffectBlur::paintFrosted(painter, this, shape, SurfaceMaterial::hudWindow, SurfaceBlending::withinWindow);
        fillAndStroke(painter, shape, Qt::transparent, color(SystemColors::primary(), 0.12));
        double x = box.left() + 10;
        const QRectF line(box.left(), box.top() + 5, box.width(), box.height() - 10);
        symbol(painter, QStringLiteral("calendar"), QRectF(x, line.top(), 10, line.height()), 9.5, color(SystemColors::secondary()));
        x += 10 + 5;
        const double dateWidth = textWidth(m_date, dateFont());
        ComponentPainter::text(painter, QRectF(x, line.top(), dateWidth + 1, line.height()), m_date, dateFont(),
                               color(SystemColors::primary()));
        x += dateWidth + 5;
        const double dotWidth = textWidth(QStringLiteral("·"), dotFont());
        ComponentPainter::text(painter, QRectF(x, line.top(), dotWidth + 1, line.height()), QStringLiteral("·"), dotFont(),
                               color(SystemColors::tertiary()));
        x += dotWidth + 5;
        ComponentPainter::text(painter, QRectF(x, line.top(), textWidth(m_position, positionFont()) + 1, line.height()),
                               m_position, positionFont(), color(SystemColors::secondary()));
    }

private:
    QSize contentSize() const {
        // The terms repeat the steps of x in paintEvent: edge, symbol, gap, date, gap, dot, gap,
        // position, edge. The fixed ones add up to 45, so texts of 40, 3 and 50 give 138. A
        // changed gap must change in both places, or the position text no longer ends 10 before
        // the edge.
        const double width = 10 + 10 + 5 + textWidth(m_date, dateFont()) + 5 + textWidth(QStringLiteral("·"), dotFont()) + 5
                           + textWidth(m_position, positionFont()) + 10;
        const double height = std::max(QFontMetricsF(dateFont()).height(), QFontMetricsF(positionFont()).height()) + 10;
        return QSizeF(std::ceil(width), std::ceil(height)).toSize();
    }

    QVariantAnimation* m_presence;
    double m_shown = 0;
    QString m_date, m_position;
};

namespace {

// The strip's springs: jumps and the end of a drag, and hover.
MotionSpec jumpSpring() { return StudioAnimation::spring(0.28, 0.86); }

// The name is captured by value because the drawing function runs after this call has returned.
// The button has no parent yet; the constructor gives it one, which then owns it.
TactileButton* jumpButton(const QString& name) {
    auto* button = new TactileButton({14, 14}, std::nullopt, [name](QPainter& painter, const QRectF& rect, bool) {
        symbol(painter, name, rect, 8, color(SystemColors::secondary()));
    });
    button->setShape(TactileButton::Shape::rectangle);
    return button;
}

} // namespace

SmoothFastScrubber::SmoothFastScrubber(const std::vector<ResultRow>& rows, std::function<void(const QString&)> onJumpTo,
                                       QWidget* parent)
    : QWidget(parent), m_onJumpTo(std::move(onJumpTo)), m_groupAnimation(new QVariantAnimation(this)),
      m_fractionAnimation(new QVariantAnimation(this)), m_top(jumpButton(QStringLiteral("arrow.up.to.line"))),
      m_bottom(jumpButton(QStringLiteral("arrow.down.to.line"))) {
    // Comes first because it sets m_count, on which the width and the visibility below depend.
    keepRows(rows);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    m_top->setParent(this);
    m_bottom->setParent(this);
    m_top->hide();
    m_bottom->hide();
    m_top->setToolTip(QStringLiteral("Jump to Top"));
    m_bottom->setToolTip(QStringLiteral("Jump to Bottom"));
    connect(m_top, &QAbstractButton::clicked, this, [this] {
        if (m_count > 0)
            jumpToIndex(0);
    });
    connect(m_bottom, &QAbstractButton::clicked, this, [this] {
        if (m_count > 0)
            jumpToIndex(int(m_count) - 1);
    });
    connect(m_groupAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_groupOpacity = value.toDouble();
        update();
    });
    connect(m_fractionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fraction = value.toDouble();
        placeChildren();
        update();
    });
    // The bubble is a child of the parent, not of the strip: children are clipped to their parent
    // widget, and the strip is far too narrow for it. So it does not move or hide with the strip,
    // and moveEvent and hideEvent see to that.
    if (parent)
        m_bubble = new ScrubberBubble(parent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(isScrubberVisible() ? int(ScrubberGeometry::width) : 0);
    setVisible(isScrubberVisible());
    placeChildren();
}

QSize SmoothFastScrubber::sizeHint() const {
    return isScrubberVisible() ? QSize(int(ScrubberGeometry::width), 60) : QSize(0, 0);
}

void SmoothFastScrubber::keepRows(const std::vector<ResultRow>& rows) {
    // The reader function shares ownership of the one copy, so references it returns stay valid
    // until m_row is replaced, and copying the function does not copy the rows.
    auto kept = std::make_shared<const std::vector<ResultRow>>(rows);
    m_count = kept->size();
    m_row = [kept](std::size_t index) -> const ResultRow& { return (*kept)[index]; };
}

void SmoothFastScrubber::setRows(const std::vector<ResultRow>& rows) {
    // Read before keepRows overwrites it; rowsChanged compares the old count with the new one.
    const std::size_t previous = m_count;
    keepRows(rows);
    rowsChanged(previous);
}

void SmoothFastScrubber::setRows(std::size_t count, std::function<const ResultRow&(std::size_t)> row) {
    const std::size_t previous = m_count;
    m_count = count;
    m_row = std::move(row);
    rowsChanged(previous);
}

void SmoothFastScrubber::rowsChanged(std::size_t previous) {
    setFixedWidth(isScrubberVisible() ? int(ScrubberGeometry::width) : 0);
    setVisible(isScrubberVisible());
    if (m_count == previous)
        return;
    const int count = int(m_count);
    // A chosen index that still exists keeps its place and the thumb does not move. Otherwise the
    // last row is chosen: with row 80 chosen, a cut from 100 rows to 50 gives index 49, and an
    // empty list gives 0.
    if (m_target < count)
        return;
    // A jump still running would write its own values over the fraction set here.
    m_fractionAnimation->stop();
    m_target = std::max(count - 1, 0);
    m_fraction = ScrubberGeometry::fractionFor(m_target, count);
    placeChildren();
    update();
}

void SmoothFastScrubber::jumpToIndex(int index) {
    const int count = int(m_count);
    if (index < 0 || index >= count)
        return;
    // The index changes at once while the thumb glides after it. Unlike a drag, a jump calls the
    // host even when the row is already the chosen one, so the list can be brought back to it.
    m_target = index;
    animateFraction(ScrubberGeometry::fractionFor(index, count));
    if (m_onJumpTo)
        m_onJumpTo(m_row(size_t(index)).id);
}

int SmoothFastScrubber::clampedTarget() const {
    // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
    // order. The result is then still no valid row, so callers check m_count before they read one.
    return std::clamp(m_target, 0, std::max(int(m_count) - 1, 0));
}

QString SmoothFastScrubber::bubbleDate(double nowSeconds) const {
    if (m_count == 0)
        return {};
    return ScrubberGeometry::dateLabel(m_row(size_t(clampedTarget())).modified, nowSeconds);
}

QString SmoothFastScrubber::bubblePosition() const {
    if (m_count == 0)
        return {};
    return ScrubberGeometry::positionText(m_target, int(m_count));
}

QWidget* SmoothFastScrubber::bubble() const { return m_bubble; }

void SmoothFastScrubber::animateFraction(double to) {
    const MotionSpec motion = jumpSpring();
    m_fractionAnimation->stop();
    // A second jump during the first continues from where the thumb is now.
    m_fractionAnimation->setStartValue(m_fraction);
    m_fractionAnimation->setEndValue(to);
    m_fractionAnimation->setDuration(motion.milliseconds());
    m_fractionAnimation->setEasingCurve(motion.curve);
    m_fractionAnimation->start();
}

void SmoothFastScrubber::animateGroup() {
    // Reads both flags, so callers set them before the call. A drag alone keeps the strip shown,
    // even when the pointer has left it.
    const double to = m_hovered || m_dragging ? 1.0 : 0.0;
    m_groupAnimation->stop();
    m_groupAnimation->setStartValue(m_groupOpacity);
    m_groupAnimation->setEndValue(to);
    m_groupAnimation->setDuration(180);
    m_groupAnimation->setEasingCurve(StudioAnimation::easeInOut());
    m_groupAnimation->start();
    // The jump buttons only while hovered and not dragging.
    const bool buttons = m_hovered && !m_dragging;
    m_top->setVisible(buttons);
    m_bottom->setVisible(buttons);
}

void SmoothFastScrubber::placeChildren() {
    const ScrubberGeometry g = stripGeometry();
    // Centred at x 9; the top one at y 11, the bottom one at min(L + 29, F − 6).
    m_top->move(9 - 7, int(std::lround(std::max(ScrubberGeometry::trackInset - 9, 6.0) - 7)));
    m_bottom->move(9 - 7, int(std::lround(std::min(g.trackLength + ScrubberGeometry::trackInset + 9, g.stripHeight - 6) - 7)));
    // A hidden bubble is not placed, so dragAt presents it before it calls this.
    if (m_bubble && m_bubble->isVisible()) {
        const double thumbMiddle = g.thumbTop(m_fraction) + g.thumbLength / 2;
        // The point lies 72 to the left of the strip, level with the thumb's middle, and is
        // converted because the bubble is positioned in the parent's coordinates.
        m_bubble->centreOn(mapToParent(QPointF(-72, thumbMiddle).toPoint()));
    }
}

void SmoothFastScrubber::paintEvent(QPaintEvent*) {
    if (!isScrubberVisible() || m_groupOpacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_groupOpacity);
    const ScrubberGeometry g = stripGeometry();
    painter.fillPath(capsule(QRectF(9 - 2, ScrubberGeometry::trackInset, 4, g.trackLength)),
                     color(SystemColors::primary(), 0.06));
    // Track and thumb share the centre line x = 9: the track covers 7 to 11, the slightly wider
    // thumb 6.5 to 11.5.
    const QPainterPath thumb = capsule(QRectF(9 - 2.5, g.thumbTop(m_fraction), 5, g.thumbLength));
    shadow(painter, thumb, QColor(0, 0, 0, int(0.2 * 255)), 2, QPointF(0, 1));
    fillAndStroke(painter, thumb, m_dragging ? color(SystemColors::accent()) : color(SystemColors::primary(), 0.4),
                  QColor(255, 255, 255, int((m_dragging ? 0.3 : 0.12) * 255)));
}

// Presses and moves both come here, and the first of them starts the drag. A press anywhere on the
// strip therefore brings the thumb to the pointer without having to hit it.
void SmoothFastScrubber::dragAt(double y) {
    if (!m_dragging) {
        m_dragging = true;
        // Without this, a jump in progress would keep pulling the thumb away from the pointer.
        m_fractionAnimation->stop();
        animateGroup();
    }
    const ScrubberGeometry g = stripGeometry();
    m_fraction = g.fractionAt(y);
    const int count = int(m_count);
    const int index = ScrubberGeometry::indexFor(m_fraction, count);
    // The fraction follows the pointer smoothly, but many positions fall on the same row.
    // Comparing indexes keeps the host from being called again for a row it already has, including
    // a press on the chosen one.
    if (index != m_target) {
        m_target = index;
        if (count > 0 && m_onJumpTo)
            m_onJumpTo(m_row(size_t(clampedTarget())).id);
    }
    if (m_bubble && count > 0) {
        // Comes after m_target is updated, since both texts are made from it, and before
        // placeChildren, which needs the bubble's new size to centre it.
        m_bubble->setTexts(bubbleDate(double(QDateTime::currentSecsSinceEpoch())), bubblePosition());
        if (!m_bubble->isVisible())
            m_bubble->present(true, jumpSpring());
    }
    placeChildren();
    update();
}

void SmoothFastScrubber::endDrag() {
    // A release without a drag must not start the fades again. The thumb stays where the pointer
    // left it; it does not snap to the chosen row.
    if (!m_dragging)
        return;
    m_dragging = false;
    if (m_bubble)
        m_bubble->present(false, jumpSpring());
    animateGroup();
    update();
}

void SmoothFastScrubber::setHovered(bool hovered) {
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    animateGroup();
}

void SmoothFastScrubber::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        dragAt(event->position().y());
}

void SmoothFastScrubber::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking also delivers moves with no button held, and these must not drag. The held
    // buttons are tested because a move event names no single button of its own.
    if (event->buttons() & Qt::LeftButton)
        dragAt(event->position().y());
}

void SmoothFastScrubber::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        endDrag();
}

void SmoothFastScrubber::enterEvent(QEnterEvent*) { setHovered(true); }

void SmoothFastScrubber::leaveEvent(QEvent*) { setHovered(false); }

void SmoothFastScrubber::resizeEvent(QResizeEvent*) { placeChildren(); }

// The bubble lies in the parent's coordinates, so it has to be placed again when the strip moves,
// even at the same size.
void SmoothFastScrubber::moveEvent(QMoveEvent*) { placeChildren(); }

void SmoothFastScrubber::hideEvent(QHideEvent*) {
    // Hidden at once, without the fade, so that it does not linger in the parent beside a strip
    // that is gone.
    if (m_bubble)
        m_bubble->hide();
}
