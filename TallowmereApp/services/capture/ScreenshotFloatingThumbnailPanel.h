// The floating screenshot card's window (a floating panel window: see
// FloatingPanelWindow.h); the card view draws its surface and its
// background does not move it. Besides its fade the card slides. GUI thread.
#pragma once

#include "components/FloatingPanelWindow.h"

class QPropertyAnimation;

class ScreenshotFloatingThumbnailPanel : public FloatingPanelWindow {
    Q_OBJECT
public:
    ScreenshotFloatingThumbnailPanel();

    void finishAnimations() override;
    // Moves the card while fading; `to` is the window's top-left corner.
    void slide(const QPoint& to, double seconds, const QEasingCurve& curve);
    QPoint slideTarget() const;

private:
    QPropertyAnimation* m_slideAnimation;
};
