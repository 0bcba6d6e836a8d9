// The accent outline a sidebar section shows while files hover over it: a
// rounded rectangle (radius 12) with a 1.5-point border drawn inside its
// bounds, laid over the section and its rows without taking clicks. It fades
// in and out with an ease-out of 0.12 s (0.05 s under reduce motion). GUI thread.
#pragma once

#include <QWidget>

class QVariantAnimation;

class SidebarDropOutline : public QWidget {
    Q_OBJECT
public:
    explicit SidebarDropOutline(QWidget* parent);

    void setShown(bool shown);
    bool isShown() const { return m_shown; }
    double opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_shown = false;
    double m_opacity = 0;
    QVariantAnimation* m_animation;
};
