// One row of the feature guide's try-out list: the sample's symbol, its
// query in quotes over its title, a capsule saying what it demonstrates and
// an arrow that turns to the accent colour while the pointer is over the
// row. The whole rounded row is the hit area, its empty middle included.
// The page owns which row is hovered; the row eases its look there (0.12 s,
// 0.05 s under reduce motion). A click reports the sample. GUI thread.
#pragma once

#include "onboarding/FeatureGuideContent.h"
#include "onboarding/FeatureGuideSurface.h"

#include <QPointer>

class QVariantAnimation;

class FeatureGuideTryOutRow : public FeatureGuideSurface {
    Q_OBJECT
public:
    explicit FeatureGuideTryOutRow(FeatureGuideContent::SampleQuery sample, QWidget* parent = nullptr);

    const FeatureGuideContent::SampleQuery& sample() const { return m_sample; }
    // Eases to the hovered or the resting look.
    void setHovered(bool hovered);
    bool isHovered() const { return m_hovered; }
    QColor arrowColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void pointerEntered();
    void pointerLeft();
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FeatureGuideContent::SampleQuery m_sample;
    bool m_hovered = false;
    QPointer<QVariantAnimation> m_animation;
};
