/*
 * Runs page extraction, removal, splitting and validation on real files in a temporary folder and
 * reads the results back with separate PDF tools. Each fixture page carries its own number as
 * text, so the markers in an output show which source pages were copied and in what order. The
 * tests write a source PDF, run an operation, then check the returned path or error and what is
 * left on disk. After each test the fixture resets the shared power source and looks for stray
 * temporary files, so failed and cancelled operations are held to the same cleanup.
 */
#include "PdfFixtures.h"
#include "Platform/PowerState.h"
#include "Platform/SystemError.h"
#include "documents/PDFManipulator.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Staged or replacement files left anywhere below `folder`.
QStringList leftovers(const QString& folder) {
    QStringList found;
    // Hidden is needed because both prefixes begin with a dot; without it such files would not be
    // listed and the check in TearDown could not fail.
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (name.startsWith(QStringLiteral(".pdf-")) || name.startsWith(QStringLiteral(".tallowmere-replace-")))
            found << name;
    for (const QString& sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) found << leftovers(folder + QLatin1Char('/') + sub);
    return found;
}

// Every page of `path` passes qpdf and shows the markers of `pages` (1-based) in order.
void expectPages(const QString& path, const QList<int>& pages) {
    EXPECT_TRUE(PdfFixtures::qpdfChecks(path)) << path.toStdString();
    // A mismatch leaves this helper only, not the calling test, and skips the page loop. An
    // unreadable file counts as -1 pages, so it stops here too.
    ASSERT_EQ(PdfFixtures::pdfinfoPages(path), pages.size()) << path.toStdString();
    // Compares position with origin: for pages {1, 3, 5}, page 2 of the output must read "Marker
    // page 3".
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(PdfFixtures::pageText(path, i + 1), QStringLiteral("Marker page %1").arg(pages[i]));
}

// Turns a thrown PDFManipulatorError into a value that can be compared. An operation that succeeds
// gives nullopt, which equals no expected error; exceptions of unrelated types pass through and
// fail the test.
template <typename Operation>
std::optional<PDFManipulatorError> errorOf(Operation operation) {
    try {
        operation();
    } catch (const PDFManipulatorError& e) {
        return e;
    }
    return std::nullopt;
}

class PDFPageTools : public ::testing::Test {
protected:
    // Runs after a failed assertion as well. The power source sits in a shared object, so one left
    // in place would still slow or pause the splits of later tests.
    void TearDown() override {
        PowerState::shared().setSource([] { return PowerReadings{}; });
        EXPECT_EQ(leftovers(folder.path()), QStringList());
    }
    TempFolder folder;
};

TEST_F(PDFPageTools, ValidationReportsWhatTheSheetNeeds) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    EXPECT_EQ(PDFManipulator::validate(pdf), PDFValidationResult::valid(5));
    EXPECT_EQ(PDFManipulator::validateAsync(pdf).get(), PDFValidationResult::valid(5));
    const QString locked = PdfFixtures::writeLocked(pdf, folder.file(QStringLiteral("locked.pdf")));
    EXPECT_EQ(PDFManipulator::validate(locked), PDFValidationResult::invalid(QStringLiteral("PDF is password-protected."), true));
    // A folder does exist on disk, yet it gets the same answer as a missing path.
    EXPECT_EQ(PDFManipulator::validate(folder.path()), PDFValidationResult::invalid(QStringLiteral("File does not exist.")));
    EXPECT_EQ(PDFManipulator::validate(folder.file(QStringLiteral("none.pdf"))),
              PDFValidationResult::invalid(QStringLiteral("File does not exist.")));
    EXPECT_EQ(PDFManipulator::validate(folder.write(QStringLiteral("text.pdf"), "not a pdf")),
              PDFValidationResult::invalid(QStringLiteral("File is not a valid PDF document.")));
}

TEST_F(PDFPageTools, ExtractionCopiesPagesWithTheirResources) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    const QString out = PDFManipulator::extractPages(pdf, {4, 0, 2}, folder.file(QStringLiteral("out/picked.pdf")), false);
    EXPECT_EQ(out, folder.file(QStringLiteral("out/picked.pdf")));
    // Asked for as {4, 0, 2}, the pages still come out in document order.
    expectPages(out, {1, 3, 5});
    // Indices beyond the document are dropped without a word.
    expectPages(PDFManipulator::extractPages(pdf, {2, 999}, folder.file(QStringLiteral("one.pdf")), false), {3});
    // Index 5 is already one past the last page, so nothing usable remains and the call ends in an
    // error instead of an empty PDF.
    EXPECT_EQ(errorOf([&] { PDFManipulator::extractPages(pdf, {5, 999}, folder.file(QStringLiteral("none.pdf")), false); }),
              PDFManipulatorError::noPagesSelected());
    expectPages(pdf, {1, 2, 3, 4, 5});
}

TEST_F(PDFPageTools, TakenDestinationGetsAFreeNameUnlessReplacingIsAllowed) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    const QString taken = folder.write(QStringLiteral("Summary.pdf"), "keep me");
    // The number goes before the extension. Callers have to go on with the returned path, since it
    // can differ from the one they passed in.
    const QString free = PDFManipulator::extractPages(pdf, {1}, taken, false);
    EXPECT_EQ(free, folder.file(QStringLiteral("Summary 2.pdf")));
    expectPages(free, {2});
    QFile kept(taken);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "keep me");
    kept.close();

    EXPECT_EQ(PDFManipulator::extractPages(pdf, {3}, taken, true), taken);
    expectPages(taken, {4});

    // A link at the name is taken even when it leads nowhere, and is never followed.
    const QString dangling = folder.file(QStringLiteral("Linked.pdf"));
    const QString target = folder.file(QStringLiteral("target.pdf"));
    ASSERT_TRUE(QFile::link(target, dangling));
    // An existence check that follows links reports a dangling one as absent, so the name must be
    // tested in a way that sees the link itself. Writing through the link would have created the
    // target.
    EXPECT_EQ(PDFManipulator::extractPages(pdf, {0}, dangling, false), folder.file(QStringLiteral("Linked 2.pdf")));
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QFile::symLinkTarget(dangling), target);
}

TEST_F(PDFPageTools, TheSourceIsNeverOverwritten) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    const QString symbolic = folder.file(QStringLiteral("link.pdf"));
    const QString hard = folder.file(QStringLiteral("hard.pdf"));
    ASSERT_TRUE(QFile::link(pdf, symbolic));
    // A hard link has no target to resolve and its name differs from the source's, so only the
    // file's identity on disk shows that the two are the same.
    ASSERT_EQ(::link(QFile::encodeName(pdf).constData(), QFile::encodeName(hard).constData()), 0);
    for (const QString& destination : {pdf, symbolic, hard, folder.file(QStringLiteral("sub/../five.pdf"))}) {
        // Permission to overwrite does not lift the refusal, and without it the call must not
        // quietly fall back to a free name either.
        for (const bool overwrite : {false, true}) {
            EXPECT_EQ(errorOf([&] { PDFManipulator::extractPages(pdf, {0}, destination, overwrite); }),
                      PDFManipulatorError::cannotOverwriteSource());
            EXPECT_EQ(errorOf([&] { PDFManipulator::deletePages(pdf, {0}, destination, overwrite); }),
                      PDFManipulatorError::cannotOverwriteSource());
        }
    }
    expectPages(pdf, {1, 2, 3, 4, 5});
    EXPECT_TRUE(PDFManipulator::resolvesToSameFile(hard, symbolic));
    // Nothing exists at other.pdf, so an absent path counts as different from an existing file.
    EXPECT_FALSE(PDFManipulator::resolvesToSameFile(pdf, folder.file(QStringLiteral("other.pdf"))));
}

TEST_F(PDFPageTools, AFileInThePlaceOfTheFolderIsReported) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    const QString blocker = folder.write(QStringLiteral("blocker"), "a file, not a folder");
    // Both paths need a folder where a regular file stands. The system's ENOTDIR must come through
    // as a SystemError with its code intact.
    for (const auto& operation : std::vector<std::function<void()>>{
             [&] { PDFManipulator::extractPages(pdf, {0}, blocker + QStringLiteral("/sub/out.pdf"), false); },
             [&] { PDFManipulator::splitAllPages(pdf, blocker + QStringLiteral("/pages")); }}) {
        try {
            operation();
            ADD_FAILURE() << "wrote below a file";
        } catch (const SystemError& e) {
            EXPECT_EQ(e.code(), ENOTDIR);
        }
    }
}

TEST_F(PDFPageTools, RemovalKeepsTheOtherPages) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    // Indices 1 and 3 take out pages 2 and 4; 77 lies beyond the document and is ignored.
    expectPages(PDFManipulator::deletePages(pdf, {1, 3, 77}, folder.file(QStringLiteral("thin.pdf")), false), {1, 3, 5});
    // Removing all five pages would leave an empty document, which is refused with the same error
    // as an empty selection.
    const auto error = errorOf([&] { PDFManipulator::deletePages(pdf, {0, 1, 2, 3, 4}, folder.file(QStringLiteral("x.pdf")), false); });
    EXPECT_EQ(error, PDFManipulatorError::noPagesSelected());
    EXPECT_EQ(error->message(), QStringLiteral("No valid pages were selected for extraction."));
}

TEST_F(PDFPageTools, LockedAndUnreadableSourcesAreRefused) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("five.pdf")), 5);
    const QString locked = PdfFixtures::writeLocked(pdf, folder.file(QStringLiteral("locked.pdf")));
    // Starts with a PDF header but has no objects behind it, so a look at the first bytes is not
    // enough to reject it.
    const QString junk = folder.write(QStringLiteral("junk.pdf"), "%PDF-1.4 nothing else");
    const QString out = folder.file(QStringLiteral("out.pdf"));
    const auto split = folder.file(QStringLiteral("split"));
    for (const auto& [source, expected] :
         {std::pair{locked, PDFManipulatorError::passwordLocked()},
          std::pair{junk, PDFManipulatorError::unreadable(QStringLiteral("Failed to open source PDF."))}}) {
        EXPECT_EQ(errorOf([&] { PDFManipulator::extractPages(source, {0}, out, false); }), expected);
        EXPECT_EQ(errorOf([&] { PDFManipulator::deletePages(source, {0}, out, false); }), expected);
        EXPECT_EQ(errorOf([&] { PDFManipulator::splitAllPages(source, split); }), expected);
        // The failure of the asynchronous run surfaces in get(), so that call has to sit inside
        // the wrapper.
        EXPECT_EQ(errorOf([&] { PDFManipulator::splitAllPagesAsync(source, split).get(); }), expected);
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_EQ(PDFManipulatorError::passwordLocked().message(),
              QStringLiteral("The PDF is password-locked and cannot be manipulated without a password."));
}

TEST_F(PDFPageTools, SplitWritesOnePagePerFileInOrder) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("Report.pdf")), 3);
    const QString into = PDFManipulator::defaultSplitDirectory(pdf);
    QList<std::pair<int, int>> progress;
    const QStringList files =
        PDFManipulator::splitAllPagesAsync(pdf, into, [&](int done, int count) { progress.append({done, count}); }).get();
    // Progress counts finished pages from 1 up to the total. The list is complete by now because
    // get() has waited for the split to end.
    EXPECT_EQ(progress, (QList<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    // Has to stop the test on a wrong size, because the loop below indexes three entries.
    ASSERT_EQ(files.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(files[i], into + QStringLiteral("/Report (Page %1).pdf").arg(i + 1));
        expectPages(files[i], {i + 1});
    }
    // The synchronous twin into the same folder takes the next free names.
    const QStringList again = PDFManipulator::splitAllPages(pdf, into);
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[0], into + QStringLiteral("/Report (Page 1) 2.pdf"));
    expectPages(again[2], {3});
}

TEST_F(PDFPageTools, CancelledSplitRemovesWhatItWrote) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("Long.pdf")), 100);
    const QString into = folder.file(QStringLiteral("pages"));
    CancellationToken cancel;
    int seen = 0;
    // The callback cancels at page 40 of 100. If seen is still 40 afterwards, no later page was
    // reported.
    auto run = PDFManipulator::splitAllPagesAsync(pdf, into, [&](int done, int) {
        seen = done;
        if (done == 40) cancel.cancel();
    }, cancel);
    EXPECT_THROW(run.get(), CancellationError);
    EXPECT_EQ(seen, 40);
    EXPECT_TRUE(QDir(into).exists());
    // The finished pages are removed again, and Hidden makes the check cover staged files too. The
    // folder itself stays.
    EXPECT_EQ(QDir(into).entryList(QDir::Files | QDir::Hidden), QStringList());

    // A token cancelled before the start stops extraction and removal too.
    CancellationToken stopped;
    stopped.cancel();
    EXPECT_THROW(PDFManipulator::extractPages(pdf, {0}, folder.file(QStringLiteral("x.pdf")), false, stopped), CancellationError);
    EXPECT_THROW(PDFManipulator::deletePages(pdf, {0}, folder.file(QStringLiteral("x.pdf")), false, stopped), CancellationError);
    EXPECT_THROW(PDFManipulator::splitAllPages(pdf, into, stopped), CancellationError);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("x.pdf"))));
}

TEST_F(PDFPageTools, NameTakenAfterPlanningFailsTheSplitAndRollsBack) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("Report.pdf")), 4);
    const QString into = folder.file(QStringLiteral("pages"));
    // Takes the name meant for page 2 while the split is under way. Names are settled before the
    // first page is reported, so unlike a file present at the start, this one leads to EEXIST and
    // not to a numbered name.
    auto run = PDFManipulator::splitAllPagesAsync(pdf, into, [&](int done, int) {
        if (done == 1) {
            QFile intruder(into + QStringLiteral("/Report (Page 2).pdf"));
            ASSERT_TRUE(intruder.open(QIODevice::WriteOnly));
        }
    });
    try {
        run.get();
        ADD_FAILURE() << "split succeeded over a taken name";
    } catch (const SystemError& e) {
        EXPECT_EQ(e.code(), EEXIST);
    }
    // Page 1 has been rolled back, while the intruder, which the split did not write, survives.
    EXPECT_EQ(QDir(into).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Report (Page 2).pdf")});
}

TEST_F(PDFPageTools, SplitGivesWayWhenSavingPowerAndStopsInThePause) {
    const QString pdf = PdfFixtures::write(folder.file(QStringLiteral("Report.pdf")), 6);
    PowerState::shared().setSource([] {
        PowerReadings readings;
        readings.powerProfile = QStringLiteral("power-saver");
        return readings;
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(PDFManipulator::splitAllPagesAsync(pdf, folder.file(QStringLiteral("a"))).get().size(), 6);
    // Six pages at no less than 20 ms each give a floor of 120 ms. No upper bound is set for this
    // run, as a loaded machine may take longer.
    EXPECT_GE(timer.elapsed(), 6 * 20);

    PowerState::shared().setSource([] {
        PowerReadings readings;
        readings.thermalState = ThermalState::critical;
        return readings;
    });
    CancellationToken cancel;
    timer.restart();
    // Cancels on the first progress call, under a critical thermal state. The run has to end
    // within 20 seconds of the restart, so a pause must notice the token instead of being waited
    // out.
    auto run = PDFManipulator::splitAllPagesAsync(pdf, folder.file(QStringLiteral("b")), [&](int, int) { cancel.cancel(); }, cancel);
    EXPECT_THROW(run.get(), CancellationError);
    EXPECT_LT(timer.elapsed(), 20'000);
    EXPECT_EQ(QDir(folder.file(QStringLiteral("b"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

} // namespace
