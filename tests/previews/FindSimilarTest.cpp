// The search panel's "find similar": what the engine is asked for (the
// row's segment and file, the kinds, the filters and limits), how its hits
// replace the results with their note, and that a newer query or search
// drops them.
#include "PreviewsFixture.h"

#include "panel/PanelFakes.h"
#include "files/FileMenuActions.h"
#include "panel/PanelPreviewActions.h"
#include "search/Searcher.h"

#include <gtest/gtest.h>

namespace {

// Starts each test from a settled panel: the query "files" is typed and its search answered with
// three rows in this order, A.png, B.pdf and main.cpp. The tests count on that order: the
// selection starts on A.png, and main.cpp is two rows below it.
struct SimilarRig : PanelRig {
    SimilarRig()
    {
        panel->show(false);
        type(QStringLiteral("files"));
        std::vector<SearchHit> hits = std::get<std::vector<SearchHit>>(hitsAt({"/d/A.png", "/d/B.pdf"}));
        hits.push_back(hitAt(QStringLiteral("/d/main.cpp"), 0.5, FileKind::code));
        engine.answerSearch(engine.openSearches().back(), hits);
        clock.advance(0.2);
    }
    // An index into engine.calls, not the call itself. It needs at least one similar search to
    // have been made, since back() on an empty list is undefined.
    int lastSimilar() const { return engine.indexes(FakeEngine::Kind::findSimilar).back(); }
};

// Scores fall by 0.01 per path, starting at 0.89 because the subtraction comes before the use. Two
// paths get 0.89 and 0.88, so ranking by score keeps the order given.
std::vector<SearchHit> similarHits(const QStringList& paths)
{
    std::vector<SearchHit> hits;
    double score = 0.9;
    for (const QString& path : paths) hits.push_back(hitAt(path, score -= 0.01, FileKind::image));
    return hits;
}

} // namespace

TEST(FindSimilar, AsksTheEngineForTheSelectedFileAndShowsTheHits)
{
    SimilarRig rig;
    const ResultRow selected = *rig.panel->selectedRow();
    rig.panel->findSimilarSelected(std::nullopt);
    ASSERT_EQ(rig.engine.indexes(FakeEngine::Kind::findSimilar).size(), 1u);
    const FakeEngine::Call& call = rig.engine.calls[rig.lastSimilar()];
    EXPECT_EQ(call.similar.path, selected.url);
    EXPECT_EQ(call.similar.segmentID, selected.segmentID);
    EXPECT_FALSE(call.similar.kinds);  // every kind
    EXPECT_FALSE(call.similar.isCode);
    EXPECT_EQ(call.similar.limit, 40);
    EXPECT_DOUBLE_EQ(call.similar.zGate, 1.5);
    EXPECT_TRUE(call.similar.allowOnDemandEmbed);
    EXPECT_EQ(call.filters, rig.panel->activeFilters());

    rig.engine.answerHits(rig.lastSimilar(), similarHits({"/d/cat1.png", "/d/cat2.png"}));
    QStringList shown;
    for (const ResultRow& row : rig.panel->rows()) shown << row.url;
    EXPECT_EQ(shown, (QStringList{"/d/cat1.png", "/d/cat2.png"}));
    // "Similar to {name}" gives the rows their match terms.
    EXPECT_EQ(rig.panel->rows().front().terms, Searcher::terms(QStringLiteral("Similar to A.png")));
    EXPECT_EQ(rig.panel->phase(), SearchPhase::meaning);
    // The count in the note is the number of hits answered above, two here.
    EXPECT_EQ(rig.panel->note(), QStringLiteral("Found 2 similar items"));
    EXPECT_EQ(rig.panel->query(), QStringLiteral("files"));  // the field keeps its text
}

TEST(FindSimilar, KindsFollowTheRowAndTheCaller)
{
    SimilarRig rig;
    // Two steps down from A.png.
    rig.panel->moveSelection(2);  // main.cpp
    ASSERT_EQ(rig.panel->selectedRow()->kind, FileKind::code);
    rig.panel->findSimilarSelected(std::nullopt);
    // With no kinds from the caller, a code row limits the search to code, while the image row in
    // the test above left the kinds open.
    EXPECT_EQ(rig.engine.calls[rig.lastSimilar()].similar.kinds, QSet<FileKind>{FileKind::code});
    EXPECT_TRUE(rig.engine.calls[rig.lastSimilar()].similar.isCode);
    // Kinds given by the caller win over the row's own: the selected row is still code, yet only
    // video is asked for.
    rig.panel->findSimilarSelected(QSet<FileKind>{FileKind::video});  // matching b-roll
    EXPECT_EQ(rig.engine.calls[rig.lastSimilar()].similar.kinds, QSet<FileKind>{FileKind::video});
}

TEST(FindSimilar, NoHitsKeepTheResultsAndStaleHitsAreDropped)
{
    SimilarRig rig;
    const QList<ResultRow> before = rig.panel->rows();
    rig.panel->findSimilarSelected(std::nullopt);
    // An empty answer changes the note only; the rows stay as they were.
    rig.engine.answerHits(rig.lastSimilar(), {});
    EXPECT_EQ(rig.panel->note(), QStringLiteral("No similar items found"));
    EXPECT_EQ(rig.panel->rows(), before);

    // Typing while a similar search runs drops its hits without a note.
    rig.clock.advance(2);
    rig.panel->findSimilarSelected(std::nullopt);
    const int pending = rig.lastSimilar();
    // Checked before typing as well, so that the stale ticket below can only come from the new
    // query.
    EXPECT_FALSE(rig.engine.calls[pending].ticket.isStale());
    rig.type(QStringLiteral("files2"));
    EXPECT_TRUE(rig.engine.calls[pending].ticket.isStale());
    rig.clock.advance(2);
    // Read after the clock has moved, so the comparison below covers nothing but the late answer.
    const auto noteBefore = rig.panel->note();
    rig.engine.answerHits(pending, similarHits({"/d/late.png"}));
    for (const ResultRow& row : rig.panel->rows()) EXPECT_NE(row.url, QStringLiteral("/d/late.png"));
    EXPECT_EQ(rig.panel->note(), noteBefore);

    // A second similar search makes the first one stale.
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({"/d/A.png"}));
    rig.clock.advance(0.2);
    rig.panel->findSimilarSelected(std::nullopt);
    // Kept before the second request, because lastSimilar() then moves on to the newer call.
    const int first = rig.lastSimilar();
    rig.panel->findSimilarSelected(std::nullopt);
    rig.engine.answerHits(first, similarHits({"/d/old.png"}));
    EXPECT_NE(rig.panel->rows().front().url, QStringLiteral("/d/old.png"));
    // Dropping the older answer must not spoil the newer request, whose hits still replace the
    // rows.
    rig.engine.answerHits(rig.lastSimilar(), similarHits({"/d/new.png"}));
    EXPECT_EQ(rig.panel->rows().front().url, QStringLiteral("/d/new.png"));
}

TEST(FindSimilar, NothingSelectedAsksNothingAndLeavesSearchesAlone)
{
    SimilarRig rig;
    rig.panel->setSelection(std::nullopt);
    // Taken after the selection is cleared, so only findSimilarSelected could change it. An
    // unchanged generation means that searches under way stay valid.
    const qint64 generation = rig.panel->generation();
    rig.panel->findSimilarSelected(std::nullopt);
    EXPECT_TRUE(rig.engine.indexes(FakeEngine::Kind::findSimilar).empty());
    EXPECT_EQ(rig.panel->generation(), generation);
}

TEST(FindSimilar, ThePanelsPreviewBarActsOnTheController)
{
    SimilarRig rig;
    FileMenuActions files;
    const PreviewActions::Callbacks callbacks = PanelPreviewActions::callbacks(*rig.panel, files);
    callbacks.findSimilar();
    // A.png is selected, so the plain action passes no kinds; the b-roll action below passes video
    // for the same row.
    EXPECT_FALSE(rig.engine.calls[rig.lastSimilar()].similar.kinds);
    callbacks.findMatchingBRoll();
    EXPECT_EQ(rig.engine.calls[rig.lastSimilar()].similar.kinds, QSet<FileKind>{FileKind::video});

    // A cloak change searches the typed query again.
    const size_t searches = rig.engine.indexes(FakeEngine::Kind::search).size();
    callbacks.onPrivacyCloakChanged();
    EXPECT_GT(rig.engine.indexes(FakeEngine::Kind::search).size(), searches);

    callbacks.open();
    EXPECT_EQ(rig.opened, QStringList{rig.panel->selectedRow()->url});
}
