// FloatingReferencePanel: see FloatingReferencePanel.h.
#include "playback/FloatingReferencePanel.h"

#include "components/PlatformFlags.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QWindow>

// Runs a frameless window whose geometry and opacity are each driven by one reusable property
// animation. A new move or fade stops the one in progress and starts from the current value.
// Separately, the window hides and returns with the application's active state, and one flag
// records whether that hide was automatic.
FloatingReferencePanel::FloatingReferencePanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_frameAnimation(new QPropertyAnimation(this, "geometry", this)),
      m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this))
{
    setObjectName(QStringLiteral("FloatingReferencePanel"));
    setWindowTitle(QStringLiteral("Floating Reference"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) {
            // Only a hide made by this handler is undone here; a panel hidden through orderOut()
            // stays hidden.
            if (m_hiddenWhileInactive) {
                m_hiddenWhileInactive = false;
                // The attribute is set just around show(), so the returning panel does not take
                // focus from the window the user activated.
                setAttribute(Qt::WA_ShowWithoutActivating, true);
                show();
                setAttribute(Qt::WA_ShowWithoutActivating, false);
            }
        } else if (state == Qt::ApplicationInactive && isVisible() && !isMinimized()) {
            m_hiddenWhileInactive = true;
            hide();
        }
    });
}

FloatingReferencePanel::~FloatingReferencePanel() = default;

QEasingCurve FloatingReferencePanel::curve(double x1, double y1, double x2, double y2)
{
    QEasingCurve easing(QEasingCurve::BezierSpline);
    easing.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return easing;
}

void FloatingReferencePanel::setContent(QWidget* content)
{
    if (m_content) m_content->deleteLater();
    m_content = content;
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void FloatingReferencePanel::animateFrame(const QRect& frame, double seconds, const QEasingCurve& easing)
{
    // Stopping comes first even for an immediate change, otherwise the running animation would
    // overwrite the new geometry at its next step.
    m_frameAnimation->stop();
    if (PlatformFlags::shared().reduceMotion() || !isVisible() || seconds <= 0) {
        setGeometry(frame);
        return;
    }
    m_frameAnimation->setDuration(int(seconds * 1000));
    m_frameAnimation->setEasingCurve(easing);
    m_frameAnimation->setStartValue(geometry());
    m_frameAnimation->setEndValue(frame);
    m_frameAnimation->start();
}

QRect FloatingReferencePanel::targetFrame() const
{
    // During a move geometry() is an in-between frame, so the end value is the one to build on.
    if (m_frameAnimation->state() == QAbstractAnimation::Running) return m_frameAnimation->endValue().toRect();
    return geometry();
}

void FloatingReferencePanel::fade(double to, double seconds, const QEasingCurve& easing, std::function<void()> done)
{
    m_fadeAnimation->stop();
    // Drops the replaced fade's callback, which would otherwise run when the new fade finishes,
    // because both share this animation object.
    disconnect(m_fadeAnimation, &QPropertyAnimation::finished, nullptr, nullptr);
    const bool reduced = PlatformFlags::shared().reduceMotion();
    m_fadeAnimation->setDuration(int((reduced ? 0.05 : seconds) * 1000));
    m_fadeAnimation->setEasingCurve(reduced ? QEasingCurve(QEasingCurve::Linear) : easing);
    m_fadeAnimation->setStartValue(windowOpacity());
    m_fadeAnimation->setEndValue(to);
    if (done) connect(m_fadeAnimation, &QPropertyAnimation::finished, this, [done] { done(); });
    m_fadeAnimation->start();
}

void FloatingReferencePanel::finishAnimations()
{
    // Jumping to the total duration applies the end value and stops the animation, so finished is
    // emitted and a pending fade callback runs inside this call.
    for (QPropertyAnimation* animation : {m_frameAnimation, m_fadeAnimation})
        if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->totalDuration());
}

void FloatingReferencePanel::makeKeyAndOrderFront()
{
    // An explicit show settles visibility, so the next activation has nothing to restore.
    m_hiddenWhileInactive = false;
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    if (QWindow* handle = windowHandle()) handle->requestActivate();
}

void FloatingReferencePanel::orderOut()
{
    // Without this, a panel ordered out while the application is inactive would reappear on
    // activation.
    m_hiddenWhileInactive = false;
    hide();
}

void FloatingReferencePanel::miniaturize() { showMinimized(); }

void FloatingReferencePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The content is not in a layout, so it has to follow the window's size by hand.
    if (m_content) m_content->setGeometry(rect());
}

void FloatingReferencePanel::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+M miniaturises, as the window lights' tooltip says.
    if (event->key() == Qt::Key_M && event->modifiers() == Qt::ControlModifier) {
        miniaturize();
        return;
    }
    QWidget::keyPressEvent(event);
}
