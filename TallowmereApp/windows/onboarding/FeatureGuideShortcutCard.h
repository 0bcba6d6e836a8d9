// One card of the feature guide's shortcut row: the key caps of a
// shortcut, its name and a description that wraps onto as many lines as it
// needs (caps and name wrap too on a narrow page). Never lower than 88
// points; it grows when its texts wrap. The four cards share the row's
// width. Painted; GUI thread.
#pragma once

#include "onboarding/FeatureGuideContent.h"
#include "onboarding/FeatureGuideSurface.h"

class FeatureGuideShortcutCard : public FeatureGuideSurface {
    Q_OBJECT
public:
    explicit FeatureGuideShortcutCard(FeatureGuideContent::ShortcutCard card, QWidget* parent = nullptr);

    static constexpr double floorHeight = 88;
    const FeatureGuideContent::ShortcutCard& card() const { return m_card; }
    // Where the caps lie, left to right, wrapping onto a new row in a narrow card.
    QList<QRectF> capRects() const;
    QList<QRectF> capRects(double cardWidth) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QStringList labelLines(double width) const;
    QStringList descriptionLines(double width) const;

    FeatureGuideContent::ShortcutCard m_card;
};
