// The staging shelf's rules: one row per file, nothing missing staged,
// vanished files dropped at the next stage, the drop panel asked to hide
// whenever the shelf ends empty, rows that follow moves, bare-file rows and
// the copy-all toast.
#include "ShelfTestSupport.h"

#include "Platform/UserDefaults.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/StagingShelfStore.h"

#include <gtest/gtest.h>

namespace {
// Drives a StagingShelfStore over scratch files and counts its signals, since much of the shelf's
// contract is when it notifies and when it asks the drop panel to hide. Staging first checks the
// rows already there and drops those whose files are gone, then appends the new one, so a single
// call can emit more than once. Moves only rewrite paths and look at no file. The copy tests need
// control over the pasteboard and the shield, so the last one builds its own stores.
struct Shelf {
    ScratchFiles files;
    ToastLog log;
    // The store is given a pointer to the toasts, so log has to be declared before it. The two
    // nulls are the pasteboard and the privacy shield.
    StagingShelfStore store{StagingShelfStore::Services{&log.toasts, nullptr, nullptr}};
    Emissions hides, changes;
    Shelf() {
        QObject::connect(&store, &StagingShelfStore::dropPanelHideRequested, [this] { hides.note(); });
        QObject::connect(&store, &StagingShelfStore::stagedRowsChanged, [this] { changes.note(); });
    }
    QStringList urls() const {
        QStringList out;
        for (const ResultRow& row : store.stagedRows()) out << row.url;
        return out;
    }
};
} // namespace

TEST(StagingShelfStore, OneRowPerFileAndNothingMissing) {
    Shelf s;
    const QString a = s.files.make("a.pdf"), b = s.files.make("b.png");
    s.store.stage(rowFor(a));
    s.store.stage(rowFor(a));                       // the same result twice
    s.store.stage(rowFor(a, FileKind::doc, "other")); // another result of the same file
    s.store.stage(rowFor(b));
    s.store.stage(rowFor(s.files.path("missing.txt")));
    EXPECT_EQ(s.urls(), (QStringList{a, b}));
    EXPECT_TRUE(s.store.isPresented());

    // By URL, a spelling with ".." finds the staged row; by row it does not.
    const QString dotted = s.files.path("sub/../a.pdf");
    // The folder "sub" does not exist yet, so the spelling is resolved as text and not by asking
    // the disk.
    EXPECT_TRUE(s.store.isStaged(dotted));
    s.store.stage(dotted);
    EXPECT_EQ(s.urls().size(), 2);
    // The folder has to exist now: without it "sub/../a.pdf" leads to no file on disk, and the row
    // would be refused as missing.
    s.files.folder("sub");
    s.store.stage(rowFor(dotted));
    // Rows are compared by their path as written, so the same file gets a third row under this
    // spelling.
    EXPECT_EQ(s.urls().size(), 3);
}

TEST(StagingShelfStore, VanishedFilesLeaveAtTheNextStageAndTheDropPanelHides) {
    Shelf s;
    const QString a = s.files.make("a.pdf"), b = s.files.make("b.pdf");
    s.store.stage(rowFor(a));
    QFile::remove(a);
    EXPECT_EQ(s.urls(), QStringList{a});  // stays until the next stage or check
    s.hides.clear();
    // The check drops a.pdf, which leaves the shelf empty and asks for the hide; only then is
    // b.pdf appended. The hide is therefore emitted although the shelf ends with a row.
    s.store.stage(rowFor(b));
    EXPECT_EQ(s.urls(), QStringList{b});
    EXPECT_EQ(s.hides.size(), 1);  // emptied by the check before the append

    // Toggling a missing file adds nothing.
    s.store.toggle(rowFor(s.files.path("gone.pdf")));
    EXPECT_FALSE(s.store.isStaged(rowFor(s.files.path("gone.pdf"))));

    // Unstaging removes every row of that id or path.
    s.store.stage(rowFor(s.files.make("c.pdf"), FileKind::pdf, "c1"));
    // The id "x" matches nothing, so it is the path that removes b.pdf. The row c1 differs in both
    // and stays.
    s.store.unstage(rowFor(b, FileKind::doc, "x"));
    EXPECT_EQ(s.urls(), QStringList{s.files.path("c.pdf")});
    s.hides.clear();
    // By URL the "./" spelling is resolved first, so it finds the row. This was the last one,
    // which is why a hide follows.
    s.store.unstage(s.files.path("./c.pdf"));
    EXPECT_TRUE(s.urls().isEmpty());
    EXPECT_EQ(s.hides.size(), 1);

    // Clearing an empty shelf still hides and notifies.
    s.hides.clear();
    s.changes.clear();
    s.store.clear();
    EXPECT_EQ(s.hides.size(), 1);
    EXPECT_EQ(s.changes.size(), 1);
}

TEST(StagingShelfStore, RowsFollowMovesOfTheirFolders) {
    Shelf s;
    // The folder "ab" starts with the same letter as "a", so a match on the bare prefix would
    // wrongly move z.pdf too.
    const QString inside = s.files.make("a/x/y.pdf"), sibling = s.files.make("ab/z.pdf");
    s.store.stage(rowFor(inside));
    s.store.stage(rowFor(sibling));
    s.changes.clear();
    s.store.updatePath(s.files.path("a"), s.files.path("b"));
    EXPECT_EQ(s.urls(), (QStringList{s.files.path("b/x/y.pdf"), sibling}));
    const ResultRow moved = s.store.stagedRows().front();
    // The id of such a row is its path, so it has to change with the move; otherwise the row would
    // carry the id of the old place.
    EXPECT_EQ(moved.id, s.files.path("b/x/y.pdf"));
    EXPECT_EQ(moved.name, QStringLiteral("y.pdf"));
    EXPECT_EQ(s.changes.size(), 1);  // one per replaced row
    // The given path may also be that of the file itself and not of a folder above it.
    s.store.updatePath(sibling, s.files.path("ab/w.pdf"));
    EXPECT_EQ(s.store.stagedRows().at(1).name, QStringLiteral("w.pdf"));
}

TEST(StagingShelfStore, BareFileRowsTakeTheirKindFromTheExtension) {
    ScratchFiles files;
    // The extension is matched without regard to case. A screenshot's name does not make it a
    // screenshot here, and source code counts as a plain document.
    const struct {
        const char* name;
        FileKind kind;
    } cases[] = {{"Photo.HEIC", FileKind::image}, {"clip.MOV", FileKind::video}, {"noext", FileKind::doc},
                 {"Screenshot 2024-01-01 at 10.00.00.png", FileKind::image}, {"song.m4a", FileKind::audio},
                 {"paper.pdf", FileKind::pdf}, {"main.cpp", FileKind::doc}};
    for (const auto& c : cases) {
        // The five bytes written are what the size check below expects.
        const ResultRow row = StagingShelfStore::rowForFile(files.make(QString::fromUtf8(c.name), "12345"));
        EXPECT_EQ(row.kind, c.kind) << c.name;
        EXPECT_TRUE(row.matchedMeaning);
        EXPECT_FALSE(row.matchedWords);
        EXPECT_EQ(row.size, 5);
    }
    // A folder has no kind of its own and falls back to the one for documents.
    EXPECT_EQ(StagingShelfStore::rowForFile(files.folder("Folder")).kind, FileKind::doc);
}

TEST(StagingShelfStore, CopyAllFilesTellsHowManyOrDoesNothing) {
    Shelf s;
    // With nothing staged there is no toast either, so the message list further down starts with
    // the copy of one file.
    s.store.copyAllFiles(false);
    EXPECT_TRUE(s.log.messages.isEmpty());
    s.store.stage(s.files.make("one.txt"));
    s.store.copyAllFiles(false);
    s.store.stage(s.files.make("two.txt"));
    s.store.stage(s.files.make("three.txt"));
    s.store.copyAllFiles(false);
    EXPECT_EQ(s.log.messages, (QStringList{"Copied 1 file to clipboard (ready to paste)",
                                           "Copied 3 files to clipboard (ready to paste)"}));
}

TEST(StagingShelfStore, EachOperationNotifiesOnce) {
    Shelf s;
    const QString a = s.files.make("a.pdf"), b = s.files.make("b.pdf");
    // The cases run in order on one shelf and lean on each other: the second needs a.pdf staged by
    // the first, the folder move needs both rows, and the last needs the shelf emptied by clear.
    // Putting one elsewhere changes the counts.
    const struct {
        const char* name;
        std::function<void()> operation;
        int changes;
    } cases[] = {
        {"stage: the check, then the append", [&] { s.store.stage(rowFor(a)); }, 2},
        {"stage again: the check only", [&] { s.store.stage(rowFor(a)); }, 1},
        {"stage a missing file: the check only", [&] { s.store.stage(s.files.path("none.pdf")); }, 1},
        {"stage by URL: two checks, then the append", [&] { s.store.stage(b); }, 3},
        {"unstage what is not staged", [&] { s.store.unstage(s.files.path("none.pdf")); }, 1},
        {"validate", [&] { s.store.validateExistingFiles(); }, 1},
        {"a move that touches no row", [&] { s.store.updatePath(s.files.path("x"), s.files.path("y")); }, 0},
        {"a move of the folder of both rows", [&] { s.store.updatePath(s.files.dir.path(), s.files.path("z")); }, 2},
        {"clear", [&] { s.store.clear(); }, 1},
        {"a move on an empty shelf", [&] { s.store.updatePath(a, b); }, 0},
    };
    for (const auto& c : cases) {
        // The count starts again for each case, while the staged rows are kept.
        s.changes.clear();
        c.operation();
        EXPECT_EQ(s.changes.size(), c.changes) << c.name;
    }
}

TEST(StagingShelfStore, CopyAllCarriesTheMarkersOnlyWithTheShieldFlagAndTheOption) {
    ScratchFiles files;
    UserDefaults defaults(QStringLiteral("ShelfCopy"), files.path("defaults"));
    PrivacyShieldStore shield(defaults);
    const QString one = files.make("one.txt"), two = files.make("two.txt");
    const struct {
        bool flag;
        bool option;
        bool markers;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        // Log, pasteboard and store are new for each case, so marker types left by one cannot show
        // up in the next.
        ToastLog log;
        MimePasteboard pasteboard;
        StagingShelfStore store{StagingShelfStore::Services{&log.toasts, &pasteboard, &shield}};
        // The shield is shared by the cases, so its option is set every time, also when it is
        // false.
        shield.setTransientClipboard(c.option);
        store.stage(one);
        store.stage(two);
        store.copyAllFiles(c.flag);
        const QStringList types = pasteboard.types();
        EXPECT_EQ(types.contains(SafeClipboard::transientType), c.markers) << c.flag << c.option;
        EXPECT_EQ(types.contains(SafeClipboard::concealedType), c.markers) << c.flag << c.option;
        // The files are on the pasteboard in staging order in all four cases; the markers are
        // added to them and do not replace them.
        const QList<QUrl> urls = pasteboard.mimeData().urls();
        EXPECT_EQ(urls, (QList<QUrl>{QUrl::fromLocalFile(one), QUrl::fromLocalFile(two)}));
    }

    // An empty shelf leaves the pasteboard as it was.
    MimePasteboard pasteboard;
    // The pasteboard is filled beforehand, because an empty one could not show whether the copy
    // had cleared it.
    pasteboard.declareTypes({Pasteboard::stringType});
    pasteboard.setData("kept", Pasteboard::stringType);
    StagingShelfStore empty{StagingShelfStore::Services{nullptr, &pasteboard, &shield}};
    // The option is still on from the last case and the flag is passed as true, so even then an
    // empty shelf writes no markers.
    empty.copyAllFiles(true);
    EXPECT_EQ(pasteboard.mimeData().text(), QStringLiteral("kept"));
}
