// The canvas behind a cleanup screen: the window's canvas colour, nothing
// else. GUI thread.
#pragma once

#include <QWidget>

class WorkflowCanvas : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
