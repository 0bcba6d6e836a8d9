// FloatingReferencePanel: see FloatingReferencePanel.h.
#include "playback/FloatingReferencePanel.h"

#include "components/AllWorkspaces.h"
#include "components/OpacityFade.h"
#include "components/PlatformFlags.h"
#include "playback/FloatingPanelPill.h"

#include <QKeyEvent>
#include <QShowEvent>
#include <QPropertyAnimation>
#include <QWindow>

FloatingReferencePanel::FloatingReferencePanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_frameAnimation(new QPropertyAnimation(this, "geometry", this)),
      m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this)), m_pill(new FloatingPanelPill(this))
{
    setObjectName(QStringLiteral("FloatingReferencePanel"));
    setWindowTitle(QStringLiteral("Floating Reference"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_pill->hide();
    m_pill->onSingleClick = [this] { makeKeyAndOrderFront(); };
    m_pill->onDoubleClick = [this] { makeKeyAndOrderFront(); };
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
    content->setGeometry(m_collapsed ? QRect(QPoint(), m_expandedFrame.size()) : rect());
    // Shown (and so started) only once the panel is restored.
    content->setVisible(!m_collapsed);
}

void FloatingReferencePanel::animateFrame(const QRect& frame, double seconds, const QEasingCurve& easing)
{
    if (m_collapsed) {
        m_expandedFrame = frame.translated(m_collapsedAt - pos());
        return;
    }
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
    if (m_collapsed) return m_expandedFrame.translated(pos() - m_collapsedAt);
    if (m_frameAnimation->state() == QAbstractAnimation::Running) return m_frameAnimation->endValue().toRect();
    return geometry();
}

void FloatingReferencePanel::fade(double to, double seconds, const QEasingCurve& easing, std::function<void()> done)
{
    OpacityFade::run(m_fadeAnimation, this, to, seconds, easing, std::move(done));
}

void FloatingReferencePanel::finishAnimations()
{
    for (QPropertyAnimation* animation : {m_frameAnimation, m_fadeAnimation})
        if (animation->state() == QAbstractAnimation::Running) animation->setCurrentTime(animation->totalDuration());
}

void FloatingReferencePanel::setSizeLimits(const QSize& minimum, const QSize& maximum)
{
    if (m_collapsed) {
        m_expandedMinimum = minimum;
        m_expandedMaximum = maximum;
        return;
    }
    setMinimumSize(minimum);
    setMaximumSize(maximum);
}

QSize FloatingReferencePanel::minimumFrame() const { return m_collapsed ? m_expandedMinimum : minimumSize(); }
QSize FloatingReferencePanel::maximumFrame() const { return m_collapsed ? m_expandedMaximum : maximumSize(); }

void FloatingReferencePanel::makeKeyAndOrderFront()
{
    restore();
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
    if (QWindow* handle = windowHandle()) handle->requestActivate();
}

void FloatingReferencePanel::orderOut() { hide(); }

void FloatingReferencePanel::miniaturize()
{
    if (m_collapsed) return;
    // A resize under way ends where it was going; the restore returns there.
    finishAnimations();
    m_expandedFrame = geometry();
    m_expandedMinimum = minimumSize();
    m_expandedMaximum = maximumSize();
    m_collapsed = true;
    m_collapsedAt = pos();
    // Hiding the content also hands the video's keys back to the other windows.
    if (m_content) m_content->hide();
    m_pill->setTitle(pillTitle ? pillTitle() : QString());
    const QSize size = m_pill->sizeHint();
    setMinimumSize(size);
    setMaximumSize(size);
    setGeometry(QRect(m_collapsedAt, size));
    m_pill->setGeometry(rect());
    m_pill->show();
    m_pill->raise();
}

void FloatingReferencePanel::restore()
{
    if (!m_collapsed) return;
    const QRect frame = targetFrame();
    m_collapsed = false;
    m_pill->hide();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setGeometry(frame);
    setMinimumSize(m_expandedMinimum);
    setMaximumSize(m_expandedMaximum);
    if (m_content) {
        m_content->setGeometry(rect());
        m_content->show();
    }
}

void FloatingReferencePanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Every time it is mapped: the window manager sets the workspace anew.
    if (event->spontaneous()) return;
    AllWorkspaces::keep(this);
}

void FloatingReferencePanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_collapsed)
        m_pill->setGeometry(rect());
    else if (m_content)
        m_content->setGeometry(rect());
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
