// The folder chooser's model with estimates given by the test: notes, runs
// that overlap, the searched share of each row and the sheet's summary.
#include "folders/FolderChoices.h"

#include "shell/ChooserText.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Records each requested run instead of starting a helper. A test then plays the helper by calling
// a request's update, at the moment and in the order it chooses.
struct Runs {
    struct Request {
        QStringList folders;
        QStringList excluded;
        std::function<void(const EstimateFigures&)> update;
    };
    QList<Request> requests;
    // The returned lambda holds a pointer to this object, so a Runs must outlive the FolderChoices
    // that uses it; the tests declare it first for that reason.
    FolderChoices::EstimateRunner runner() {
        return [this](const QStringList& folders, const QStringList& excluded, const QStringList&, bool,
                      std::function<void(const EstimateFigures&)> update) -> std::shared_ptr<void> {
            requests << Request{folders, excluded, update};
            // The handle only has to be non-null, since a null one means that the run could not
            // start.
            return std::make_shared<int>(0);
        };
    }
};

// Bytes and the document count follow from the seconds: 600 seconds give 600,000 bytes and 600
// documents, while 0.4 seconds give 400 bytes and no documents, as the fraction is cut off.
EstimateFigures estimate(const QString& folder, double seconds, QList<EstimateFigures> subfolders = {}, double later = 0) {
    EstimateFigures e;
    e.folder = folder;
    e.seconds = seconds;
    e.laterSeconds = later;
    e.bytes = seconds * 1000;
    e.files.insert(QStringLiteral("doc"), qint64(seconds));
    e.subfolders = subfolders;
    return e;
}

// A run is let go (which ends its helper) once every folder it was asked
// about has answered or was asked again; a run that could not start fails its
// rows at once.
TEST(FolderChoices, FinishedAndSupersededRunsAreLetGo) {
    // Weak pointers watch the runs without keeping them alive, so expired() turns true as soon as
    // the model drops its own handle.
    std::vector<std::weak_ptr<int>> handles;
    std::vector<std::function<void(const EstimateFigures&)>> updates;
    bool refuse = false;
    FolderChoices::EstimateRunner runner = [&](const QStringList&, const QStringList&, const QStringList&, bool,
                                               std::function<void(const EstimateFigures&)> update) -> std::shared_ptr<void> {
        if (refuse) return nullptr;
        auto handle = std::make_shared<int>(0);
        handles.push_back(handle);
        updates.push_back(update);
        return handle;
    };
    FolderChoices choices({"/a", "/b"}, FolderSelection(), {}, false, runner);
    choices.startEstimates();
    ASSERT_EQ(handles.size(), 1u);
    updates[0](estimate("/a", 1));
    EXPECT_FALSE(handles[0].expired()) << "/b has not answered yet";
    // /a has answered and /b now belongs to the second run, so the first run has no open folder
    // left and its handle must go.
    choices.estimateAgain("/b");
    ASSERT_EQ(handles.size(), 2u);
    EXPECT_TRUE(handles[0].expired()) << "the first run has nothing left to answer";
    updates[1](estimate("/b", 2));
    EXPECT_TRUE(handles[1].expired());
    EXPECT_EQ(choices.runsUnderWay(), 0);
    refuse = true;
    choices.estimateAgain("/a");
    ASSERT_TRUE(choices.estimates().contains("/a"));
    EXPECT_TRUE(choices.estimates().value("/a").failed);
    EXPECT_FALSE(choices.isWaiting("/a"));
}

TEST(FolderChoices, AddNotesAndRows) {
    Runs runs;
    // Pictures is no row of this chooser, yet the selection already counts it as searched. That is
    // what the first two notes below rest on.
    FolderChoices choices({"/h/Documents"}, FolderSelection({}, {}, {"/h/Pictures"}), {}, false, runs.runner());
    choices.add({"/h/Pictures"}, true);
    EXPECT_EQ(choices.note(), QStringLiteral("\u201CPictures\u201D is searched already."));
    choices.add({"/h/Pictures/Holiday"}, true);
    EXPECT_EQ(choices.note(), QStringLiteral("\u201CHoliday\u201D is searched already, as part of \u201CPictures\u201D."));
    // Drafts lies inside the row Documents, so the row is opened to show it and no new row
    // appears. The note left by the previous add is cleared.
    choices.add({"/h/Documents/Drafts"}, true);
    EXPECT_TRUE(choices.expanded().contains("/h/Documents"));
    EXPECT_EQ(choices.note(), std::nullopt);
    EXPECT_EQ(choices.rows(), QStringList{"/h/Documents"});
    EXPECT_TRUE(runs.requests.isEmpty()) << "known folders start no run";
    choices.add({"/h/Music"}, true);
    EXPECT_EQ(choices.rows(), (QStringList{"/h/Documents", "/h/Music"}));
    ASSERT_EQ(runs.requests.size(), 1);
    EXPECT_EQ(runs.requests[0].folders, QStringList{"/h/Music"});
    // Pictures is searched in its own right, so the new run is told to leave it out.
    EXPECT_EQ(runs.requests[0].excluded, QStringList{"/h/Pictures"});
    choices.skip({"/elsewhere"}, true);
    EXPECT_EQ(choices.note(), QStringLiteral("\u201Celsewhere\u201D isn't searched anyway."));
}

TEST(FolderChoices, OnlyTheNewestRunCounts) {
    Runs runs;
    FolderChoices choices({"/a"}, FolderSelection(), {}, false, runs.runner());
    choices.startEstimates();
    choices.setTypes(QStringLiteral("tmp"), true);
    // The first request comes from startEstimates, the second from the change of types, which
    // makes the first one's figures outdated.
    ASSERT_EQ(runs.requests.size(), 2);
    EXPECT_TRUE(choices.isWaiting("/a"));
    runs.requests[1].update(estimate("/a", 20));
    runs.requests[0].update(estimate("/a", 99));  // the older run answers last
    EXPECT_EQ(choices.estimates().value("/a").seconds, 20);
    // The same types again, in another spelling: nothing happens.
    choices.setTypes(QStringLiteral(".TMP"), true);
    EXPECT_EQ(runs.requests.size(), 2);
    choices.startEstimates();
    EXPECT_EQ(runs.requests.size(), 2) << "every row was asked before";
}

TEST(FolderChoices, SearchedPartsAndTotals) {
    Runs runs;
    FolderChoices choices({"/a", "/a/in", "/b"}, FolderSelection(), {}, false, runs.runner());
    choices.startEstimates();
    const auto& update = runs.requests[0].update;
    // The subfolder /a/y is given 200 seconds, more than the 100 of /a itself, to force a negative
    // difference further down.
    update(estimate("/a", 100, {estimate("/a/x", 30), estimate("/a/y", 200)}, 40));
    update(estimate("/a/in", 10));
    update(estimate("/b", 5, {estimate("/b/keep", 2)}));
    // Estimates that arrive tick nothing by themselves.
    EXPECT_FALSE(choices.changesSomething());
    EXPECT_EQ(ChooserText::summary(choices), QStringLiteral("Check the folders to add"));
    choices.toggle("/a");
    choices.toggle("/a/in");
    EXPECT_TRUE(choices.changesSomething());
    // /a/in lies inside the searched /a: counted once.
    EXPECT_EQ(choices.searchedPart("/a/in")->seconds, 0);
    // /a adds 100, /a/in adds nothing because /a covers it, and /b is still off. The 40 later
    // seconds of /a are not part of this total.
    EXPECT_DOUBLE_EQ(choices.totalSeconds(), 100);
    // Unticking /a/y takes more than the row's estimate: never below zero.
    choices.toggleSubfolder("/a/y");
    // 100 less the 200 of /a/y would be -100, which is held at 0.
    EXPECT_EQ(choices.searchedPart("/a")->seconds, 0);
    // A row that is off adds only its ticked subfolders.
    choices.toggleSubfolder("/b/keep");
    // Only the 2 seconds of /b/keep count, not the 5 of /b, and the subfolder becomes a root of
    // its own.
    EXPECT_DOUBLE_EQ(choices.searchedPart("/b")->seconds, 2);
    EXPECT_EQ(choices.roots().contains("/b/keep"), true);
}

TEST(FolderChoices, SummaryTexts) {
    Runs runs;
    FolderChoices choices({"/a"}, FolderSelection(), {}, false, runs.runner());
    choices.startEstimates();
    choices.toggle("/a");
    // The folder is ticked but its run hasn't answered, so there is no figure to show yet.
    EXPECT_EQ(ChooserText::summary(choices), QStringLiteral("Looking at the folders\u2026"));
    runs.requests[0].update(estimate("/a", 0.4));
    EXPECT_EQ(ChooserText::summary(choices), QStringLiteral("Adds under a second of indexing"));
    choices.estimateAgain("/a");
    runs.requests[1].update(estimate("/a", 600, {}, 30));
    // The later part is mentioned at 30 seconds; the next estimate has 29 and its summary leaves
    // it out.
    EXPECT_EQ(ChooserText::summary(choices), QStringLiteral("Adds about 10 min of indexing, and 30 s more for long files"));
    choices.estimateAgain("/a");
    runs.requests[2].update(estimate("/a", 75, {}, 29));
    EXPECT_EQ(ChooserText::summary(choices), QStringLiteral("Adds about 75 s of indexing"));

    FolderChoices code({"/c"}, FolderSelection(), {}, true, runs.runner());
    code.startEstimates();
    code.toggle("/c");
    EstimateFigures e = estimate("/c", 180);
    // Replaces the 180,000 bytes that estimate() derives from the seconds. With the fourth
    // constructor argument true, the summary names the size as well as the time.
    e.bytes = 25'000'000;
    runs.requests.last().update(e);
    EXPECT_EQ(ChooserText::summary(code), QStringLiteral("Adds about 3 min of indexing and 25 MB"));
}

TEST(FolderChoices, DurationsAndSizes) {
    EXPECT_EQ(ChooserText::roughDuration(75), QStringLiteral("75 s"));
    EXPECT_EQ(ChooserText::roughDuration(600), QStringLiteral("10 min"));
    EXPECT_EQ(ChooserText::roughDuration(7200), QStringLiteral("2.0 h"));
    EXPECT_EQ(ChooserText::firstPass(0.4), QStringLiteral("< 1 s"));
    // 0.5 is the first value that rounds up to a whole second; anything lower is shown as under
    // one.
    EXPECT_EQ(ChooserText::firstPass(0.5), QStringLiteral("\u2248 1 s"));
    EXPECT_EQ(ChooserText::sizeText(12'345'678), QStringLiteral("12 MB"));
    // The unit is chosen before rounding: 999,999 is below a million, so it stays in KB and rounds
    // to 1000. QLocale builds the expected text because the separators differ between machines.
    EXPECT_EQ(ChooserText::sizeText(999'999), QLocale().toString(1000) + QStringLiteral(" KB"));
    EXPECT_EQ(ChooserText::sizeText(2'500'000), QLocale().toString(2.5, 'f', 1) + QStringLiteral(" MB"));
}

TEST(FolderChoices, EstimateLinesFromTheHelper) {
    // The two raw strings join into a single line of JSON, as the helper would print it.
    const auto parsed = EstimateFigures::fromJSONLine(
        R"({"folder":"/a","files":{"doc":3,"image":0},"seconds":1.5,"later_seconds":40,"bytes":10,"readable":false,)"
        R"("subfolders":[{"folder":"/a/b","files":{},"seconds":0,"readable":true}]})");
    // The lines below dereference the result, so the test must stop here if parsing failed.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->folder, QStringLiteral("/a"));
    EXPECT_EQ(parsed->files.value("doc"), 3);
    // A kind with a count of 0 is left out of the map altogether.
    EXPECT_FALSE(parsed->files.contains("image"));
    EXPECT_EQ(parsed->laterSeconds, 40);
    EXPECT_FALSE(parsed->readable);
    ASSERT_EQ(parsed->subfolders.size(), 1);
    EXPECT_FALSE(EstimateFigures::fromJSONLine("not json"));
    // Valid JSON isn't enough: an object with none of the expected fields is turned down too.
    EXPECT_FALSE(EstimateFigures::fromJSONLine("{}"));
}

} // namespace
