/*
 * Runs furrow's estimate verb as a child process over small folder trees and compares its exit
 * status and JSON lines with figures worked out by hand. Each test keeps a home folder apart from
 * the tree being estimated, so the stored costs are never counted among its files. Tests that
 * depend on particular costs store them under the home folder before the run and pass the same
 * folder with --index, since that folder is what the two processes share.
 */
#include "extract/Fixtures.h"
#include "extract/OCR.h"
#include "extract/libraries/PdfFacts.h"
#include "indexing/MeasuredCosts.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct EstimateRun {
    int status;
    QList<QByteArray> lines;
    QByteArray err;
};

// Blocks until the process ends, for two minutes at most, and only then collects both output
// streams and the exit status.
EstimateRun estimate(const TempFolder& home, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The helper's suppression ledger and defaults stay inside the test folder.
    environment.insert("XDG_CACHE_HOME", home.file("cache"));
    environment.insert("XDG_DATA_HOME", home.file("data"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), QStringList{"estimate"} + args);
    process.waitForFinished(120000);
    QByteArray out = process.readAllStandardOutput();
    QList<QByteArray> lines = out.split('\n');
    EXPECT_TRUE(out.isEmpty() || out.endsWith('\n'));
    // Splitting "a\nb\n" gives "a", "b" and an empty tail, which is dropped here. Empty output
    // splits into one empty piece, so it ends up as no lines at all.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return {process.exitCode(), lines, process.readAllStandardError()};
}

// Malformed JSON throws, which GoogleTest reports as a failure of the running test.
nlohmann::json parse(const QByteArray& line) { return nlohmann::json::parse(line.toStdString()); }

} // namespace

TEST(EstimateVerb, WritesOneLinePerFolderInTheApplicationsFormat) {
    TempFolder home;
    TempFolder tree;
    tree.write("photos/a.jpg", "x");
    tree.write("photos/b.jpg", "x");
    tree.write("docs/deep/notes.txt", QByteArray(2000 * 50, 'w'));  // 50 chunks: 40 now, 10 later
    tree.write("top.txt", "x");
    tree.write("docs/skip.md", "x");
    tree.write("other/data.md", "x");
    const QString second = tree.file("photos");
    const QString missing = tree.file("missing");
    const QString root = tree.path() + "/";  // answered exactly as given

    // This machine's speed as the reference machine's: the default costs apply.
    MeasuredCosts::setSpeed(MeasuredCosts::Speed{1, 1}, home.file("index"), false);
    const EstimateRun run = estimate(home, {"--json", "--index", home.file("index"), "--exclude", tree.file("other"),
                                    "--exclude-ext", "md,PSD", root, second, missing});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 3);

    const auto first = parse(run.lines[0]);
    EXPECT_EQ(first["folder"], root.toStdString());
    // The two documents are top.txt and docs/deep/notes.txt; both .md files are left out by the
    // extension list.
    EXPECT_EQ(first["files"], (nlohmann::json{{"doc", 2}, {"image", 2}}));
    EXPECT_EQ(first["long_files"], 1);
    EXPECT_TRUE(first["readable"].get<bool>());
    // Two images cost 2 * 0.12 = 0.24 s. The long text's first 40 chunks and the single one of
    // top.txt cost 41 * 0.045 = 1.845 s, together 2.085 s. The remaining 10 chunks appear only in
    // later_seconds, as 0.45 s.
    EXPECT_NEAR(first["seconds"].get<double>(), 2 * 0.12 + 41 * 0.045, 1e-9);
    EXPECT_NEAR(first["later_seconds"].get<double>(), 10 * 0.045, 1e-9);
    EXPECT_EQ(first["pdf_pages"], 0);
    EXPECT_EQ(first["bytes"], 0.0);
    ASSERT_EQ(first["subfolders"].size(), 2u);
    EXPECT_EQ(first["subfolders"][0]["folder"], (tree.path() + "/docs").toStdString());
    // Files deeper down count towards the direct subfolder, so deep/notes.txt is the one here.
    // top.txt lies in the root itself and appears only in the root's total.
    EXPECT_EQ(first["subfolders"][0]["files"], (nlohmann::json{{"doc", 1}}));
    EXPECT_EQ(first["subfolders"][1]["folder"], second.toStdString());

    const auto photos = parse(run.lines[1]);
    EXPECT_EQ(photos["folder"], second.toStdString());
    EXPECT_EQ(photos["files"], (nlohmann::json{{"image", 2}}));
    EXPECT_EQ(photos["subfolders"], nlohmann::json::array());

    // A folder that does not exist still gets its line, in its place in the order, and leaves the
    // exit status at 0.
    const auto gone = parse(run.lines[2]);
    EXPECT_EQ(gone["folder"], missing.toStdString());
    EXPECT_FALSE(gone["readable"].get<bool>());
    EXPECT_EQ(gone["files"], nlohmann::json::object());
}

TEST(EstimateVerb, CodeFoldersCountBytesAndMeasuredCostsApply) {
    TempFolder home;
    TempFolder tree;
    tree.write("src/main.py", QByteArray(1400, 'p'));
    MeasuredCosts measured;
    measured.add("codeStretch", 100, 10);  // measured enough: 0.1 s a stretch
    measured.speed = MeasuredCosts::Speed{1, 1};
    // Must be on disk before the run, because the child process loads the costs from this folder
    // itself.
    measured.save(home.file("index"));
    const EstimateRun run = estimate(home, {"--json", "--code", "--index", home.file("index"), tree.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 1);
    const auto line = parse(run.lines[0]);
    EXPECT_EQ(line["files"], (nlohmann::json{{"code", 1}}));
    // The 1400 bytes make a single stretch, so the estimate equals the measured 10 / 100 = 0.1 s.
    EXPECT_NEAR(line["seconds"].get<double>(), 0.1, 1e-9);
    // 2.4 * 1400 + 1600 = 4960 bytes.
    EXPECT_NEAR(line["bytes"].get<double>(), 2.4 * 1400 + 1600, 1e-9);
}

TEST(EstimateVerb, LockedPdfsCountAsOnePageAndNeverStopTheRun) {
    TempFolder home;
    TempFolder tree;
    const QString open = tree.file("open.pdf");
    ASSERT_TRUE(Fixtures::writePdf(open, {{{"one"}, {}}, {{"two"}, {}}, {{"three"}, {}}}));
    ASSERT_TRUE(Fixtures::encryptPdf(open, tree.file("locked.pdf"), "u"));
    EXPECT_EQ(PdfFactsReader::pageCount(open), 3);
    // Establishes the premise of the sum below: the locked copy yields no page count, although it
    // holds the same three pages.
    EXPECT_EQ(PdfFactsReader::pageCount(tree.file("locked.pdf")), std::nullopt);
    const EstimateRun run = estimate(home, {"--json", tree.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.lines.size(), 1);
    EXPECT_EQ(parse(run.lines[0])["pdf_pages"], 3 + 1);
}

TEST(EstimateVerb, RefusesBadUsage) {
    TempFolder home;
    // Three refusals in turn: no folder, an unknown option, and an option missing its value. The
    // last two name a folder, so its absence cannot be the reason.
    EXPECT_EQ(estimate(home, {"--json"}).status, 2);
    EXPECT_EQ(estimate(home, {"--json", "--bogus", "/tmp"}).status, 2);
    EXPECT_EQ(estimate(home, {"--json", "/tmp", "--exclude"}).status, 2);
}

TEST(EstimateVerb, TheFirstEstimateMeasuresAndStoresThisMachinesSpeed) {
    if (OCR::problem()) GTEST_SKIP() << "no text recognition here: " << OCR::problem()->toStdString();
    TempFolder home;
    TempFolder tree;
    tree.write("notes.txt", "x");
    // The index folder must hold no speed beforehand, or the values checked below could not be
    // credited to this run.
    ASSERT_FALSE(MeasuredCosts::load(home.file("index")).speed);
    const EstimateRun run = estimate(home, {"--json", "--index", home.file("index"), tree.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const std::optional<MeasuredCosts::Speed> speed = MeasuredCosts::load(home.file("index")).speed;
    ASSERT_TRUE(speed) << "no speed stored in costs.json";
    EXPECT_GT(speed->embedding, 0);
    EXPECT_GT(speed->ocr, 0);
}
