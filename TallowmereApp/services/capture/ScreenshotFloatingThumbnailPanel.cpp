// See ScreenshotFloatingThumbnailPanel.h.
#include "capture/ScreenshotFloatingThumbnailPanel.h"

#include <QPropertyAnimation>

// Moves the window with one reusable animation of its position: a new slide replaces a running
// one, and callers can ask where the window will end up or make it jump there at once.
ScreenshotFloatingThumbnailPanel::ScreenshotFloatingThumbnailPanel()
    : FloatingPanelWindow(QStringLiteral("ScreenshotFloatingThumbnailPanel"), tr("Screenshot")),
      m_slideAnimation(new QPropertyAnimation(this, "pos", this)) {}

void ScreenshotFloatingThumbnailPanel::finishAnimations() {
    // Setting the time to the full length applies the end position and stops the slide; an idle
    // slide is skipped.
    if (m_slideAnimation->state() == QAbstractAnimation::Running)
        m_slideAnimation->setCurrentTime(m_slideAnimation->totalDuration());
    FloatingPanelWindow::finishAnimations();
}

void ScreenshotFloatingThumbnailPanel::slide(const QPoint& to, double seconds, const QEasingCurve& curve) {
    // Stopping leaves the window midway, so the new slide starts there without a jump.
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
