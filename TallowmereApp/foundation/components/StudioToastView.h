// Draws the presenter's current toast as a capsule at the bottom of its
// host: the style-coloured symbol, the message (two lines at most, cut with
// an ellipsis, unless it is to be read whole; a warning or an error may be
// wider, so that what went wrong and what to do fit), the action button when
// the toast has one, and the close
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
    // in "…" when the message is longer; a whole message takes the lines it
    // needs (six at most).
    QStringList messageLines(double width) const;
    // The lines drawn now (none without a toast).
    QStringList shownLines() const;
    // The capsule's scale as drawn now: it grows from 0.95 as it comes in and
    // shrinks to 0.9 as it leaves; always 1 under reduce motion (a fade).
    double currentScale() const;
    static double scaleAt(double progress, bool leaving, bool reduceMotion);

    // Marks a row of controls that a toast must leave uncovered (an
    // inspector's action bar at the foot of the window); a host that places
    // the toast lifts it above whichever of them it would lie on.
    static void keepClear(QWidget* controls);
    // The marked rows that still exist.
    static QList<QWidget*> keptClear();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void toastChanged();
    QSizeF capsuleSize() const;
    double messageWidth() const;

    ToastManager& m_manager;
    std::optional<ToastItem> m_shown;  // stays while leaving
    QVariantAnimation* m_motion = nullptr;
    double m_progress = 0;  // 0 hidden, 1 shown
    bool m_leaving = false;  // the motion runs toward hidden
};
