// The search panel's query pipeline against a scripted engine and a clock
// moved by hand: which tasks each query starts and with which arguments, the
// phases, the 120 ms hold on final rows, stale generations, the vector mix
// and the refresh after index updates.
#include "PanelFakes.h"

#include "index/Vectors.h"
#include "integration/IntegrationHost.h"
#include "integration/IntentLogic.h"

#include <gtest/gtest.h>

using Kind = FakeEngine::Kind;

namespace {
// One row of the query table: the text typed into a fresh panel and what must be true right after,
// before the clock moves. For example "code:" with a code folder set gives the codeHint phase and
// no search at all.
struct QueryCase {
    const char* name;
    QString query;
    bool withCodeFolders;
    SearchPhase phase;
    int searches;        // requests the engine received at once
    // Only tells whether there was at least one such request; the number is not checked.
    bool embedsAhead;
    // Expected on every search of the case, so it has no effect in rows with zero searches.
    bool exact;
};

class PipelineCases : public ::testing::TestWithParam<QueryCase> {};
} // namespace

// Nothing here advances the clock, so the counts cover only what typing itself sets off. The
// meaning search is among them because the fake engine answers query vectors by itself unless
// autoVectors is turned off.
TEST_P(PipelineCases, StartsTheTasksItsQueryCallsFor)
{
    const QueryCase& c = GetParam();
    PanelRig rig;
    // Has to come before type(), since the code folders decide between a code phase and codeOff at
    // the moment the query is read.
    if (c.withCodeFolders) rig.codeRoots = {QStringLiteral("/home/user/src")};
    rig.type(c.query);
    EXPECT_EQ(rig.panel->phase(), c.phase);
    EXPECT_EQ(int(rig.engine.indexes(Kind::search).size()), c.searches);
    EXPECT_EQ(!rig.engine.indexes(Kind::embedAhead).empty(), c.embedsAhead);
    // Both the word search and the meaning search must carry the same limit and exact flag. With
    // no searches the loop body is skipped and the phase and counts are the whole check.
    for (int i : rig.engine.indexes(Kind::search)) {
        const auto& call = rig.engine.calls[i];
        EXPECT_EQ(call.limit, 40);
        EXPECT_EQ(call.exact, c.exact);
    }
}

// The lambda at the end turns each row's name into the test's suffix. GoogleTest wants these
// suffixes unique and made of letters, digits or underscores, so a new row needs such a name.
INSTANTIATE_TEST_SUITE_P(
    Queries, PipelineCases,
    ::testing::Values(
        // a word search at once and the meaning search after the vector
        QueryCase{"word", QStringLiteral("report"), false, SearchPhase::words, 2, true, false},
        // one character: searched, not embedded ahead
        QueryCase{"oneLetter", QStringLiteral("r"), false, SearchPhase::words, 2, false, false},
        QueryCase{"blank", QStringLiteral("   "), false, SearchPhase::empty, 0, false, false},
        QueryCase{"codeAlone", QStringLiteral("code:"), true, SearchPhase::codeHint, 0, false, false},
        QueryCase{"codeWithoutFolders", QStringLiteral("code: parser"), false, SearchPhase::codeOff, 0, false, false},
        QueryCase{"slash", QStringLiteral("/dup"), false, SearchPhase::empty, 0, false, false},
        QueryCase{"pasteFilter", QStringLiteral("/PASTE  invoice "), false, SearchPhase::empty, 0, false, false},
        // exact queries run one exact search, nothing else
        QueryCase{"exact", QStringLiteral("exact:quarterly"), false, SearchPhase::words, 1, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SearchPanelPipeline, WordAndMeaningRequestsCarryTheirArguments)
{
    PanelRig rig;
    rig.type(QStringLiteral("budget -draft"));
    // The indexes come in call order: the word search leaves first, the meaning search follows
    // once the vectors are there. The size check guards the two subscripts below.
    const auto searches = rig.engine.indexes(Kind::search);
    ASSERT_EQ(searches.size(), 2u);
    const auto& words = rig.engine.calls[searches[0]];
    EXPECT_EQ(words.text, QStringLiteral("budget"));
    EXPECT_TRUE(words.prefixLast);
    EXPECT_FALSE(words.vector.has_value());

    // The negative word is embedded as an auxiliary text and subtracted.
    const auto embeds = rig.engine.indexes(Kind::embedQuery);
    // The order matters to the subscripts: the excluded word is requested first, the query text
    // second. Only the excluded one is flagged auxiliary.
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_EQ(rig.engine.calls[embeds[0]].text, QStringLiteral("draft"));
    EXPECT_TRUE(rig.engine.calls[embeds[0]].auxiliary);
    EXPECT_EQ(rig.engine.calls[embeds[1]].text, QStringLiteral("budget"));
    EXPECT_FALSE(rig.engine.calls[embeds[1]].auxiliary);

    const auto& meaning = rig.engine.calls[searches[1]];
    EXPECT_FALSE(meaning.prefixLast);
    ASSERT_TRUE(meaning.vector.has_value());
    // The query counts with weight 1.0 and the excluded word with 0.3; the second vector is empty
    // because there is no picture. The floats are compared exactly, which works because the test
    // goes through the same combine function as the panel is expected to.
    const auto expected = Vectors::combine(FakeEngine::vectorFor(QStringLiteral("budget")).values, std::nullopt, 1.0f,
                                           FakeEngine::vectorFor(QStringLiteral("draft")).values, 0.3f);
    EXPECT_EQ(meaning.vector->values, expected);
}

// Timeline from the keystroke: word rows at 10 ms, final rows in at 30 ms, still held at 119 ms,
// on screen by 121 ms. The hold counts from the keystroke, not from the arrival of the rows.
TEST(SearchPanelPipeline, FinalRowsWaitForTheHoldAndReplaceTheWordRows)
{
    PanelRig rig;
    rig.panel->show(false);
    rig.type(QStringLiteral("invoice"));
    const double typed = rig.clock.now;
    auto searches = rig.engine.openSearches();
    ASSERT_EQ(searches.size(), 2u);

    rig.clock.advance(0.010);
    rig.engine.answerSearch(searches[0], hitsAt({"/home/user/Documents/invoice-1.pdf"}));
    EXPECT_EQ(rig.panel->phase(), SearchPhase::words);
    EXPECT_EQ(rig.panel->results().ranked.size(), 1u);

    rig.clock.advance(0.020);
    rig.engine.answerSearch(searches[1], hitsAt({"/home/user/Documents/invoice-2.pdf", "/home/user/Documents/a.pdf"}));
    // Arrived at 30 ms: held.
    EXPECT_EQ(rig.panel->phase(), SearchPhase::words);
    // 30 + 89 = 119 ms, one millisecond short of the hold; the next step of 2 ms crosses it.
    rig.clock.advance(0.089);
    EXPECT_EQ(rig.panel->phase(), SearchPhase::words);
    rig.clock.advance(0.002);
    EXPECT_EQ(rig.panel->phase(), SearchPhase::meaning);
    EXPECT_GE(rig.clock.now - typed, SearchPanelController::finalHoldSeconds);
    // Two rows and not three: the final rows take the place of invoice-1.pdf instead of being
    // added to it.
    EXPECT_EQ(rig.panel->results().ranked.size(), 2u);
    EXPECT_EQ(rig.panel->finalGeneration(), rig.panel->generation());
    // The 7 equals the length of "invoice"; the query text itself is not in the line. The embed
    // time is 0 ms because the fake vector comes without the clock moving, and the search time is
    // the 30 ms until the answer.
    EXPECT_TRUE(rig.log.contains(QStringLiteral("search (7): words 1 hits in 10 ms")));
    EXPECT_TRUE(rig.log.contains(QStringLiteral("search (7): meaning 2 hits (2 strong) \u00B7 embed 0 ms \u00B7 "
                                                "search 30 ms \u00B7 shown 120 ms after the last keystroke")))
        << rig.log.join('\n').toStdString();
}

// The two answers come in reverse order here. The final rows are on screen before the word answer
// arrives, and that answer must change neither the phase nor the rows.
TEST(SearchPanelPipeline, LateWordRowsAfterTheFinalRowsAreDropped)
{
    PanelRig rig;
    rig.type(QStringLiteral("invoice"));
    auto searches = rig.engine.openSearches();
    rig.engine.answerSearch(searches[1], hitsAt({"/a/final.pdf"}));
    // 200 ms is well past the 120 ms hold, so the final rows are showing before the late answer is
    // given.
    rig.clock.advance(0.2);
    ASSERT_EQ(rig.panel->phase(), SearchPhase::meaning);
    rig.engine.answerSearch(searches[0], hitsAt({"/a/words.pdf"}));
    EXPECT_EQ(rig.panel->phase(), SearchPhase::meaning);
    EXPECT_EQ(rig.panel->results().ranked.front().url, QStringLiteral("/a/final.pdf"));
}

TEST(SearchPanelPipeline, ANewerKeystrokeDropsTheOlderGeneration)
{
    PanelRig rig;
    rig.type(QStringLiteral("inv"));
    const auto first = rig.engine.openSearches();
    rig.clock.advance(0.05);
    rig.type(QStringLiteral("invoice"));
    const auto all = rig.engine.openSearches();
    // Superseded requests stay in the fake's list: 0 and 1 belong to "inv", 2 and 3 to "invoice".
    // Index 3 is therefore the meaning search of the newer query.
    ASSERT_EQ(all.size(), 4u);
    // The first change's answers come in late and are ignored.
    rig.engine.answerSearch(first[0], hitsAt({"/old/words.pdf"}));
    rig.engine.answerSearch(first[1], hitsAt({"/old/final.pdf"}));
    // Long enough for any hold to run out, so stale final rows that had been kept waiting would
    // show up here.
    rig.clock.advance(0.5);
    EXPECT_TRUE(rig.panel->results().ranked.empty());
    EXPECT_EQ(rig.panel->phase(), SearchPhase::words);
    rig.engine.answerSearch(all[3], hitsAt({"/new/final.pdf"}));
    rig.clock.advance(0.2);
    ASSERT_EQ(rig.panel->results().ranked.size(), 1u);
    EXPECT_EQ(rig.panel->results().ranked.front().url, QStringLiteral("/new/final.pdf"));
}

TEST(SearchPanelPipeline, FailuresAndMissingVectors)
{
    PanelRig rig;
    // From here on each query vector has to be answered by hand, which lets the test give none.
    rig.engine.autoVectors = false;
    rig.type(QStringLiteral("notes"));
    const int embed = rig.engine.indexes(Kind::embedQuery).front();
    // Without a vector the second search still goes out, only with its vector left empty, and its
    // rows end in wordsOnly instead of meaning.
    rig.engine.answerVector(embed, std::nullopt);
    auto searches = rig.engine.openSearches();
    ASSERT_EQ(searches.size(), 2u);
    EXPECT_FALSE(rig.engine.calls[searches[1]].vector.has_value());
    rig.engine.answerSearch(searches[1], hitsAt({"/a/notes.txt"}));
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.panel->phase(), SearchPhase::wordsOnly);

    rig.type(QStringLiteral("notes2"));
    // The request of the first query is still in the list, so the newest one is taken from the
    // back.
    rig.engine.answerVector(rig.engine.indexes(Kind::embedQuery).back(), FakeEngine::vectorFor("x"));
    rig.engine.answerSearch(rig.engine.openSearches().back(), Engine::SearchFailure::queryFailed);
    rig.clock.advance(0.2);
    // A failed search also clears the rows: notes.txt from the query before must not stay under
    // the failed phase.
    EXPECT_EQ(rig.panel->phase(), SearchPhase::failed);
    EXPECT_TRUE(rig.panel->results().ranked.empty());
}

TEST(SearchPanelPipeline, RefreshAfterIndexUpdatesKeepsMarksAndSkipsTheHold)
{
    PanelRig rig;
    // The refresh depends on the panel being visible, as the last part of this test shows.
    rig.panel->show(false);
    rig.type(QStringLiteral("invoice"));
    auto searches = rig.engine.openSearches();
    rig.engine.answerSearch(searches[1], hitsAt({"/a/1.pdf", "/a/2.pdf"}));
    rig.clock.advance(0.2);
    // Marks /a/2.pdf, which is at index 1 now and at index 2 after the refresh. The mark must
    // follow the file and not the position.
    rig.panel->toggleMark(rig.panel->rows()[1]);
    const size_t before = rig.engine.indexes(Kind::search).size();

    // Updates faster than the delay keep postponing the refresh.
    rig.panel->handleIndexUpdated(true, false, false);
    rig.clock.advance(1.0);
    rig.panel->handleIndexUpdated(true, false, false);
    rig.clock.advance(1.0);
    EXPECT_EQ(rig.engine.indexes(Kind::search).size(), before);
    // A code-index change does not concern a main-index query.
    rig.panel->handleIndexUpdated(false, true, true);
    // Now 1.6 s after the last main-index update but only 0.6 s after the code one. The search
    // appears because the code update did not start the delay over.
    rig.clock.advance(0.6);
    EXPECT_EQ(rig.engine.indexes(Kind::search).size(), before + 1);  // meaning only, no word task
    const int refresh = rig.engine.openSearches().back();
    rig.engine.answerSearch(refresh, hitsAt({"/a/0.pdf", "/a/1.pdf", "/a/2.pdf"}));
    // No hold for a refresh.
    EXPECT_EQ(rig.panel->results().ranked.size(), 3u);
    EXPECT_EQ(rig.panel->markedIDs(), QSet<QString>{QStringLiteral("/a/2.pdf")});

    // Hidden: nothing.
    rig.panel->hide();
    // Hiding goes through a fade; it is ended by hand so that the panel is fully hidden before the
    // next update.
    rig.window->finishFade();
    const size_t hidden = rig.engine.indexes(Kind::search).size();
    // All three flags are set and 2 s is more than the delay seen above, so being hidden is what
    // is left to hold the search back.
    rig.panel->handleIndexUpdated(true, true, true);
    rig.clock.advance(2);
    EXPECT_EQ(rig.engine.indexes(Kind::search).size(), hidden);
}

TEST(SearchPanelPipeline, ImageQueryMixesThePictureWithTheWords)
{
    PanelRig rig;
    rig.panel->setQueryImage(QStringLiteral("/pics/cat.png"));
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::preparing);
    EXPECT_EQ(rig.panel->phase(), SearchPhase::words);  // preparing shows as words, without a search
    EXPECT_TRUE(rig.engine.openSearches().empty());
    // A stored vector is asked for first. Answering with none makes the panel embed the picture
    // file itself.
    rig.engine.answerVector(rig.engine.indexes(Kind::storedVector).back(), std::nullopt);
    const int embed = rig.engine.indexes(Kind::embedImage).back();
    EXPECT_EQ(rig.engine.calls[embed].text, QStringLiteral("/pics/cat.png"));
    Engine::QueryVector picture{{1, 0, 0, 0}, QStringLiteral("picture-model")};
    rig.engine.answerVector(embed, picture);
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::idle);
    // An image-only query runs the meaning task alone, without a hold.
    auto searches = rig.engine.openSearches();
    // There are no words yet, so no word search is sent, and the picture's vector goes out
    // unmixed.
    ASSERT_EQ(searches.size(), 1u);
    EXPECT_EQ(rig.engine.calls[searches[0]].vector->values, picture.values);
    rig.engine.answerSearch(searches[0], hitsAt({"/pics/dog.png"}));
    EXPECT_EQ(rig.panel->phase(), SearchPhase::meaning);

    rig.type(QStringLiteral("orange -night"));
    const auto meaning = rig.engine.calls[rig.engine.openSearches().back()];
    // With words added the picture stays the base: "orange" is mixed in at 0.8 and "night" counts
    // as the excluded word at 0.3.
    const auto expected = Vectors::combine(picture.values, FakeEngine::vectorFor(QStringLiteral("orange")).values, 0.8f,
                                           FakeEngine::vectorFor(QStringLiteral("night")).values, 0.3f);
    ASSERT_TRUE(meaning.vector.has_value());
    EXPECT_EQ(meaning.vector->values, expected);
    // The mixed vector keeps the source name of the picture's vector.
    EXPECT_EQ(meaning.vector->source, QStringLiteral("picture-model"));
}

TEST(SearchPanelPipeline, ANewerPictureOrAClearSupersedesAPreparation)
{
    PanelRig rig;
    rig.panel->setQueryImage(QStringLiteral("/pics/one.png"));
    const int firstStored = rig.engine.indexes(Kind::storedVector).back();
    rig.panel->setQueryImage(QStringLiteral("/pics/two.png"));
    const int secondStored = rig.engine.indexes(Kind::storedVector).back();
    // The answer for the first picture comes after the second was chosen. It must neither end the
    // preparation nor put its nines in place of the vector still to come.
    rig.engine.answerVector(firstStored, Engine::QueryVector{{9, 9, 9, 9}, "stored"});
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::preparing);
    EXPECT_EQ(rig.panel->queryImageURL(), QStringLiteral("/pics/two.png"));
    // A stored vector finishes the preparation directly, without embedding the file.
    rig.engine.answerVector(secondStored, Engine::QueryVector{{1, 2, 3, 4}, "stored"});
    ASSERT_TRUE(rig.panel->queryImageVector().has_value());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(rig.panel->queryImageVector()->values, (std::vector<float>{1, 2, 3, 4}));

    rig.panel->setQueryImage(QStringLiteral("/pics/three.png"));
    rig.panel->clearQueryImage();
    // The request for the third picture is still open when the picture is cleared; its answer must
    // not bring the picture or a vector back.
    rig.engine.answerVector(rig.engine.indexes(Kind::storedVector).back(), Engine::QueryVector{{5, 5, 5, 5}, "s"});
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::idle);
    EXPECT_FALSE(rig.panel->queryImageVector().has_value());
    EXPECT_FALSE(rig.panel->queryImageURL().has_value());
}

TEST(SearchPanelPipeline, AVideoWhoseStillNeverComesFailsAfterTheWait)
{
    PanelRig rig;
    std::function<void(QImage)> pending;
    // Keeps the callback instead of calling it, which stands for a still that does not arrive and
    // lets the test deliver it late.
    rig.host.videoStill = [&](const QString&, std::function<void(QImage)> done) { pending = std::move(done); };
    // Built again once videoStill is in place, so the controller under test starts out with this
    // hook.
    rig.panel = std::make_unique<SearchPanelController>(rig.engine, rig.host, rig.clock);
    rig.panel->setQueryImage(QStringLiteral("/clips/stuck.mp4"));
    rig.engine.answerVector(rig.engine.indexes(Kind::storedVector).back(), std::nullopt);
    ASSERT_TRUE(pending);
    // 0.1 s before the limit the panel still waits; the next 0.2 s ends 0.1 s after it.
    rig.clock.advance(SearchPanelController::videoStillWaitSeconds - 0.1);
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::preparing);
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::failed);
    EXPECT_EQ(rig.panel->phase(), SearchPhase::failed);
    // The still arriving after all changes nothing.
    QImage late(8, 8, QImage::Format_RGB32);
    late.fill(Qt::red);
    // Runs the stored callback after the timeout. The failed state must stay, and the image must
    // not reach the engine for embedding.
    pending(late);
    EXPECT_EQ(rig.panel->imageQueryState(), ImageQueryState::failed);
    EXPECT_TRUE(rig.engine.indexes(Kind::embedImageData).empty());
}

// The command line's find reads a query as the panel does: the same words,
// filters, kind of search and excluded words reach the engine.
TEST(SearchPanelPipeline, CommandLineFindSearchesAsThePanelDoes)
{
    const QString queries[] = {QStringLiteral("photos from last year"), QStringLiteral("budget -draft pdf"),
                               QStringLiteral("exact:quarterly"), QStringLiteral("code: parser")};
    for (const QString& query : queries) {
        SCOPED_TRACE(query.toStdString());
        PanelRig rig;
        // Without a code folder "code: parser" would end in codeOff and send no search to compare
        // with.
        rig.codeRoots = {QStringLiteral("/home/user/src")};
        rig.type(query);
        const auto panelSearches = rig.engine.indexes(Kind::search);
        ASSERT_FALSE(panelSearches.empty());
        // The last request is the meaning search where the panel sends two, and the single search
        // for an exact query. That is the one to compare, because find sends just one.
        const FakeEngine::Call& panel = rig.engine.calls[panelSearches.back()];

        // A second engine keeps the requests of find apart from those of the panel.
        FakeEngine engine;
        IntegrationHost host;
        host.hasController = [] { return true; };
        host.engine = [&]() -> PanelEngine* { return &engine; };
        // Both sides read the same clock, so "last year" gives the same date range in each.
        host.now = [&] { return rig.clock.wallTime(); };
        // Only the request is examined, so the result is ignored. The limit of 5 differs from the
        // panel's 40 and is left out of the comparison.
        IntentLogic(host).findFiles(query, 5, [](IntentLogic::FindResult) {});
        const auto findSearches = engine.indexes(Kind::search);
        ASSERT_EQ(findSearches.size(), 1u);
        const FakeEngine::Call& find = engine.calls[findSearches[0]];
        EXPECT_EQ(find.text, panel.text);
        EXPECT_EQ(find.filters, panel.filters);
        EXPECT_EQ(find.exact, panel.exact);
        EXPECT_EQ(find.code, panel.code);
        EXPECT_EQ(find.vector.has_value(), panel.vector.has_value());
        // The line above already reports a vector present on one side only; this guard just avoids
        // reading an empty optional.
        if (find.vector && panel.vector) EXPECT_EQ(find.vector->values, panel.vector->values);
    }
    // The first one is a search for pictures of last year, not for the words.
    PanelRig rig;
    rig.type(queries[0]);
    // Must hold before the next line reads the optional.
    ASSERT_TRUE(rig.panel->activeFilters().kinds);
    EXPECT_EQ(*rig.panel->activeFilters().kinds, QSet<FileKind>{FileKind::image});
    EXPECT_TRUE(rig.panel->activeFilters().minModified && rig.panel->activeFilters().maxModified);
}
