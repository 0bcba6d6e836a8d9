// The tab strip of the feature guide's media playground: one tab per demo
// kind on a capsule-coloured track, the active tab raised on the selected
// segment colour with a faint border, its label in the primary colour and
// semibold; the others medium weight in the secondary colour. A click
// anywhere inside a tab reports it. The highlight follows the demo panel's
// cross-fade. On a page too narrow for the titles the tabs show their
// symbols alone and name themselves in a tool tip. GUI thread.
#pragma once

#include "onboarding/FeatureGuideContent.h"

#include <QWidget>
#include <optional>

class FeatureGuideTabStrip : public QWidget {
    Q_OBJECT
public:
    explicit FeatureGuideTabStrip(QWidget* parent = nullptr);

    // `previous` fades out as `active` fades in; `progress` from 0 to 1.
    void setHighlight(VisualDemoTab active, std::optional<VisualDemoTab> previous = std::nullopt, double progress = 1);
    VisualDemoTab active() const { return m_active; }
    // Symbols alone, for narrow pages.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // The width with the titles shown.
    int fullWidth() const;
    // Where each tab lies, in strip order.
    QList<QRectF> tabRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void tabClicked(VisualDemoTab tab);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QList<double> labelWidths(bool compact) const;
    int tabAt(QPointF point) const;
    double labelHeight() const;

    VisualDemoTab m_active = VisualDemoTab::video;
    std::optional<VisualDemoTab> m_previous;
    double m_progress = 1;
    bool m_compact = false;
};
