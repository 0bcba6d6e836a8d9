/*
 * Checks which files the store hands out for reading, in what order, and how it counts them. The
 * helper inserts rows and, for states other than pending, finishes them at once; the tests then
 * query the queues and totals, with and without a scope of folders. The scope is state kept in the
 * store, so it governs the later calls until it is set again. Folder limits recur throughout: a
 * sibling that shares a prefix is outside, and overlapping folders must not yield a file twice.
 */
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "index/Vectors.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct QueueStore {
    TempFolder folder;
    IndexStore store{folder.path(), IndexStore::mainFile};

    std::int64_t add(const QString& path, FileKind kind, double mtime, const QString& state = "pending",
                     const QMap<QString, QString>& info = {}) {
        const std::int64_t id = store.insert(Candidate{path, kind, 1, mtime, 1, 1});
        // A freshly inserted row is already pending, so only other states need the finishing
        // write.
        if (state != QLatin1String("pending")) store.finish(id, state, std::nullopt, info);
        return id;
    }
};

QStringList paths(const std::vector<FileRecord>& records) {
    QStringList out;
    for (const FileRecord& r : records) out << r.path;
    return out;
}

} // namespace

TEST(IndexQueues, PendingComesByKindThenNewestFirst) {
    QueueStore s;
    s.add("/a/video.mp4", FileKind::video, 300);
    s.add("/a/shot.png", FileKind::screenshot, 100);
    s.add("/a/paper.pdf", FileKind::pdf, 200);
    s.add("/a/old.pdf", FileKind::pdf, 50);
    s.add("/a/main.rs", FileKind::code, 999);
    const std::int64_t done = s.add("/a/done.pdf", FileKind::pdf, 400, "done");
    // The limit applies after sorting: the screenshot leads although it is older than the PDFs,
    // and the newest file of all, the code file, comes last by kind.
    EXPECT_EQ(paths(s.store.pending(2)), (QStringList{"/a/shot.png", "/a/paper.pdf"}));
    EXPECT_EQ(paths(s.store.pending()),
              (QStringList{"/a/shot.png", "/a/paper.pdf", "/a/old.pdf", "/a/video.mp4", "/a/main.rs"}));
    EXPECT_EQ(s.store.pendingCount(), 5);
    // An empty id set lets nothing through, whereas no set at all means no restriction.
    EXPECT_TRUE(s.store.pending(std::nullopt, QSet<std::int64_t>{}).empty());
    // Id 3 is paper.pdf, the third row put into a fresh table. The finished file's id is in the
    // set too, but being listed does not make it pending.
    EXPECT_EQ(paths(s.store.pending(std::nullopt, QSet<std::int64_t>{3, done})), QStringList{"/a/paper.pdf"});
}

TEST(IndexQueues, ScopeLimitsQueuesAndCounts) {
    QueueStore s;
    // What is left of a partial file is read_end minus read_to, here 50 - 30 = 20.
    const std::int64_t inside = s.add("/a/in/x.pdf", FileKind::pdf, 1, "partial", {{"read_to", "30"}, {"read_end", "50"}});
    s.add("/a/in/y.pdf", FileKind::pdf, 2);
    s.add("/a/inside/z.pdf", FileKind::pdf, 3, "partial", {{"read_to", "30"}, {"read_end", "20"}});
    s.add("/b/w.doc", FileKind::doc, 4);
    s.store.addSegment(inside, SegmentKind::page, Modality::text, 1.0, std::nullopt, std::nullopt, QStringLiteral("t"),
                       std::vector<float>(Vectors::dimension, 0.1f));

    const IndexStore::Counts all = s.store.counts();
    EXPECT_EQ(all.byKindAndState.at("pdf").at("partial"), 2);
    EXPECT_EQ(all.byKindAndState.at("doc").at("pending"), 1);
    // Four files have four name rows, yet one segment is counted: name rows are left out.
    EXPECT_EQ(all.segments, 1);
    EXPECT_EQ(all.vectors, 1);
    EXPECT_EQ(all.unfinished, 2);
    EXPECT_EQ(all.left, 20); // the second partial file is past its end: 0, never negative

    // /a/inside starts with the same letters as /a/in but lies outside it, so z.pdf drops out of
    // the queues and counts.
    s.store.setScope(QStringList{"/a/in"});
    EXPECT_EQ(paths(s.store.pending()), QStringList{"/a/in/y.pdf"});
    EXPECT_EQ(paths(s.store.unfinished()), QStringList{"/a/in/x.pdf"});
    EXPECT_EQ(s.store.unfinishedCount(), (IndexStore::UnfinishedCount{1, 20}));
    const IndexStore::Counts scoped = s.store.counts();
    EXPECT_EQ(scoped.byKindAndState.size(), 1u);
    EXPECT_EQ(scoped.byKindAndState.at("pdf").size(), 2u);
    EXPECT_EQ(scoped.segments, 1);

    // An empty list is a scope that holds nothing, not the lack of one; only nullopt lifts the
    // scope again.
    s.store.setScope(QStringList{});
    EXPECT_TRUE(s.store.pending().empty());
    EXPECT_TRUE(s.store.unfinished().empty());
    EXPECT_EQ(s.store.pendingCount(), 0);
    EXPECT_EQ(s.store.counts(), IndexStore::Counts{});

    s.store.setScope(std::nullopt);
    EXPECT_EQ(s.store.pendingCount(), 2);
}

TEST(IndexQueues, FolderRangesFollowSymbolicLinks) {
    QueueStore s;
    const QString real = s.folder.path() + "/real";
    s.folder.write("real/f.txt", "x");
    const QString link = s.folder.path() + "/link";
    ASSERT_TRUE(QFile::link(real, link));
    // A folder reached through a link gives two ranges, one as written and one resolved. Each runs
    // from the folder plus a slash to the same text plus the highest Unicode code point, which
    // takes in the names below it.
    const auto ranges = IndexStore::pathRanges(link);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].first, link + "/");
    EXPECT_EQ(ranges[1].first, real + "/");
    EXPECT_EQ(ranges[1].second, real + "/" + QString::fromUcs4(U"\U0010FFFF"));
    EXPECT_EQ(IndexStore::pathRanges("/does/not/exist").size(), 1u);

    // The row is stored under the real path while the scope names the link, so it is found only
    // through the second range.
    s.add(real + "/f.txt", FileKind::doc, 1);
    s.store.setScope(QStringList{link});
    EXPECT_EQ(s.store.pendingCount(), 1);
}

TEST(IndexQueues, RootSummaryCountsOnlyWhatIsBelowTheFolder) {
    QueueStore s;
    s.add("/a/b", FileKind::doc, 1, "done");
    s.add("/a/bc/file.txt", FileKind::doc, 1, "done");
    s.add("/a/b/c/file.txt", FileKind::doc, 1, "done");
    s.add("/a/b/p.pdf", FileKind::pdf, 1, "partial");
    s.add("/a/b/q.pdf", FileKind::pdf, 1);
    s.add("/a/b/r.png", FileKind::image, 1, "failed");
    s.add("/a/b/s.png", FileKind::image, 1, "skipped");
    s.add("/a/b/t.x", FileKind::doc, 1, "weird");
    // FileKind has no such kind, so SQL has to write it. The summary leaves this row out entirely,
    // which is why seven rows below the folder count as six files.
    s.store.db().run(QStringLiteral("UPDATE files SET kind = 'hologram' WHERE path = '/a/b/t.x'"));
    s.add("/a/b/u.x", FileKind::code, 1, "weird");

    IndexStore::RootCounts expected;
    expected.files = 6;
    // The done file and the partial one both count as indexed; the partial one is counted again as
    // unfinished.
    expected.indexed = 2;
    expected.pending = 1;
    expected.failed = 1;
    // One is really skipped, the other is u.x, whose unknown state is counted here.
    expected.skipped = 2;
    expected.unfinished = 1;
    expected.kinds = {{FileKind::doc, 1}, {FileKind::pdf, 2}, {FileKind::image, 2}, {FileKind::code, 1}};
    expected.indexedKinds = {{FileKind::doc, 1}, {FileKind::pdf, 1}};
    EXPECT_EQ(s.store.rootSummaryCounts("/a/b"), expected);
}

TEST(IndexQueues, FilesUnderNestedFoldersComeOnce) {
    QueueStore s;
    s.add("/a/x", FileKind::doc, 1);
    s.add("/a/b/y", FileKind::doc, 1);
    s.add("/a/bc/z", FileKind::doc, 1);
    // /a already covers /a/b, so y is listed once, not once per folder.
    EXPECT_EQ(paths(s.store.files({"/a", "/a/b"})).size(), 3);
    EXPECT_EQ(paths(s.store.files({"/a/b", "/a/bc"})), (QStringList{"/a/b/y", "/a/bc/z"}));
    EXPECT_EQ(paths(s.store.files({"/a/b", "/a/b"})), QStringList{"/a/b/y"});
    EXPECT_EQ(paths(s.store.files({"/a/", "/a/b"})).size(), 3);
}
