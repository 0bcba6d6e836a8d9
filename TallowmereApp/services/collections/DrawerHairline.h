// The collections drawer's separator: 0.5 pt of the system separator colour,
// across (one pixel of layout height) or, between columns, upright.
// GUI thread.
#pragma once

#include <QWidget>

class DrawerHairline : public QWidget {
    Q_OBJECT
public:
    explicit DrawerHairline(Qt::Orientation orientation = Qt::Horizontal, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Qt::Orientation m_orientation;
};
