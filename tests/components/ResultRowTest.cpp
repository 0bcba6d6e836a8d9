// Result rows: the fields each source gives, and the derived texts, from a
// table of the edge cases that matter; equality reads tags only from memory.
#include "components/ResultRow.h"
#include "components/RowFactsCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace {

SearchHit hit(const QString& path, FileKind kind, SegmentKind segment = SegmentKind::name) {
    SearchHit h;
    h.path = path;
    h.kind = kind;
    h.segment = segment;
    h.modified = 1'700'000'000;
    return h;
}

ResultRow meaningRow(FileKind kind, SegmentKind segment, std::optional<double> loc,
                     std::optional<double> locEnd = std::nullopt) {
    SearchHit h = hit(QStringLiteral("/data/f"), kind, segment);
    h.z = 2.5;
    h.loc = loc;
    h.locEnd = locEnd;
    return ResultRow(h, {});
}

class ResultRowTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

TEST_F(ResultRowTest, FieldsFromAHit) {
    SearchHit h = hit("/data/a.pdf", FileKind::pdf);
    h.z = 2.0;
    h.excerpt = QString();
    EXPECT_TRUE(ResultRow(h, {}).matchedMeaning);
    EXPECT_FALSE(ResultRow(h, {}).excerpt.has_value());
    h.z = 1.99;
    EXPECT_FALSE(ResultRow(h, {}).matchedMeaning);
    h.z.reset();
    EXPECT_FALSE(ResultRow(h, {}).matchedMeaning);
    h.keywordRank = 3;
    EXPECT_TRUE(ResultRow(h, {}).matchedWords);

    SearchHit code = hit("/work/app/src/main.cpp", FileKind::code);
    code.info["repo"] = "/work/app";
    EXPECT_EQ(ResultRow(code, {}).folder, "app/src");
    code.path = "/work/app/top.cpp";
    EXPECT_EQ(ResultRow(code, {}).folder, "app");
    code.info.remove("repo");
    EXPECT_EQ(ResultRow(code, {}).folder, "/work/app");
    SearchHit home = hit(QDir::homePath() + "/Documents/x.txt", FileKind::doc);
    EXPECT_EQ(ResultRow(home, {}).folder, "~/Documents");

    SearchHit app = hit("/opt/Tool.App", FileKind::doc);
    app.info["isFolder"] = "true";
    const ResultRow appRow(app, {});
    EXPECT_FALSE(appRow.isFolder);
    EXPECT_TRUE(appRow.isApplication());
}

TEST_F(ResultRowTest, Clock) {
    const std::vector<std::pair<double, QString>> cases{
        {59.9, "0:59"}, {245, "4:05"}, {3600, "1:00:00"}, {3723, "1:02:03"},
        {-1, "0:00"},   {std::nan(""), "0:00"}, {-0.0, "0:00"}, {INFINITY, "0:00"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ResultRow::clock(seconds), text) << seconds;
}

TEST_F(ResultRowTest, PlaceSpanAndReason) {
    struct Case {
        FileKind kind;
        SegmentKind segment;
        std::optional<double> loc, locEnd;
        std::optional<QString> place;
        QString reason;
    };
    const std::vector<Case> cases{
        {FileKind::code, SegmentKind::lines, 12, 12, "L12", "Matches line 12"},
        {FileKind::code, SegmentKind::lines, 12, 40, "L12–40", "Matches lines 12–40"},
        {FileKind::code, SegmentKind::lines, 12, {}, "L12", "Matches line 12"},
        {FileKind::code, SegmentKind::lines, {}, {}, {}, "Matches the code"},
        {FileKind::code, SegmentKind::cells, 3, 5, "cells 3–5", "Matches cells 3–5"},
        {FileKind::pdf, SegmentKind::page, 3, {}, "p. 3", "Matches the text on page 3"},
        {FileKind::pdf, SegmentKind::page, {}, {}, {}, "Matches the text on a page"},
        {FileKind::pdf, SegmentKind::pageImage, 7.9, {}, "p. 7", "Matches page 7"},
        {FileKind::video, SegmentKind::audio, 245, {}, "Audio 4:05", "Matches the sound at 4:05"},
        {FileKind::video, SegmentKind::audio, {}, {}, {}, "Matches the sound at "},
        {FileKind::audio, SegmentKind::audio, 65, {}, "1:05", "Matches what's heard at 1:05"},
        {FileKind::video, SegmentKind::frame, 3723, {}, "1:02:03", "Matches the frame at 1:02:03"},
        {FileKind::screenshot, SegmentKind::image, {}, {}, {}, "Matches what's on screen"},
        {FileKind::image, SegmentKind::image, {}, {}, {}, "Matches the picture"},
        {FileKind::doc, SegmentKind::chunk, 4, {}, {}, "Matches its text"},
        {FileKind::image, SegmentKind::ocr, {}, {}, {}, "Matches the text in it"},
        {FileKind::image, SegmentKind::visualTag, {}, {}, {}, "Matches visual scene"},
    };
    for (const Case& c : cases) {
        const ResultRow row = meaningRow(c.kind, c.segment, c.loc, c.locEnd);
        EXPECT_EQ(row.place(), c.place) << c.reason.toStdString();
        EXPECT_EQ(row.reason(), c.reason);
    }
    SearchHit plain = hit("/data/x.pdf", FileKind::pdf, SegmentKind::name);
    EXPECT_EQ(ResultRow(plain, {}).reason(), "Related result");
    EXPECT_FALSE(ResultRow(plain, {}).matchBadge().has_value());
    plain.keywordRank = 1;
    EXPECT_EQ(ResultRow(plain, {}).reason(), "Matches its name");
    plain.segment = SegmentKind::chunk;
    EXPECT_EQ(ResultRow(plain, {}).reason(), "Has your words");
    SearchHit folder = hit("/data/dir", FileKind::doc);
    folder.info["isFolder"] = "true";
    EXPECT_EQ(ResultRow(folder, {}).reason(), "Folder");
}

TEST_F(ResultRowTest, Badges) {
    auto badge = [](FileKind kind, SegmentKind segment, bool words, bool meaning) {
        SearchHit h = hit("/data/f", kind, segment);
        if (words) h.keywordRank = 1;
        if (meaning) h.z = 3;
        const auto b = ResultRow(h, {}).matchBadge();
        return b ? b->label + "/" + b->systemImage : QString("-");
    };
    EXPECT_EQ(badge(FileKind::code, SegmentKind::frame, true, true), "Code/curlybraces");
    EXPECT_EQ(badge(FileKind::video, SegmentKind::frame, false, false), "Visual/eye");
    EXPECT_EQ(badge(FileKind::video, SegmentKind::audio, false, false), "Audio/waveform");
    EXPECT_EQ(badge(FileKind::image, SegmentKind::ocr, false, false), "OCR/character.viewfinder");
    EXPECT_EQ(badge(FileKind::image, SegmentKind::image, false, false), "Visual/eye");
    EXPECT_EQ(badge(FileKind::screenshot, SegmentKind::image, true, false), "Exact/textformat");
    EXPECT_EQ(badge(FileKind::image, SegmentKind::visualTag, false, false), "Visual Tag/tag");
    EXPECT_EQ(badge(FileKind::pdf, SegmentKind::page, true, true), "Exact+Idea/quote.bubble");
    EXPECT_EQ(badge(FileKind::pdf, SegmentKind::page, false, true), "Semantic/brain.head.profile");
    EXPECT_EQ(badge(FileKind::pdf, SegmentKind::page, false, false), "-");

    PinnedRowRecord pinned{"/nowhere/p.pdf", "p.pdf", "pdf", 100};
    EXPECT_EQ(ResultRow::fromPinned(pinned).matchBadge()->label, "Semantic");
}

TEST_F(ResultRowTest, DetailsSubtitleAndItemInfo) {
    SearchHit photo = hit("/data/p.jpg", FileKind::image);
    photo.info = {{"width", "4032"}, {"height", "3024"}};
    photo.size = 2'400'000;
    const ResultRow photoRow(photo, {});
    EXPECT_TRUE(photoRow.details().startsWith("Image · "));
    EXPECT_TRUE(photoRow.details().endsWith(" · 4,032 × 3,024 · 2.4 MB"));
    EXPECT_EQ(photoRow.conciseSubtitle(true, true, true), "Image · 4,032 × 3,024 · 2.4 MB");
    EXPECT_EQ(photoRow.finderItemInfo(true, true), "4,032 × 3,024");

    SearchHit pdf = hit("/data/a.pdf", FileKind::pdf);
    pdf.info = {{"pages", "1"}};
    pdf.size = 5000;
    EXPECT_EQ(ResultRow(pdf, {}).finderItemInfo(true, true), "5 KB");
    pdf.info = {{"pages", "12"}, {"read_to", "4"}};
    EXPECT_TRUE(ResultRow(pdf, {}).details().contains(" · 12 pages, 4 read so far · 5 KB"));
    pdf.info = {{"pages", "x"}, {"read_to", "4"}};
    EXPECT_TRUE(ResultRow(pdf, {}).details().contains("partly read so far"));

    SearchHit code = hit("/data/m.py", FileKind::code);
    code.info = {{"lines", "1200"}};
    EXPECT_EQ(ResultRow(code, {}).conciseSubtitle(false, true, false), "1,200 lines");
    code.info = {{"lines", "1"}};
    EXPECT_EQ(ResultRow(code, {}).finderItemInfo(true, false), "1 line");
    code.info = {{"cells", "8"}, {"lines", "90"}};
    EXPECT_EQ(ResultRow(code, {}).conciseSubtitle(false, true, false), "8 cells");

    SearchHit folder = hit("/data/dir", FileKind::doc);
    folder.info = {{"isFolder", "true"}, {"items", "7"}};
    EXPECT_EQ(ResultRow(folder, {}).conciseSubtitle(false, false, false), "7 items");
    folder.info.remove("items");
    EXPECT_EQ(ResultRow(folder, {}).finderItemInfo(true, true), "");

    SearchHit song = hit("/data/s.mp3", FileKind::audio);
    song.info = {{"duration", "245.7"}};
    EXPECT_EQ(ResultRow(song, {}).finderItemInfo(true, false), "4:05");
    song.info = {{"duration", "abc"}};
    EXPECT_FALSE(ResultRow(song, {}).duration().has_value());

    SearchHit app = hit("/opt/Tool.app", FileKind::doc);
    app.info = {{"version", "2.1"}};
    EXPECT_EQ(ResultRow(app, {}).conciseSubtitle(true, true, false), "Application · v2.1");
}

TEST_F(ResultRowTest, FoundWordsPreviewKeyAndRenaming) {
    SearchHit h = hit("/data/t.txt", FileKind::doc);
    h.excerpt = QString("«tax» and «TAX» and «tax»");
    EXPECT_EQ(ResultRow(h, {}).foundWords(), QStringList({"tax", "TAX"}));
    h.excerpt = QString("«a» then «b never closes");
    EXPECT_EQ(ResultRow(h, {}).foundWords(), QStringList({"a"}));
    h.excerpt = QString("«» x");
    EXPECT_TRUE(ResultRow(h, {}).foundWords().isEmpty());

    EXPECT_EQ(ResultRow(h, {}).previewKey(), "/data/t.txt|");
    h.loc = 12;
    EXPECT_EQ(ResultRow(h, {}).previewKey(), "/data/t.txt|12.0");
    h.loc = 12.5;
    EXPECT_EQ(ResultRow(h, {}).previewKey(), "/data/t.txt|12.5");

    const ResultRow moved = ResultRow(h, {}).renaming("/other/u.txt");
    EXPECT_EQ(moved.id, "/other/u.txt");
    EXPECT_EQ(moved.name, "u.txt");
    EXPECT_EQ(moved.folder, "/other");

    CollectionRowRecord item;
    item.id = QUuid::createUuid();
    item.filePath = "/data/v.mov";
    item.fileName = "v.mov";
    item.kind = "video";
    item.moment = 30;
    item.cachedSize = 10;
    item.cachedModified = 5;
    const ResultRow collected = ResultRow::fromCollection(item);
    EXPECT_EQ(collected.segment, SegmentKind::frame);
    EXPECT_EQ(collected.loc, 30);
    EXPECT_EQ(collected.modified, 5);
    EXPECT_EQ(collected.renaming("/data/w.mov").id, collected.id);
    item.moment.reset();
    item.page = 4;
    item.kind = "nonsense";
    EXPECT_EQ(ResultRow::fromCollection(item).segment, SegmentKind::page);
    EXPECT_EQ(ResultRow::fromCollection(item).kind, FileKind::doc);
}

TEST_F(ResultRowTest, RecentFolderRecordIsNoFolderAndKeepsItsOpenTime) {
    QTemporaryDir dir;
    RecentRowRecord item;
    item.filePath = dir.path();
    item.fileName = "dir";
    item.kindRaw = "???";
    item.openedAt = 42;
    const ResultRow row = ResultRow::fromRecentlyOpened(item);
    EXPECT_FALSE(row.isFolder);
    EXPECT_EQ(row.modified, 42);
    PinnedRowRecord missing{"/no/such/file.pdf", "file.pdf", "", 77};
    const ResultRow pinned = ResultRow::fromPinned(missing);
    EXPECT_EQ(pinned.modified, 77);
    EXPECT_EQ(pinned.size, 0);
    EXPECT_EQ(pinned.kind, FileKind::pdf);
}

// Comparing and painting happen on the GUI thread: the tags compared come
// from memory and are read on a pool thread, never here.
TEST_F(ResultRowTest, EqualityReadsTagsOffTheGuiThread) {
    std::atomic<int> guiReads{0}, poolReads{0};
    QThread* gui = QThread::currentThread();
    RowFactsCache cache(
        [&](const QString& path) {
            (QThread::currentThread() == gui ? guiReads : poolReads)++;
            return path.endsWith("b") ? QList<FileTag>{{"Red", 6}} : QList<FileTag>{};
        },
        [](const QString&) { return std::nullopt; });
    RowFactsCache::installShared(&cache);
    ResultRow a = ResultRow(hit("/t/a", FileKind::doc), {});
    ResultRow b = a;
    EXPECT_TRUE(a == b);
    b.name = "other";
    EXPECT_FALSE(a == b);
    QElapsedTimer timer;
    timer.start();
    while (!cache.hasTags("/t/a") && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(guiReads.load(), 0);
    EXPECT_GE(poolReads.load(), 1);
    RowFactsCache::installShared(nullptr);
}
