// A card of the feature guide page: a rounded rectangle on the control
// surface with a thin subtle border, holding whatever layout its owner puts
// in it (the hero, the tips). With a hover progress it blends towards the
// hovered look of the try-out rows (primary at 6 % inside, 14 % on the
// edge). GUI thread.
#pragma once

#include <QWidget>

class FeatureGuideSurface : public QWidget {
    Q_OBJECT
public:
    explicit FeatureGuideSurface(double cornerRadius, QWidget* parent = nullptr);

    // 0: the resting card; 1: fully hovered.
    void setHoverProgress(double progress);
    double hoverProgress() const { return m_hover; }
    // Fill and border for a hover progress, in the current appearance.
    static QColor fill(double hover);
    static QColor border(double hover);
    // `from` eased towards `to` by `t` (0 to 1), alpha included.
    static QColor blend(const QColor& from, const QColor& to, double t);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_radius;
    double m_hover = 0;
};
