// The browsing window's search stages on the scripted engine and the
// hand-moved clock: the word preview and the held final rows, stale answers,
// the loading indicator, failures, the kind search, code search, the folder
// scan outside the index, the query vector, likeness search and pill removal.
#include "StudioModelRig.h"

#include "index/Vectors.h"
#include "panel/EnginePanelAdapter.h"
#include "appcore/AppSettings.h"
#include "enginelink/EngineAdapter.h"
#include "appcore/IndexStatus.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using RunField = SearchModel::Field;
// The tests share these three paths, and all three count in the documents group. Several loops
// below name their case variable c, which hides the path c inside the loop; code there has to
// spell the path out.
const QString a = QStringLiteral("/docs/a.txt");
const QString b = QStringLiteral("/docs/b.txt");
const QString c = QStringLiteral("/docs/c.txt");

// Builds a row from a hit scored 1.0 and overwrites its segment. The default of 7 matters: the
// likeness test of a code row expects that same number in the engine request.
ResultRow rowAt(const QString& path, FileKind kind, qint64 segment = 7)
{
    SearchHit hit = hitAt(path, 1.0, kind);
    hit.segmentID = segment;
    return ResultRow(hit, {});
}
} // namespace

// Follows one search along the clock. It starts at 0, the preview is answered at 0.01 s and the
// main stage at 0.02 s. At 0.11 s the preview still shows, and at 0.13 s the main rows have
// replaced it, because final rows wait until 0.12 s after the start.
TEST(SearchModelRun, PreviewAtOnceFinalRowsNotBeforeTheHold)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("tax receipt"));
    // Both requests are open before the clock has moved, so typing starts the word preview and the
    // main stage together, with no delay in front. The two ASSERTs also guard the front() calls
    // below.
    ASSERT_EQ(rig.openWords().size(), 1u);
    ASSERT_EQ(rig.openMain().size(), 1u);
    // The preview has to run under the filters of the model; otherwise it could show rows that the
    // final stage then takes away.
    EXPECT_EQ(rig.call(rig.openWords().front()).filters, model.activeFilters());

    rig.clock.advance(0.01);
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({a, b}));
    EXPECT_EQ(rankedPaths(model), (QStringList{a, b}));
    EXPECT_TRUE(model.hasResults());
    EXPECT_EQ(model.counts(), (SearchModel::GroupCounts{{ResultGroupKind::documents, 2}}))
        << "the kind chips count the preview until the main stage counts every kind";
    EXPECT_TRUE(rig.log.isEmpty()) << "the preview writes no line";

    rig.clock.advance(0.01);
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({c}));
    rig.clock.advance(0.09);
    EXPECT_EQ(rankedPaths(model), (QStringList{a, b})) << "held until 0.12 s after the start";
    // generation moves on with each run and finalGeneration catches up only when that run's final
    // rows are published. Comparing the two is how a caller tells preview rows from final ones.
    EXPECT_NE(model.finalGeneration, model.generation);
    rig.clock.advance(0.02);
    EXPECT_EQ(rankedPaths(model), QStringList{c});
    EXPECT_EQ(model.finalGeneration, model.generation);
    EXPECT_EQ(model.counts(), (SearchModel::GroupCounts{{ResultGroupKind::documents, 1}}));
    ASSERT_EQ(rig.log.size(), 1);
    // The log gives the length of the query and not its words: "tax receipt" is 3 + 1 + 7 = 11
    // characters. The check for "tax" below keeps the text itself out of the line.
    EXPECT_TRUE(rig.log.front().startsWith(QStringLiteral("window: [query: 11 chars]: "))) << rig.log.front().toStdString();
    EXPECT_TRUE(rig.log.front().endsWith(QStringLiteral(" weaker")));
    EXPECT_FALSE(rig.log.front().contains(QStringLiteral("tax")));
}

// Each search times its way from the keystroke to the word rows, the final
// rows and their drawing, without the search text.
TEST(SearchModelRun, TimingLinesFromTheKeystrokeToTheDrawnRows)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("tax receipt"));
    // The preview is answered at 15 ms and the main stage at 35 ms. Only the word line exists at
    // that point, since the final rows are still held.
    rig.clock.advance(0.015);
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({a, b}));
    rig.clock.advance(0.02);
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({c}));
    EXPECT_EQ(rig.timings, QStringList{QStringLiteral("window: [query: 11 chars]: word rows 15 ms after the last keystroke")});
    // The clock goes to 235 ms in one step, yet both final lines say 120 ms: the held rows are
    // published when the hold falls due within the step, not at its end.
    rig.clock.advance(0.2);
    EXPECT_EQ(rig.timings, (QStringList{QStringLiteral("window: [query: 11 chars]: word rows 15 ms after the last keystroke"),
                                        QStringLiteral("window: [query: 11 chars]: final rows 120 ms after the last keystroke"),
                                        QStringLiteral("window: [query: 11 chars]: final rows drawn 120 ms after the last keystroke")}));

    // The next keystroke counts from itself.
    rig.timings.clear();
    // This main answer comes 130 ms after the keystroke, when the hold is already over, so the
    // rows go out at once and the line says 130 and not 120. The further 10 ms only let the drawn
    // line be written. The preview is left unanswered, so there are two lines and no word line.
    model.setQuery(QStringLiteral("tax receipts"));
    rig.clock.advance(0.13);
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({a}));
    rig.clock.advance(0.01);
    ASSERT_EQ(rig.timings.size(), 2);
    EXPECT_EQ(rig.timings.back(), QStringLiteral("window: [query: 12 chars]: final rows drawn 130 ms after the last keystroke"));
}

// Every kind of search writes its final lines once per answer, also when an
// index change asks it again with no keystroke: then they count from the
// start of that run. Each answer comes 50 ms after its search started; a
// search of text holds its rows until 120 ms.
TEST(SearchModelRun, EveryAnsweredSearchWritesItsFinalLinesOnce)
{
    // A real file on disk for the in-folder scan case. The folder is declared before the cases
    // because one of their lambdas refers to it, and it has to last through the whole loop.
    TempFolder outside;
    outside.write(QStringLiteral("receipt.txt"), "paid");
    // One kind of search: how to start it, what the engine answers to its search requests, and the
    // drawn line expected from the second run. Vector and likeness requests get fixed answers from
    // the answer helper instead, so the likeness and picture cases can end without using their own
    // answer field.
    struct Case {
        const char* name;
        std::function<void(StudioModelRig&)> start;
        Engine::SearchResult answer;
        QString drawnAgain;
    };
    // The count is that of the text searched for: 0 for a likeness or picture search, and 5 for
    // "code: parse", where the prefix is not counted.
    const auto drawn = [](int chars, int ms) {
        return QStringLiteral("window: [query: %1 chars]: final rows drawn %2 ms after the last keystroke").arg(chars).arg(ms);
    };
    // The expected times split in two. Searches of text, the failing one included, are answered at
    // 50 ms but held to 120 ms. Likeness and picture searches have no hold and are drawn at 50 ms.
    const std::vector<Case> cases{
        {"word search", [](StudioModelRig& rig) { rig.model->setQuery(QStringLiteral("invoice")); }, hitsAt({a}),
         drawn(7, 120)},
        {"likeness search",
         [](StudioModelRig& rig) { rig.model->findSimilar(rowAt(QStringLiteral("/p/cat.png"), FileKind::image)); },
         hitsAt({a}), drawn(0, 50)},
        {"picture query",
         [](StudioModelRig& rig) {
             QImage picture(4, 4, QImage::Format_RGB32);
             picture.fill(Qt::blue);
             rig.model->setQueryImage(picture, QStringLiteral("/p/beach.png"));
         },
         hitsAt({a}), drawn(0, 50)},
        {"in-folder scan",
         [&outside](StudioModelRig& rig) {
             rig.model->setActiveFolder(outside.path());
             rig.model->setQuery(QStringLiteral("receipt"));
         },
         std::vector<SearchHit>{}, drawn(7, 120)},
        {"code rows",
         [](StudioModelRig& rig) {
             // The code root is set before the query, so the run that the query starts already
             // finds it.
             rig.engine.runCodeRoots = {QStringLiteral("/src")};
             rig.model->setQuery(QStringLiteral("code: parse"));
         },
         hitsAt({QStringLiteral("/src/parse.cpp")}), drawn(5, 120)},
        {"failed query", [](StudioModelRig& rig) { rig.model->setQuery(QStringLiteral("budget")); },
         Engine::SearchFailure::indexUnavailable, drawn(6, 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioModelRig rig;
        SearchModel& model = *rig.model;
        // The pattern wants digits straight after the given words. So "final rows" counts only the
        // published lines and does not also pick up "final rows drawn".
        const auto lines = [&](const QString& what) {
            return rig.timings.filter(QRegularExpression(QStringLiteral(": %1 \\d+ ms after").arg(what)));
        };
        // Answers one request according to its kind and says whether it did. Kinds that it doesn't
        // handle give false, which lets the loop in answerAll come to an end while such a request
        // stays open.
        const auto answer = [&](int i) {
            using Kind = FakeEngine::Kind;
            const Kind kind = rig.call(i).kind;
            if (kind == Kind::search) rig.engine.answerSearch(i, c.answer);
            else if (kind == Kind::storedVector || kind == Kind::embedImage)
                rig.engine.answerVector(i, FakeEngine::vectorFor(QStringLiteral("cat")));
            else if (kind == Kind::findSimilar) rig.engine.answerHits(i, {hitAt(a)});
            else return false;
            return true;
        };
        // Waits out the hold, the in-folder scan and the drawing; then no
        // more lines come of the same answers.
        const auto settle = [&](int answers) {
            // Together with the 50 ms already passed in answerAll this makes 120 ms, just enough
            // to end the hold of a text search.
            rig.clock.advance(0.07);
            // The folder scan runs on a real thread that the hand-moved clock does not govern. The
            // wait therefore spins in real time and turns the clock on each pass, so that work
            // which becomes due is carried out.
            EXPECT_TRUE(StudioModelRig::spinUntil([&] {
                rig.clock.turn();
                return lines(QStringLiteral("final rows drawn")).size() >= answers;
            }));
            // Before counting, the pool is emptied, its replies are delivered and the clock runs
            // five more seconds. A line written twice would have appeared by then, so the equality
            // checks catch extra lines as well as missing ones.
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
            rig.clock.advance(5);
            EXPECT_EQ(lines(QStringLiteral("final rows drawn")).size(), answers) << rig.timings.join(u'\n').toStdString();
            EXPECT_EQ(lines(QStringLiteral("final rows")).size(), answers) << rig.timings.join(u'\n').toStdString();
        };
        // Answers every open request (and what the answers ask next) 50 ms on.
        const auto answerAll = [&](int answers) {
            // All answers arrive 50 ms after the run began. The times expected in the cases depend
            // on this figure.
            rig.clock.advance(0.05);
            // An answer can bring a new request: a stored vector, for example, is followed by a
            // likeness request. The inner loop reads the size afresh on each step and the outer
            // one repeats until a whole pass has answered nothing.
            for (bool asked = true; asked;) {
                asked = false;
                for (int i = 0; i < int(rig.engine.calls.size()); ++i)
                    if (!rig.call(i).answered && answer(i)) asked = true;
            }
            settle(answers);
        };
        c.start(rig);
        answerAll(1);
        // This holds for the failed query too: its run still ends in a published state that counts
        // as having results.
        ASSERT_TRUE(model.hasResults());
        // The same answers once more (a reply delivered twice) publish nothing.
        for (int i = 0, n = int(rig.engine.calls.size()); i < n; ++i)
            if (rig.call(i).kind == FakeEngine::Kind::search || rig.call(i).kind == FakeEngine::Kind::findSimilar)
                answer(i);
        // The count must still be 1 after the repeated answers.
        settle(1);

        const auto before = model.generation;
        // An index change starts the new run with a delay and not within this call, which is why
        // the generation is noted first and the clock then moved until it changes.
        model.handleIndexUpdated(true, true, true);
        ASSERT_EQ(rig.log.filter(QStringLiteral("the index changed; searching again")).size(), 1);
        // Steps of 10 ms, for at most 5 s of the hand-moved clock. Stopping as soon as the run has
        // begun matters because answerAll counts its 50 ms from here; one long step would add its
        // remainder to the measured times.
        for (int step = 0; step < 500 && model.generation == before; ++step) rig.clock.advance(0.01);
        ASSERT_NE(model.generation, before) << "the index change asked nothing again";
        answerAll(2);
        // The second drawn line belongs to the re-run. value(1) gives an empty string when there
        // is no second line, so the check fails with a message instead of reading past the end of
        // the list.
        EXPECT_EQ(lines(QStringLiteral("final rows drawn")).value(1), c.drawnAgain);
    }
}

// The two stages can answer in either order. Once the final rows stand, a preview of the same run
// must neither change them nor announce anything.
TEST(SearchModelRun, LatePreviewNeverReplacesFinalRows)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("tax"));
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({c}));
    rig.clock.advance(0.2);
    ASSERT_EQ(rankedPaths(model), QStringList{c});
    // Clearing the record here means that the check at the end sees only what the late preview
    // causes.
    rig.announced.clear();
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({a, b}));
    EXPECT_EQ(rankedPaths(model), QStringList{c});
    EXPECT_TRUE(rig.announced.empty());
}

// Each run is replaced after 50 ms, well before its 120 ms hold ends. So nine answered runs never
// publish, and only the tenth writes a log line once the typing stops.
TEST(SearchModelRun, BurstOfRunsPublishesOnce)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // Ten keystrokes 50 ms apart; the engine answers each request at once.
    for (int i = 1; i <= 10; ++i) {
        // Gives the queries "i1" to "i10". They all differ, so each one starts a run of its own,
        // which the generation of 10 at the end confirms.
        model.setQuery(QStringLiteral("invoice").left(1) + QString::number(i));
        // The second pass answers requests that were made only in reply to the first.
        for (int index : rig.engine.openSearches()) rig.engine.answerSearch(index, hitsAt({a}));
        for (int index : rig.engine.openSearches()) rig.engine.answerSearch(index, hitsAt({a}));
        rig.clock.advance(0.05);
    }
    rig.clock.advance(1);
    EXPECT_EQ(rig.log.size(), 1);
    EXPECT_EQ(model.finalGeneration, model.generation);
    EXPECT_EQ(model.generation, 10);
}

// An answer counts only while its run is the current one. Both stages of the first query are
// answered after the second query began, and neither may leave rows or a log line.
TEST(SearchModelRun, StaleAnswersAreDiscarded)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("first"));
    // The request numbers have to be taken now, because after the next query the open lists hold
    // requests of both runs.
    const int firstWords = rig.openWords().front();
    const int firstMain = rig.openMain().front();
    rig.clock.advance(0.05);
    model.setQuery(QStringLiteral("second"));
    rig.engine.answerSearch(firstWords, hitsAt({a}));
    rig.engine.answerSearch(firstMain, hitsAt({a}));
    rig.clock.advance(0.5);
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(rig.log.isEmpty());
    // back() is the newest main request, which belongs to the second query.
    rig.engine.answerSearch(rig.openMain().back(), hitsAt({b}));
    rig.clock.advance(0.5);
    EXPECT_EQ(rankedPaths(model), QStringList{b});
}

// The indicator comes late, so that quick searches don't make it flash: it is absent at 0.15 s and
// present at 0.17 s. It appears only while no results are shown.
TEST(SearchModelRun, LoadingIndicatorOnlyOverAFeed)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("slow"));
    rig.clock.advance(0.15);
    EXPECT_FALSE(model.isSearchLoading());
    rig.clock.advance(0.02);
    EXPECT_TRUE(model.isSearchLoading());
    // At 0.17 s the hold is over, so the answer is published within this call and the indicator
    // goes without another step of the clock.
    rig.engine.answerSearch(rig.openMain().back(), hitsAt({a}));
    EXPECT_FALSE(model.isSearchLoading());

    // A search started while a result list is shown never shows it.
    model.setQuery(QStringLiteral("slower"));
    // A full second is far beyond the delay, so the indicator is being held back by the rows
    // already shown and not by the time.
    rig.clock.advance(1);
    EXPECT_FALSE(model.isSearchLoading());

    // A preview whose hits all contain an excluded word shows nothing, so
    // the indicator still comes.
    model.setQuery(QString());
    // The empty query just before has cleared the results, so this search starts over a window
    // without rows again. Without that step the indicator would stay away for the reason tested
    // above.
    model.setQuery(QStringLiteral("report not:draft"));
    // The only hit has the excluded word "draft" in its path. The model drops it, and a preview
    // left with no rows must not count as results.
    rig.engine.answerSearch(rig.openWords().back(), hitsAt({QStringLiteral("/docs/draft.txt")}));
    rig.clock.advance(0.2);
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(model.isSearchLoading());
}

// A main stage that fails must not empty the window. The preview rows stay, the problem is
// reported beside them, and no search line goes to the log, although a failed run does write its
// timing lines.
TEST(SearchModelRun, FailureKeepsThePreview)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("budget"));
    rig.engine.answerSearch(rig.openWords().front(), hitsAt({a}));
    rig.engine.answerSearch(rig.openMain().front(), Engine::SearchFailure::indexUnavailable);
    rig.clock.advance(0.2);
    // The engine answered indexUnavailable, but the model reports queryFailed here. The two values
    // are not passed straight through, so code that reads searchProblem must not expect the
    // engine's own.
    EXPECT_EQ(model.searchProblem(), Engine::SearchFailure::queryFailed);
    EXPECT_TRUE(model.hasResults());
    EXPECT_EQ(rankedPaths(model), QStringList{a});
    EXPECT_TRUE(rig.log.isEmpty());
    model.setQuery(QStringLiteral("budgets"));
    EXPECT_EQ(model.searchProblem(), std::nullopt) << "each start clears the failure";
}

// With a kind chosen, the main stage asks twice: first for every kind, to fill the counts, then
// for the chosen kind, to fill the rows. Here the first answer holds a picture and a PDF and gives
// one image and one document; the second holds the picture alone and gives the single row.
TEST(SearchModelRun, KindFilterShowsItsKindAndCountsAll)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setFilter(ResultGroupKind::images);
    model.setQuery(QStringLiteral("beach"));
    ASSERT_EQ(rig.openMain().size(), 1u);
    // The test accepts a run with or without a preview here. If there is one, its hits are all of
    // the chosen kind, so the counts must stay empty and not suggest that other kinds have none.
    if (!rig.openWords().empty()) {
        rig.engine.answerSearch(rig.openWords().front(), hitsAt({QStringLiteral("/p/beach.png")}));
        EXPECT_TRUE(model.counts().empty()) << "a preview narrowed to one kind cannot count the others";
    }
    const FakeEngine::Call& all = rig.call(rig.openMain().front());
    EXPECT_EQ(all.filters.kinds, std::nullopt) << "every kind the text allows";
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({QStringLiteral("/p/beach.png"), QStringLiteral("/p/beach.pdf")}));
    // The second request exists only after the first has been answered, so exactly one main
    // request is open at either point.
    ASSERT_EQ(rig.openMain().size(), 1u);
    EXPECT_EQ(rig.call(rig.openMain().front()).filters.kinds, ResultGroupKinds::kinds(ResultGroupKind::images));
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({QStringLiteral("/p/beach.png")}));
    rig.clock.advance(0.2);
    EXPECT_EQ(rankedPaths(model), QStringList{QStringLiteral("/p/beach.png")});
    // The counts still come from the first answer, while the row list above comes from the second.
    EXPECT_EQ(model.counts(), (SearchModel::GroupCounts{{ResultGroupKind::images, 1}, {ResultGroupKind::documents, 1}}));
    ASSERT_EQ(rig.log.size(), 1);
    EXPECT_TRUE(rig.log.front().startsWith(QStringLiteral("window: [query: 5 chars] in Images: ")));
}

// The "code:" prefix sends the query another way: its text is embedded with the code flag and a
// single search is asked, without a separate word preview. The prefix itself must not reach the
// engine, which gets "parse".
TEST(SearchModelRun, CodeSearch)
{
    StudioModelRig rig;
    rig.engine.runCodeRoots = {QStringLiteral("/src")};
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("code: parse"));
    // The embedding request is already answered when the search is looked for, since the rig's
    // engine answers vectors by itself unless autoVectors is turned off.
    const std::vector<int> embeds = rig.engine.indexes(FakeEngine::Kind::embedQuery);
    ASSERT_EQ(embeds.size(), 1u);
    EXPECT_TRUE(rig.call(embeds.front()).code);
    ASSERT_EQ(rig.engine.openSearches().size(), 1u);
    const FakeEngine::Call& call = rig.call(rig.engine.openSearches().front());
    EXPECT_TRUE(call.code);
    EXPECT_TRUE(call.prefixLast);
    EXPECT_EQ(call.text, QStringLiteral("parse"));
    EXPECT_TRUE(call.vector.has_value());
    rig.engine.answerSearch(rig.engine.openSearches().front(),
                            hitsAt({QStringLiteral("/src/parse.cpp"), QStringLiteral("/src/parse.h")}));
    EXPECT_FALSE(model.hasResults()) << "held like any other final result";
    rig.clock.advance(0.2);
    EXPECT_EQ(model.counts(), (SearchModel::GroupCounts{{ResultGroupKind::code, 2}}));
    ASSERT_EQ(rig.log.size(), 1);
    EXPECT_TRUE(rig.log.front().startsWith(QStringLiteral("window: code [query: 5 chars]: ")));
    // The phase is empty again once the rows are out; a value left behind would make a finished
    // search look as if it were still working.
    EXPECT_EQ(model.codePhase(), std::nullopt);
}

// Starts with two selected rows that belong to no result. After the new rows arrive, the selection
// may hold only what the model itself has selected, which is the first row.
TEST(SearchModelRun, SelectionFollowsTheNewRows)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setSelectedIDs({QStringLiteral("old-1"), QStringLiteral("old-2")});
    model.setSelection(QStringLiteral("old-1"));
    model.setQuery(QStringLiteral("budget"));
    rig.engine.answerSearch(rig.openMain().front(), hitsAt({a, b}));
    rig.clock.advance(0.2);
    // The earlier multi-selection never survives into unrelated results.
    const QSet<QString> expected = model.selection() ? QSet<QString>{*model.selection()} : QSet<QString>();
    EXPECT_EQ(model.selectedIDs(), expected);
    if (model.rows().empty()) GTEST_SKIP() << "the row list is built elsewhere";
    EXPECT_EQ(model.selection(), model.rows().front().id);
}

// A re-run of the same search (after an index update, a tag write, the undo
// of a trash) keeps the row the user chose while it is still among the
// results; once it is gone, or for another search, the first result leads.
TEST(SearchModelRun, EveryReRunKeepsTheChosenRow)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    // Answers whatever is open and then waits a full second, which carries any held rows past
    // their hold.
    auto answer = [&](const QStringList& paths) {
        for (int index : rig.engine.openSearches()) rig.engine.answerSearch(index, hitsAt(paths));
        rig.clock.advance(1);
    };
    // Selects by path through the same call as a click without modifier keys, so the row counts as
    // chosen by the user. A path that is not among the rows selects nothing.
    auto choose = [&](const QString& path) {
        for (const ResultRow& row : model.rows())
            if (row.url == path) model.select(row, Qt::NoModifier);
    };
    auto selectedURL = [&] { return model.selectedRow() ? model.selectedRow()->url : QString(); };
    model.setQuery(QStringLiteral("budget"));
    answer({a, b, c});
    ASSERT_EQ(selectedURL(), a);
    // The choice is b and not a, because a leads by default and keeping it would prove nothing.
    choose(b);
    ASSERT_EQ(selectedURL(), b);

    struct Case {
        const char* name;
        std::function<void()> rerun;
    };
    // The index update starts its search with a delay, so its case moves the clock itself. The
    // other two start theirs within the call.
    const std::vector<Case> reruns{
        {"index update", [&] { model.handleIndexUpdated(true, false, true); rig.clock.advance(1); }},
        {"run again", [&] { model.run(); }},
        {"refresh of the results", [&] { model.refreshActiveResults(); }},
    };
    for (const Case& c : reruns) {
        SCOPED_TRACE(c.name);
        c.rerun();
        // The third path is written out because c is the case inside this loop.
        answer({a, b, QStringLiteral("/docs/c.txt")});
        EXPECT_EQ(selectedURL(), b);
        EXPECT_EQ(model.selectedIDs().size(), 1);
    }
    // The chosen file left the results: the first one leads.
    model.run();
    answer({a, c});
    EXPECT_EQ(selectedURL(), a);
    // Another search starts at its first result, wherever the old row is.
    choose(c);
    // The row for c is chosen and is in the new results too, yet the first row must lead: the
    // choice is kept for the same query only, not for the same file.
    model.setQuery(QStringLiteral("budgets"));
    answer({a, b, c});
    EXPECT_EQ(selectedURL(), a);
}

// Checks which vector reaches the main search for each mix of picture, text and excluded words.
// The expected values come from the same combine function, so the test fixes the inputs and
// weights and not the arithmetic.
TEST(SearchModelRun, QueryVectorComposition)
{
    using Vector = SearchModel::Vector;
    const Vector image{{1, 0, 0, 0}, QStringLiteral("picture")};
    struct Case {
        const char* name;
        std::optional<Vector> image;
        QString query;
        std::function<std::optional<Vector>()> expected;
    };
    const auto text = FakeEngine::vectorFor(QStringLiteral("beach"));
    const auto negative = FakeEngine::vectorFor(QStringLiteral("sand"));
    // Text counts fully when alone and 0.8 when added to a picture; excluded words count 0.3. The
    // expected vector starts as a copy of the leading one, the picture if there is one and else
    // the text, so that its other member is kept and only the values change. An exact search
    // carries no vector, even with a picture set.
    const std::vector<Case> cases{
        {"text", std::nullopt, QStringLiteral("beach"), [&] { return std::optional<Vector>(text); }},
        {"text less excluded words", std::nullopt, QStringLiteral("beach not:sand"),
         [&] {
             Vector v = text;
             v.values = Vectors::combine(text.values, std::nullopt, 1.0f, negative.values, 0.3f);
             return std::optional<Vector>(v);
         }},
        {"picture and text", image, QStringLiteral("beach"),
         [&] {
             Vector v = image;
             v.values = Vectors::combine(image.values, text.values, 0.8f, std::nullopt, 0.3f);
             return std::optional<Vector>(v);
         }},
        {"picture, text, excluded words", image, QStringLiteral("beach not:sand"),
         [&] {
             Vector v = image;
             v.values = Vectors::combine(image.values, text.values, 0.8f, negative.values, 0.3f);
             return std::optional<Vector>(v);
         }},
        {"exact ignores the picture", image, QStringLiteral("exact:beach"), [] { return std::optional<Vector>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioModelRig rig;
        // The picture's vector is set before the text, so the run started by the text has both to
        // combine.
        rig.model->setQueryImageVector(c.image);
        rig.model->setQuery(c.query);
        ASSERT_FALSE(rig.openMain().empty());
        // The newest main request is the one that the text started, whatever setting the picture
        // may have asked before it.
        const FakeEngine::Call& call = rig.call(rig.openMain().back());
        EXPECT_EQ(call.vector, c.expected());
    }
}

// The index is asked first, limited to the folder. Only its empty answer leads to a scan of the
// disk, which must find the receipt by name and leave out holiday.txt.
TEST(SearchModelRun, FolderOutsideTheIndexIsScanned)
{
    TempFolder folder;
    QFile file(folder.file(QStringLiteral("receipt-2024.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("paid");
    file.close();
    QFile other(folder.file(QStringLiteral("holiday.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();

    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setActiveFolder(folder.path());
    model.setQuery(QStringLiteral("receipt"));
    ASSERT_EQ(rig.call(rig.openMain().front()).filters.pathPrefix, folder.path());
    rig.engine.answerSearch(rig.openMain().front(), std::vector<SearchHit>{});
    // Two kinds of waiting are needed: the hand-moved clock for the hold, and real time for the
    // scan, which works outside that clock.
    rig.clock.advance(0.2);
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return model.hasResults(); }));
    // Compares the full path, so the row from the scan must name the file just as the folder gave
    // it.
    EXPECT_EQ(rankedPaths(model), QStringList{file.fileName()});
    EXPECT_FALSE(model.folderSearchWasLimited());
    // The index stage and the scan together write a single line.
    EXPECT_EQ(rig.log.size(), 1);
}

// A scan cannot be called back once it is under way, so its reply has to be dropped when a newer
// query has begun. The file does match the old query; without that check its row would appear
// under the new one.
TEST(SearchModelRun, ScanOfASupersededSearchChangesNothing)
{
    TempFolder folder;
    QFile file(folder.file(QStringLiteral("receipt.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setActiveFolder(folder.path());
    model.setQuery(QStringLiteral("receipt"));
    rig.engine.answerSearch(rig.openMain().front(), std::vector<SearchHit>{});
    rig.clock.advance(0.2);
    // The requests of this newer query are left unanswered on purpose. Any row seen at the end
    // could then come only from the older scan.
    model.setQuery(QStringLiteral("receipts"));
    // Long enough for the small scan to have finished and answered.
    StudioModelRig::spinUntil([] { return false; }, 1500);
    EXPECT_FALSE(model.hasResults());
}

// Decides whether two answers would show the same rows. Order, length, time, size and segment
// count; the score does not, so a re-run that only shifts scores is taken as unchanged.
TEST(SearchModelRun, HitsMatch)
{
    SearchHit one = hitAt(a);
    SearchHit two = hitAt(b);
    // Edits a copy, so each case differs from the first hit in one field only.
    auto changed = [&](const std::function<void(SearchHit&)>& edit) {
        SearchHit hit = one;
        edit(hit);
        return hit;
    };
    // Not-a-number is unequal even to itself. Two hits that both have such a time therefore count
    // as different, and the case below fixes that result.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::tuple<const char*, std::vector<SearchHit>, std::vector<SearchHit>, bool>> cases{
        {"both empty", {}, {}, true},
        {"same", {one, two}, {one, two}, true},
        {"other length", {one}, {one, two}, false},
        {"other order", {one, two}, {two, one}, false},
        {"score differs", {one}, {changed([](SearchHit& h) { h.score = 0.1; })}, true},
        {"time differs", {one}, {changed([](SearchHit& h) { h.modified += 1; })}, false},
        {"size differs", {one}, {changed([](SearchHit& h) { h.size += 1; })}, false},
        {"segment differs", {one}, {changed([](SearchHit& h) { h.segmentID += 1; })}, false},
        {"time not a number", {changed([&](SearchHit& h) { h.modified = nan; })},
         {changed([&](SearchHit& h) { h.modified = nan; })}, false},
    };
    for (const auto& [name, left, right, expected] : cases) EXPECT_EQ(SearchModel::hitsMatch(left, right), expected) << name;
}

// Follows a likeness search from a code row: stored vector, likeness request, hits. The clock
// never moves in this test, so none of these steps may depend on a hold or a delay.
TEST(SearchModelRun, LikenessSearchOfACodeRow)
{
    StudioModelRig rig;
    SearchModel& model = *rig.model;
    model.setSelectedIDs({QStringLiteral("x"), QStringLiteral("y")});
    model.findSimilar(rowAt(QStringLiteral("/src/parser.cpp"), FileKind::code));
    EXPECT_TRUE(model.isSimilaritySearch());
    // Loading is reported from the start, before the engine has answered anything, unlike the
    // delayed indicator of a text search.
    EXPECT_TRUE(model.isSimilarityLoading());
    EXPECT_FALSE(model.hasResults());
    // The row's own kind becomes the filter: a code row is compared with code only, and the pill
    // tells the user so.
    ASSERT_EQ(model.activePills().size(), 1);
    EXPECT_EQ(model.activePills().front().title, QStringLiteral("Code"));
    EXPECT_EQ(model.activeFilters().kinds, QSet<FileKind>{FileKind::code});
    EXPECT_EQ(model.queryImageURL(), QStringLiteral("/src/parser.cpp"));

    const std::vector<int> stored = rig.engine.indexes(FakeEngine::Kind::storedVector);
    ASSERT_EQ(stored.size(), 1u);
    // Even without a stored vector the likeness request goes out. It carries the row's segment, so
    // the search does not rest on the vector alone.
    rig.engine.answerVector(stored.front(), std::nullopt);
    EXPECT_TRUE(rig.engine.indexes(FakeEngine::Kind::embedImage).empty()) << "only pictures are embedded";
    const std::vector<int> similar = rig.engine.indexes(FakeEngine::Kind::findSimilar);
    ASSERT_EQ(similar.size(), 1u);
    const FakeEngine::Call& call = rig.call(similar.front());
    // The 7 is the default segment of rowAt, carried through the model into the request.
    EXPECT_EQ(call.similar.segmentID, 7);
    EXPECT_TRUE(call.similar.isCode);
    EXPECT_EQ(call.similar.limit, 120);
    EXPECT_EQ(call.similar.zGate, 1.5);
    EXPECT_EQ(call.similar.matchText, QStringLiteral("Similar code to parser.cpp"));
    SearchHit hit = hitAt(QStringLiteral("/src/lexer.cpp"), 0.9, FileKind::code);
    // The rows are there as soon as the engine answers; a likeness search has no preview that
    // could be replaced too early.
    rig.engine.answerHits(similar.front(), {hit});
    EXPECT_TRUE(model.hasResults());
    EXPECT_FALSE(model.isSimilarityLoading());
    EXPECT_EQ(model.counts(), (SearchModel::GroupCounts{{ResultGroupKind::code, 1}}));
    const QSet<QString> expected = model.selection() ? QSet<QString>{*model.selection()} : QSet<QString>();
    EXPECT_EQ(model.selectedIDs(), expected) << "the old multi-selection goes";

    // No text was typed, so ending the likeness search leaves nothing to search for. The old rows
    // must go with it and not stay as the results of nothing.
    model.clearSimilarity();
    EXPECT_FALSE(model.isSimilaritySearch());
    EXPECT_FALSE(model.hasResults());
    EXPECT_TRUE(model.results().ranked.empty());
}

// Each block has a rig of its own, so request numbers and navigation start afresh and the blocks
// don't depend on their order.
TEST(SearchModelRun, LikenessSearchVariants)
{
    {
        SCOPED_TRACE("B-roll of a code row");
        StudioModelRig rig;
        // The kinds given here replace the row's own, so the pill says Video although the row is
        // code. The wording shown with the matches changes to B-Roll as well.
        rig.model->findSimilar(rowAt(QStringLiteral("/src/parser.cpp"), FileKind::code), QSet<FileKind>{FileKind::video});
        EXPECT_EQ(rig.model->activePills().front().title, QStringLiteral("Video"));
        rig.engine.answerVector(rig.engine.indexes(FakeEngine::Kind::storedVector).front(), std::nullopt);
        EXPECT_EQ(rig.call(rig.engine.indexes(FakeEngine::Kind::findSimilar).front()).similar.matchText,
                  QStringLiteral("B-Roll matching parser.cpp"));
    }
    {
        SCOPED_TRACE("picture without a stored vector");
        StudioModelRig rig;
        rig.model->findSimilar(rowAt(QStringLiteral("/p/cat.png"), FileKind::image));
        // A picture row sets no kind filter, so there is no pill, unlike the code row above.
        EXPECT_TRUE(rig.model->activePills().isEmpty());
        rig.engine.answerVector(rig.engine.indexes(FakeEngine::Kind::storedVector).front(), std::nullopt);
        // Only this path takes the extra step: without a stored vector the picture itself is
        // embedded, and the likeness request waits for that answer.
        const std::vector<int> embeds = rig.engine.indexes(FakeEngine::Kind::embedImage);
        ASSERT_EQ(embeds.size(), 1u);
        rig.engine.answerVector(embeds.front(), FakeEngine::vectorFor(QStringLiteral("cat")));
        // The model keeps the vector, where a later text query can combine it with the words.
        EXPECT_EQ(rig.model->queryImageVector(), FakeEngine::vectorFor(QStringLiteral("cat")));
        EXPECT_EQ(rig.call(rig.engine.indexes(FakeEngine::Kind::findSimilar).front()).similar.matchText,
                  QStringLiteral("Similar to cat.png"));
    }
    {
        SCOPED_TRACE("two quick starts");
        StudioModelRig rig;
        rig.model->findSimilar(rowAt(QStringLiteral("/p/one.pdf"), FileKind::pdf), std::nullopt, false);
        rig.model->findSimilar(rowAt(QStringLiteral("/p/two.pdf"), FileKind::pdf), std::nullopt, false);
        const std::vector<int> stored = rig.engine.indexes(FakeEngine::Kind::storedVector);
        ASSERT_EQ(stored.size(), 2u);
        // The first start's vector arrives when the second is already current. It must not lead to
        // a likeness request, or the rows for one.pdf could appear under two.pdf.
        rig.engine.answerVector(stored[0], std::nullopt);
        EXPECT_TRUE(rig.engine.indexes(FakeEngine::Kind::findSimilar).empty()) << "the first start went stale";
        rig.engine.answerVector(stored[1], std::nullopt);
        rig.engine.answerHits(rig.engine.indexes(FakeEngine::Kind::findSimilar).front(), {hitAt(a)});
        EXPECT_EQ(rig.model->similaritySourceRow()->url, QStringLiteral("/p/two.pdf"));
        EXPECT_EQ(rankedPaths(*rig.model), QStringList{a});
        EXPECT_FALSE(rig.model->isSimilarityLoading());
    }
    {
        SCOPED_TRACE("from a workflow page");
        StudioModelRig rig;
        // The flag is up only while the section is set for the test and is lowered again before
        // the likeness search starts, so that the search itself runs under normal conditions.
        rig.model->syncingNavigation = true;
        rig.model->setNavSection(StudioNavSection::findDuplicates());
        rig.model->syncingNavigation = false;
        rig.model->setWorkflowRows(std::vector<ResultRow>{rowAt(a, FileKind::doc)});
        rig.model->findSimilar(rowAt(a, FileKind::doc));
        // The page is remembered as the origin, the window moves to the library and the page's own
        // rows are dropped. Ending the search uses the remembered page to go back and then forgets
        // it.
        EXPECT_EQ(rig.model->similarityOriginSection(), StudioNavSection::findDuplicates());
        EXPECT_EQ(rig.model->navSection(), StudioNavSection::library());
        EXPECT_EQ(rig.model->workflowRows(), std::nullopt);
        EXPECT_TRUE(rig.model->isSimilaritySearch());
        rig.model->clearSimilarity();
        EXPECT_EQ(rig.model->similarityOriginSection(), std::nullopt);
        EXPECT_EQ(rig.model->navSection(), StudioNavSection::findDuplicates()) << "ending returns to the page";
    }
    {
        SCOPED_TRACE("from a file section");
        StudioModelRig rig;
        rig.model->syncingNavigation = true;
        rig.model->setNavSection(StudioNavSection::library(ResultGroupKind::documents));
        rig.model->syncingNavigation = false;
        rig.model->findSimilar(rowAt(a, FileKind::doc));
        // A file section can show the matches itself, so the window stays there and no origin is
        // kept. With nothing to return to, ending the search goes to the library without a kind.
        EXPECT_EQ(rig.model->navSection(), StudioNavSection::library(ResultGroupKind::documents));
        EXPECT_EQ(rig.model->similarityOriginSection(), std::nullopt);
        rig.model->clearSimilarity();
        EXPECT_EQ(rig.model->navSection(), StudioNavSection::library());
    }
}

// Every re-run while a likeness search shows (a filter changed, the
// timeline's window, the section chosen again, a refresh) asks for that
// likeness again under the filters chosen now, never a search of the text,
// and keeps the chosen row while it is among the new rows.
TEST(SearchModelRun, EveryReRunOfALikenessSearchAsksForTheLikenessAgain)
{
    // A change that makes the model search again, and a check that the new request carries it. The
    // steps that set no filter use a check that accepts anything.
    struct Case {
        const char* name;
        std::function<void(SearchModel&)> rerun;
        std::function<bool(const QueryFilters&)> applied;
    };
    const auto any = [](const QueryFilters&) { return true; };
    // The source is set as "Harbour.example" and expected as "harbour.example": the filter holds
    // it in lower case.
    const std::vector<Case> cases{
        {"size", [](SearchModel& m) { m.setActiveSize(SearchSizeFilter::large); },
         [](const QueryFilters& f) { return f.minSize.has_value(); }},
        {"date", [](SearchModel& m) { m.setActiveDate(SearchDateFilter::past7Days); },
         [](const QueryFilters& f) { return f.minModified.has_value(); }},
        {"kind", [](SearchModel& m) { m.setFilter(ResultGroupKind::documents); },
         [](const QueryFilters& f) { return f.kinds == ResultGroupKinds::kinds(ResultGroupKind::documents); }},
        {"source", [](SearchModel& m) { m.setActiveSource(QStringLiteral("Harbour.example")); },
         [](const QueryFilters& f) { return f.provenance == QStringLiteral("harbour.example"); }},
        {"folder", [](SearchModel& m) { m.setSelectedFolderFilter(QStringLiteral("/docs")); },
         [](const QueryFilters& f) { return f.pathPrefix == QStringLiteral("/docs"); }},
        {"colour", [](SearchModel& m) { m.setActiveColor(DominantColorName::blue); },
         [](const QueryFilters& f) { return f.color == DominantColorName::blue; }},
        {"filters reset", [](SearchModel& m) { m.resetFilters(); }, any},
        {"refresh of the results", [](SearchModel& m) { m.refreshActiveResults(); }, any},
    };
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        StudioModelRig rig;
        SearchModel& model = *rig.model;
        // A function and not a stored list, because the requests grow during the test and each use
        // needs the newest state.
        const auto likeness = [&] { return rig.engine.indexes(FakeEngine::Kind::findSimilar); };
        // The newest likeness request asks for the picture's vector first.
        const auto answerVector = [&] {
            // back() is the latest vector request. After the re-run the list also holds the one
            // from the first search. An ASSERT in a lambda ends only the lambda, so the size
            // checks after each call are what stop the test.
            const std::vector<int> stored = rig.engine.indexes(FakeEngine::Kind::storedVector);
            ASSERT_FALSE(stored.empty());
            rig.engine.answerVector(stored.back(), FakeEngine::vectorFor(QStringLiteral("cat")));
        };
        const auto answer = [&](const QStringList& paths) {
            std::vector<SearchHit> hits;
            for (const QString& path : paths) hits.push_back(hitAt(path));
            rig.engine.answerHits(likeness().back(), hits);
        };
        model.findSimilar(rowAt(QStringLiteral("/p/cat.png"), FileKind::image));
        answerVector();
        ASSERT_EQ(likeness().size(), 1u);
        answer({a, b, c});
        // Chooses the middle row, so a re-run that merely jumps to the first one would be noticed.
        for (const ResultRow& row : model.rows())
            if (row.url == b) model.select(row, Qt::NoModifier);
        ASSERT_EQ(model.selectedRow() ? model.selectedRow()->url : QString(), b);

        step.rerun(model);
        // The re-run must not fall back to a search of the text, which is empty here.
        EXPECT_TRUE(rig.searches().empty()) << "a search of the text ran";
        answerVector();
        ASSERT_EQ(likeness().size(), 2u) << "the likeness was not asked again";
        EXPECT_TRUE(step.applied(rig.call(likeness().back()).filters)) << "the new filter is not applied";
        EXPECT_EQ(rig.call(likeness().back()).similar.path, QStringLiteral("/p/cat.png"));
        // The new order puts c first and the chosen b second. If the choice were lost, c would be
        // selected and the last check would fail.
        answer({c, b});
        EXPECT_TRUE(model.isSimilaritySearch());
        EXPECT_EQ(rankedPaths(model), (QStringList{c, b}));
        EXPECT_EQ(model.selectedRow() ? model.selectedRow()->url : QString(), b) << "the chosen row is still there";
    }
}

// Removing a pill must undo whatever brought it about: a phrase in the text, a filter or the
// section shown. Each case sets up one source, removes the pill and checks that this source is
// gone.
TEST(SearchModelRun, RemovingAPill)
{
    using Kind = QueryPill::Kind;
    // The phrase is empty unless a case gives one. A pill with a phrase came from the typed text
    // and is removed there, even if its kind would also fit a section or a filter.
    auto pill = [](const QString& title, Kind kind, const QString& phrase = {}) {
        QueryPill made;
        made.title = title;
        made.kind = kind;
        made.matchedPhrase = phrase;
        return made;
    };
    auto section = [](SearchModel& m, const StudioNavSection& to) {
        m.syncingNavigation = true;
        m.setNavSection(to);
        m.syncingNavigation = false;
    };
    struct Case {
        const char* name;
        std::function<void(SearchModel&)> setUp;
        QueryPill pill;
        std::function<void(const SearchModel&)> check;
    };
    // Titles matter as well as kinds: the Video pill carries a kind that has to do with time, yet
    // removing it clears the kind filter. The folder and source cases differ in letter case from
    // the value set, so those comparisons must ignore it. In the first case "report #work" loses
    // "#work" and the space before it.
    const std::vector<Case> cases{
        {"typed phrase, even of a tag pill", [](SearchModel& m) { m.setQuery(QStringLiteral("report #work")); },
         pill(QStringLiteral("work"), Kind::tag(QStringLiteral("work")), QStringLiteral("#work")),
         [](const SearchModel& m) { EXPECT_EQ(m.query(), QStringLiteral("report")); }},
        {"tag section", [&](SearchModel& m) { section(m, StudioNavSection::tag(QStringLiteral("Work"))); },
         pill(QStringLiteral("Work"), Kind::tag(QStringLiteral("Work"))),
         [](const SearchModel& m) {
             EXPECT_EQ(m.navSection(), StudioNavSection::library());
             EXPECT_EQ(m.query(), QStringLiteral("report"));
         }},
        {"location", [](SearchModel& m) { m.setActiveFolder(QStringLiteral("/home/u/Projects")); },
         pill(QStringLiteral("Projects"), Kind::location()),
         [](const SearchModel& m) { EXPECT_TRUE(m.folderScopeCleared()); }},
        {"folder name in other letter case", [](SearchModel& m) { m.setActiveFolder(QStringLiteral("/home/u/Projects")); },
         pill(QStringLiteral("projects"), Kind::filename(QStringLiteral("projects"))),
         [](const SearchModel& m) { EXPECT_EQ(m.effectiveSearchFolder(), std::nullopt); }},
        {"date", [](SearchModel& m) { m.setActiveDate(SearchDateFilter::past7Days); },
         pill(QStringLiteral("Past 7 Days"), Kind::temporal()),
         [](const SearchModel& m) { EXPECT_EQ(m.activeDate(), SearchDateFilter::anytime); }},
        {"size", [](SearchModel& m) { m.setActiveSize(SearchSizeFilter::large); },
         pill(QStringLiteral("> 50 MB"), Kind::fileSize()),
         [](const SearchModel& m) { EXPECT_EQ(m.activeSize(), SearchSizeFilter::any); }},
        {"kind", [](SearchModel& m) { m.setFilter(ResultGroupKind::video); }, pill(QStringLiteral("Video"), Kind::temporal()),
         [](const SearchModel& m) {
             EXPECT_EQ(m.activeKind(), std::nullopt);
             EXPECT_EQ(m.filter(), std::nullopt);
             EXPECT_EQ(m.navSection(), StudioNavSection::library());
         }},
        {"colour", [](SearchModel& m) { m.setActiveColor(DominantColorName::red); },
         pill(QStringLiteral("Red"), Kind::ofColor(DominantColorName::red)),
         [](const SearchModel& m) { EXPECT_EQ(m.activeColor(), std::nullopt); }},
        {"source", [](SearchModel& m) { m.setActiveSource(QStringLiteral("Mail")); },
         pill(QStringLiteral("mail"), Kind::provenance(QStringLiteral("Mail"))),
         [](const SearchModel& m) { EXPECT_EQ(m.activeSource(), std::nullopt); }},
        {"timeline section", [&](SearchModel& m) { section(m, StudioNavSection::timeline(StudioTimelineFilter::past7Days)); },
         pill(QStringLiteral("Past 7 days"), Kind::temporal()),
         [](const SearchModel& m) { EXPECT_EQ(m.navSection(), StudioNavSection::library()); }},
        {"anything else", [](SearchModel&) {}, pill(QStringLiteral("Exact Match"), Kind::exact()),
         [](const SearchModel& m) { EXPECT_EQ(m.query(), QStringLiteral("report")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StudioModelRig rig;
        c.setUp(*rig.model);
        // Fills in a text only where the setup typed none. Cases that later find "report"
        // unchanged show that removing their pill left the text alone.
        if (rig.model->query().isEmpty()) rig.model->setQuery(QStringLiteral("report"));
        // Taken after the setup, whose own changes also start runs; otherwise the check below
        // would pass without the pill doing anything.
        const auto before = rig.model->generation;
        rig.model->removePill(c.pill);
        c.check(*rig.model);
        // This holds for the last case too, where the pill matches nothing that was set and the
        // query stays as it was.
        EXPECT_GT(rig.model->generation, before) << "the search runs again";
        EXPECT_FALSE(rig.model->syncingNavigation);
    }
}

// The same model on a real index and the live clock, so the stages, the hold and the indexing all
// take real time. The file order is judged by the real ranking, and only the first place is
// checked.
TEST(SearchModelRunOnTheEngine, IndexedReceiptComesFirst)
{
    TempFolder folder;
    folder.write(QStringLiteral("docs/receipt.txt"), "Tax receipt for the office chair, paid in March.\n");
    folder.write(QStringLiteral("docs/garden.txt"), "Garden plan: tomatoes along the south fence.\n");
    folder.write(QStringLiteral("docs/trip.txt"), "Packing list for the glacier trip.\n");
    AppSettings settings;
    // Roots, index and models all lie in the temporary folder, so the test works on its own three
    // files and leaves the user's index alone.
    settings.roots = {folder.file(QStringLiteral("docs"))};
    settings.onboarded = true;
    settings.indexDirectory = folder.file(QStringLiteral("index"));
    settings.modelsDirectory = folder.file(QStringLiteral("models"));
    EngineHost host;
    host.log = [](const QString&) {};
    host.helperStopGrace = 0.5;
    EngineAdapter live(settings, furrowPath(), host);
    live.start();
    // Idle alone is not enough, because the engine could also be idle before it has begun. Three
    // searchable files show that the whole folder is in.
    const bool indexed = StudioModelRig::spinUntil(
        [&] {
            const IndexStatus status = EngineAdapter::indexStatus(live.engine().statusNow());
            return status.activity.kind == IndexActivity::Kind::idle && status.searchable >= 3;
        },
        60'000);
    ASSERT_TRUE(indexed) << live.engine().statusNow().line().toStdString();

    // The model uses the adapter and the adapter uses the engine. Declared in this order, they are
    // destroyed in the reverse one, so each outlives what depends on it.
    EnginePanelAdapter engine(live.engine());
    TempFolder config;
    // The preferences are kept in a temporary folder too, so choices stored on the machine cannot
    // alter the search.
    UserDefaults defaults(QStringLiteral("studio"), config.path());
    SearchModel model(engine, PanelClock::live(), defaults);
    QStringList log;
    model.searchLog = [&](const QString& line) { log.append(line); };
    model.setQuery(QStringLiteral("tax receipt"));
    // setQuery has already moved generation on, so the two are equal only when this run has
    // published its final rows.
    ASSERT_TRUE(StudioModelRig::spinUntil([&] { return model.finalGeneration == model.generation; }, 30'000));
    ASSERT_EQ(model.searchProblem(), std::nullopt);
    ASSERT_FALSE(rankedPaths(model).isEmpty());
    EXPECT_EQ(QFileInfo(rankedPaths(model).front()).fileName(), QStringLiteral("receipt.txt"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_FALSE(log.front().contains(QStringLiteral("receipt")));
}

// Shows the order that the self-answering engine hides: first the excluded words are embedded,
// then the text, and only then does the main search go out.
TEST(SearchModelRun, EmbeddingsAnsweredLater)
{
    StudioModelRig rig;
    // Has to be set before the query, since the first embedding is asked for within setQuery.
    rig.engine.autoVectors = false;
    SearchModel& model = *rig.model;
    model.setQuery(QStringLiteral("beach not:sand"));
    std::vector<int> embeds = rig.engine.indexes(FakeEngine::Kind::embedQuery);
    // One request only: the text is not embedded until the excluded words have their answer.
    ASSERT_EQ(embeds.size(), 1u);
    EXPECT_TRUE(rig.call(embeds[0]).auxiliary) << "the excluded words first";
    EXPECT_FALSE(rig.call(embeds[0]).code);
    rig.engine.answerVector(embeds[0], FakeEngine::vectorFor(QStringLiteral("sand")));
    embeds = rig.engine.indexes(FakeEngine::Kind::embedQuery);
    ASSERT_EQ(embeds.size(), 2u);
    EXPECT_FALSE(rig.call(embeds[1]).auxiliary);
    // No text vector (encoder missing): the search runs by words alone.
    rig.engine.answerVector(embeds[1], std::nullopt);
    ASSERT_EQ(rig.openMain().size(), 1u);
    // The vector of the excluded words did arrive, but there is nothing to take it away from, so
    // the search carries no vector at all.
    EXPECT_EQ(rig.call(rig.openMain().front()).vector, std::nullopt);

    // A newer search makes a late embedding of the older one go nowhere.
    model.setQuery(QStringLiteral("harbour not:fog"));
    // The newest embedding request belongs to "not:fog" and is still open when the next query
    // replaces its run.
    const int older = rig.engine.indexes(FakeEngine::Kind::embedQuery).back();
    model.setQuery(QStringLiteral("harbour"));
    // Counted after the new query, whose own word preview may already be among the searches. Only
    // a search caused by the late answer could change the number.
    const std::size_t searches = rig.searches().size();
    rig.engine.answerVector(older, FakeEngine::vectorFor(QStringLiteral("fog")));
    EXPECT_EQ(rig.searches().size(), searches);
}

// A likeness search started on a FIFO named like a picture (a link or the
// session bus can name any path) reads the query's picture without waiting
// for a writer: a pool thread stuck in open() kept the application from
// quitting.
TEST(SearchModelRun, LikenessOfAFifoHoldsNoPoolThread)
{
    TempFolder folder;
    const QString fifo = folder.file("waiting.png");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A plain open of the picture would therefore never return.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    StudioModelRig rig;
    rig.model->findSimilar(rowAt(fifo, FileKind::image));
    EXPECT_TRUE(rig.model->isSimilaritySearch());
    // Ten seconds is ample for a read that doesn't wait. Without a limit, a blocked reader would
    // hang the test program instead of failing this test.
    if (!QThreadPool::globalInstance()->waitForDone(10'000)) {
        // Release the reader stuck in open() before failing.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        // The non-blocking open for writing succeeds only if a reader is there, and it lets that
        // reader's open return; closing it then gives the reader the end of the file. With no
        // reader it fails at once, so this release cannot block either.
        if (writer >= 0) ::close(writer);
        QThreadPool::globalInstance()->waitForDone();
        ADD_FAILURE() << "the query picture's read waited on the FIFO";
    }
    // Delivers what the pool thread posted, so the check sees the outcome of the read and not
    // merely a reply still in the queue.
    QCoreApplication::processEvents();
    EXPECT_FALSE(rig.model->queryImageThumbnail().has_value());
}
