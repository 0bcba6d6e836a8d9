// Draws the presenter's current toast as a capsule at the bottom of its
// host: the style-coloured symbol, the message (two lines at most, cut with
// an ellipsis), the action button when the toast has one, and the close
// button. It appears and leaves with the toast motion (a fade under reduce
// motion); its accessible name is the message on screen. GUI thread.
#pragma once

#include "components/ToastManager.h"

#include <QWidget>

class QVariantAnimation;

class StudioToastView : public QWidget {
    Q_OBJECT
public:
    explicit StudioToastView(ToastManager& manager = ToastManager::shared(), QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The capsule's rectangle in the view (empty without a toast).
    QRectF capsuleRect() const;
    QRectF actionRect() const;
    QRectF closeRect() const;
    // The message as drawn in `width`: two lines at most, the second ending
    // in "…" when the message is longer.
    QStringList messageLines(double width) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void toastChanged();
    QSizeF capsuleSize() const;

    ToastManager& m_manager;
    std::optional<ToastItem> m_shown;  // stays while leaving
    QVariantAnimation* m_motion = nullptr;
    double m_progress = 0;  // 0 hidden, 1 shown
};
