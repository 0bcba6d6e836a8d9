// The preview column of the panel's content area over a real panel
// controller (fake engine): selecting a row shows its preview pane with the
// passage marked; the weaker fold row shows its explainer; nothing selected
// leaves the column empty.
#include "PanelFakes.h"

#include "panel/PanelContentArea.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "previews/Passage.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(PanelContentPreview, SelectingARowShowsItsPreviewWithTheMarkedExcerpt) {
    PanelRig rig;
    rig.panel->show(false);
    rig.panel->setViewMode(PanelViewMode::list);
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    rig.type(QStringLiteral("zebrafinch"));
    // A search result can hold something other than hits, so the list is taken out of it first, to
    // be changed before it is sent.
    std::vector<SearchHit> hits = std::get<std::vector<SearchHit>>(hitsAt({"/d/zebrafinch-notes.txt", "/d/bread.txt"}));
    // The first hit alone gets an excerpt. The second stays without one, which the last check of
    // this test relies on.
    hits.at(0).segment = SegmentKind::chunk;
    hits.at(0).excerpt = QStringLiteral("Notes on the «zebrafinch» migration");
    rig.engine.answerSearch(rig.engine.openSearches().back(), hits);
    rig.clock.advance(0.2);
    processEventTurns(4);

    auto* area = qobject_cast<PanelContentArea*>(view->section());
    ASSERT_NE(area, nullptr);
    rig.panel->select(rig.panel->rows().at(0));
    processEventTurns(4);
    // Selecting a row can rebuild the section, so the area is looked up again after the event
    // turns; the earlier pointer may be gone.
    area = qobject_cast<PanelContentArea*>(view->section());
    ASSERT_NE(area, nullptr);
    // These checks come before the pane is looked at, so that a failure tells a wrong screen, a
    // lost selection or a wrong view mode apart from a missing preview.
    ASSERT_EQ(area->shown(), PanelRootRules::Content::results);
    ASSERT_TRUE(rig.panel->selectedRow().has_value());
    ASSERT_EQ(int(view->state().viewMode), int(PanelChromeState::ViewMode::list));
    ASSERT_NE(area->previewPane(), nullptr);
    ASSERT_NE(area->previewActionsSlot(), nullptr);
    auto* passage = qobject_cast<Passage*>(area->previewPane()->picture()->textView());
    ASSERT_NE(passage, nullptr);
    EXPECT_EQ(passage->markedText(), QStringLiteral("Notes on the «zebrafinch» migration"));
    EXPECT_EQ(area->previewPane()->picture()->maximumWidth(), PanelContentArea::previewImageSize().width());

    // Another row: its own preview.
    rig.panel->select(rig.panel->rows().at(1));
    processEventTurns(4);
    area = qobject_cast<PanelContentArea*>(view->section());
    ASSERT_NE(area, nullptr);
    ASSERT_NE(area->previewPane(), nullptr);
    // This hit carries no excerpt, so its picture must have no text view, and nothing may remain
    // of the first row's passage.
    EXPECT_EQ(area->previewPane()->picture()->textView(), nullptr);
}

TEST(PanelContentPreview, WithoutASelectedRowTheColumnShowsWhatTheHostMakes) {
    // The area is built straight from a state, without a controller. What it shows beside the list
    // depends on the makers alone.
    PanelChromeState state;
    state.roots = {QStringLiteral("/d")};
    state.isExpanded = true;
    state.hasResults = true;
    state.phase = PanelChromeState::Phase::words;
    PanelContentMakers makers;
    // No row is selected, so the area must ask the host for the column's content and make no pane
    // of its own.
    makers.selectedRow = [] { return std::optional<ResultRow>(); };
    makers.previewColumn = [] {
        auto* explainer = new QWidget;
        explainer->setObjectName(QStringLiteral("explainer"));
        return explainer;
    };
    PanelContentArea area(state, {}, makers);
    EXPECT_EQ(area.previewPane(), nullptr);
    EXPECT_NE(area.findChild<QWidget*>(QStringLiteral("explainer")), nullptr);

    // A host's action bar lands in the slot under the pane.
    ResultRow row;
    row.id = row.url = QStringLiteral("/d/a.txt");
    row.name = QStringLiteral("a.txt");
    makers.selectedRow = [row] { return std::optional<ResultRow>(row); };
    // The bar is made without a parent. Finding it below the slot proves that the area has put it
    // there.
    makers.previewActions = [](const ResultRow&) {
        auto* bar = new QWidget;
        bar->setObjectName(QStringLiteral("bar"));
        return bar;
    };
    PanelContentArea previewed(state, {}, makers);
    ASSERT_NE(previewed.previewPane(), nullptr);
    ASSERT_NE(previewed.previewActionsSlot(), nullptr);
    EXPECT_NE(previewed.previewActionsSlot()->findChild<QWidget*>(QStringLiteral("bar")), nullptr);
    // The maker of the explainer is still set, so its absence shows that a selected row takes
    // precedence over it.
    EXPECT_EQ(previewed.findChild<QWidget*>(QStringLiteral("explainer")), nullptr);
}
