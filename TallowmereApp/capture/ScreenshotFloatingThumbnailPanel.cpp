// See ScreenshotFloatingThumbnailPanel.h.
#include "capture/ScreenshotFloatingThumbnailPanel.h"

#include "components/AllWorkspaces.h"
#include "components/OpacityFade.h"

#include <QPropertyAnimation>
#include <QShowEvent>

// Both animations are children of the panel and drive separate properties, windowOpacity and pos,
// so a slide and a fade can run together.
ScreenshotFloatingThumbnailPanel::ScreenshotFloatingThumbnailPanel()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
                           | Qt::NoDropShadowWindowHint),
      m_fadeAnimation(new QPropertyAnimation(this, "windowOpacity", this)),
      m_slideAnimation(new QPropertyAnimation(this, "pos", this)) {
    setObjectName(QStringLiteral("ScreenshotFloatingThumbnailPanel"));
    setWindowTitle(tr("Screenshot"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void ScreenshotFloatingThumbnailPanel::setContent(QWidget* content) {
    // The old content goes only once control is back in the event loop, so a handler of that
    // content may itself call setContent().
    if (m_content) m_content->deleteLater();
    m_content = content;
    // Null just empties the panel.
    if (!content) return;
    content->setParent(this);
    content->setGeometry(rect());
    // setParent() hides a widget, so it has to be shown again here.
    content->show();
}

void ScreenshotFloatingThumbnailPanel::fade(double to, double seconds, const QEasingCurve& curve,
                                            std::function<void()> done) {
    OpacityFade::run(m_fadeAnimation, this, to, seconds, curve, std::move(done));
}

bool ScreenshotFloatingThumbnailPanel::isFading() const {
    return m_fadeAnimation->state() == QAbstractAnimation::Running;
}

// While a fade runs this is where it will end, not what shows now: halfway from 1 to 0 it gives 0.
double ScreenshotFloatingThumbnailPanel::targetOpacity() const {
    return isFading() ? m_fadeAnimation->endValue().toDouble() : windowOpacity();
}

void ScreenshotFloatingThumbnailPanel::finishAnimations() {
    // Jumping to the end time, unlike a bare stop(), leaves the window at the end value and lets
    // the animation emit finished.
    if (m_slideAnimation->state() == QAbstractAnimation::Running)
        m_slideAnimation->setCurrentTime(m_slideAnimation->totalDuration());
    if (isFading()) m_fadeAnimation->setCurrentTime(m_fadeAnimation->totalDuration());
}

// A new slide replaces a running one from where the window is at that moment, since stop() leaves
// pos() as it is. Seconds become whole milliseconds: 0.25 gives 250.
void ScreenshotFloatingThumbnailPanel::slide(const QPoint& to, double seconds, const QEasingCurve& curve) {
    m_slideAnimation->stop();
    m_slideAnimation->setStartValue(pos());
    m_slideAnimation->setEndValue(to);
    m_slideAnimation->setDuration(int(seconds * 1000));
    m_slideAnimation->setEasingCurve(curve);
    m_slideAnimation->start();
}

QPoint ScreenshotFloatingThumbnailPanel::slideTarget() const {
    return m_slideAnimation->state() == QAbstractAnimation::Running ? m_slideAnimation->endValue().toPoint() : pos();
}

void ScreenshotFloatingThumbnailPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; only shows made by the application go on to AllWorkspaces.
    if (event->spontaneous()) return;
    AllWorkspaces::keep(this);
}

void ScreenshotFloatingThumbnailPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the content, so it is refitted by hand; the QPointer reads null if the
    // content was deleted elsewhere.
    if (m_content) m_content->setGeometry(rect());
}
