// What the floating reference panel shrinks to when it is minimised: a small
// frosted capsule with the pin and the pinned file's title. The panel is a
// frameless tool window without a taskbar entry, so a minimised window
// could never be brought back; the pill stays on top where the panel was,
// moves when dragged and gives the panel back on a click. GUI thread.
#pragma once

#include "playback/WindowDragTouchArea.h"

class FloatingPanelPill : public WindowDragTouchArea {
    Q_OBJECT
public:
    explicit FloatingPanelPill(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_title;
};
