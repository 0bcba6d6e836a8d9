// The canvas colour over a whole widget, looked up as it paints so it follows
// the appearance: the blank canvas and the backdrop of canvas pages. GUI thread.
#pragma once

#include <QWidget>

class CanvasFill : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
