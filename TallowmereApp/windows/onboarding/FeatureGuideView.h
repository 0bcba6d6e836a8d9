// The feature guide, a page of the browsing window: under the workflow top
// bar ("Feature Guide", no back control) a scrolling column at most 880
// points wide, centred, holding the hero card, the media playground (tab
// strip and the 220-point demo panel that cross-fades between four still
// mock-ups), five sample searches that run for real in the library, four
// shortcut cards and four search tips. The window's content area makes one
// each time it shows the guide's section and drops it when the section
// changes, so the playground starts on the video tab every visit. Only the
// sample searches touch the window's model. GUI thread.
#pragma once

#include "onboarding/FeatureGuideContent.h"
#include "appcore/StudioPageCallbacks.h"

#include <QWidget>
#include <optional>

class FeatureGuideDemoPanel;
class FeatureGuideShortcutCard;
class FeatureGuideSurface;
class FeatureGuideTabStrip;
class FeatureGuideTryOutRow;
class QBoxLayout;
class QLabel;
class QScrollArea;
class SearchModel;
class StudioWorkflowTopBar;

class FeatureGuideView : public QWidget {
    Q_OBJECT
public:
    FeatureGuideView(SearchModel& search, const StudioPageCallbacks& callbacks, bool showsSidebar, bool isFullScreen,
                     QWidget* parent = nullptr);

    static constexpr int columnMaximum = 880;
    static constexpr int columnInsetX = 28;
    static constexpr int columnInsetY = 24;
    // The least width the playground's titles keep beside the tab strip.
    static constexpr int minimumTitleWidth = 220;

    // The playground's tab; a click on a tab sets it.
    VisualDemoTab activeDemoTab() const { return m_activeDemoTab; }
    void setActiveDemoTab(VisualDemoTab tab);
    // The query of the try-out row under the pointer.
    const std::optional<QString>& hoveredQuery() const { return m_hoveredQuery; }
    void setHoveredQuery(const std::optional<QString>& query);
    // Leaves the guide for the library of every kind (recorded in the
    // history) and searches it for `query`.
    void runSampleQuery(const QString& query);

    StudioWorkflowTopBar* topBar() const { return m_topBar; }
    QScrollArea* scrollArea() const { return m_scroll; }
    QWidget* column() const { return m_column; }
    FeatureGuideSurface* hero() const { return m_hero; }
    FeatureGuideTabStrip* tabStrip() const { return m_tabStrip; }
    FeatureGuideDemoPanel* demoPanel() const { return m_panel; }
    const QList<FeatureGuideTryOutRow*>& tryOutRows() const { return m_rows; }
    const QList<FeatureGuideShortcutCard*>& shortcutCards() const { return m_cards; }
    FeatureGuideSurface* tipsCard() const { return m_tips; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeHero();
    QWidget* makePlayground();
    QWidget* makeTryOutSection();
    QWidget* makeShortcutSection();
    QWidget* makeTipsCard();
    void centreColumn();
    void applyColors();

    SearchModel& m_search;
    VisualDemoTab m_activeDemoTab = VisualDemoTab::video;
    std::optional<QString> m_hoveredQuery;
    StudioWorkflowTopBar* m_topBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    QWidget* m_column = nullptr;
    FeatureGuideSurface* m_hero = nullptr;
    QBoxLayout* m_playgroundHeader = nullptr;
    FeatureGuideTabStrip* m_tabStrip = nullptr;
    FeatureGuideDemoPanel* m_panel = nullptr;
    QList<FeatureGuideTryOutRow*> m_rows;
    QList<FeatureGuideShortcutCard*> m_cards;
    FeatureGuideSurface* m_tips = nullptr;
};
