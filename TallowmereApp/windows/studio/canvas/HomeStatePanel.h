// The waiting or empty state that takes a home band's content area: a state
// view (spinner or symbol, title, message, at most one action) on a faint
// rounded plate, filling the width, 160 to 200 points high. GUI thread.
#pragma once

#include "components/StatusStateView.h"

#include <QWidget>

class HomeStatePanel : public QWidget {
    Q_OBJECT
public:
    explicit HomeStatePanel(StatusState state, QWidget* parent = nullptr);
    const StatusState& state() const { return m_view->state(); }
    StatusStateView* view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StatusStateView* m_view;
};
