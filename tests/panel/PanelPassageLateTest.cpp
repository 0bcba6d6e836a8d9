// The panel's preview column when the engine is slow to hand over a
// passage: a passage asked for one row and delivered after the selection
// moved on never shows under the next row's title; the next row's own
// passage replaces its excerpt when it comes.
#include "PanelFakes.h"

#include "panel/PanelContentArea.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "previews/Passage.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "support/EventLoopWaits.h"

#include <QCoreApplication>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

Passage* shownPassage(SearchPanelView& view) {
    auto* area = qobject_cast<PanelContentArea*>(view.section());
    if (!area || !area->previewPane()) return nullptr;
    return qobject_cast<Passage*>(area->previewPane()->picture()->textView());
}

} // namespace

TEST(PanelPassageLate, APassageForTheRowLeftBehindNeverShowsUnderTheNextRow) {
    Previews::shared().clear();
    std::map<qint64, Previews::PassageReply> asked;
    Previews::shared().setPassageHook([&asked](qint64 segment, bool, Previews::PassageReply reply) {
        asked[segment] = std::move(reply);
    });
    PanelRig rig;
    rig.panel->show(false);
    rig.panel->setViewMode(PanelViewMode::list);
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    rig.type(QStringLiteral("otters"));
    std::vector<SearchHit> hits = std::get<std::vector<SearchHit>>(hitsAt({"/d/otters.txt", "/d/badgers.txt"}));
    for (int at = 0; at < 2; ++at) {
        hits.at(at).segment = SegmentKind::chunk;
        hits.at(at).segmentID = 100 + at;
    }
    hits.at(0).excerpt = QStringLiteral("river «otters» at dusk");
    hits.at(1).excerpt = QStringLiteral("«otters» and badgers share a bank");
    rig.engine.answerSearch(rig.engine.openSearches().back(), hits);
    rig.clock.advance(0.2);
    processEventTurns(4);

    rig.panel->select(rig.panel->rows().at(0));
    processEventTurns(4);
    ASSERT_NE(shownPassage(*view), nullptr);
    rig.panel->select(rig.panel->rows().at(1));
    processEventTurns(4);
    ASSERT_TRUE(asked.count(100) && asked.count(101));

    // The first row's text arrives late: the second row keeps its excerpt.
    asked[100](QStringLiteral("Otters hunt along the river at dusk."));
    processEventTurns(4);
    Passage* passage = shownPassage(*view);
    ASSERT_NE(passage, nullptr);
    EXPECT_EQ(passage->markedText(), QStringLiteral("«otters» and badgers share a bank"));
    EXPECT_FALSE(passage->findChild<QTextEdit*>()->toPlainText().contains(QStringLiteral("hunt")));

    asked[101](QStringLiteral("Otters and badgers share a bank by the mill."));
    processEventTurns(4);
    EXPECT_EQ(shownPassage(*view)->markedText(), QStringLiteral("«Otters» and badgers share a bank by the mill."));
    Previews::shared().setPassageHook({});
    Previews::shared().clear();
}
