// The header's list/grid switch: two segments, 30 by 24, with 11.5-pixel
// symbols ("list.bullet", "square.grid.2x2"); the chosen one sits on the
// active-segment colour. Clicking a segment reports the mode. Stands in for
// the shared view-mode picker with the panel's two modes. GUI thread.
#pragma once

#include <QWidget>
#include <functional>

class PanelViewModeSwitch : public QWidget {
    Q_OBJECT
public:
    explicit PanelViewModeSwitch(QWidget* parent = nullptr);
    void setGrid(bool grid);
    bool isGrid() const { return m_grid; }
    void setOnChoose(std::function<void(bool grid)> onChoose) { m_onChoose = std::move(onChoose); }
    QSize sizeHint() const override { return {2 * 30 + 4, 24 + 4}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRectF segment(int index) const;
    bool m_grid = false;
    std::function<void(bool)> m_onChoose = [](bool) {};
};
