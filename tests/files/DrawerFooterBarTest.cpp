// The drawer's footer offscreen: the specs summary it copies for a table of
// snapshots, both copies with and without the shield's markers and their
// spoken confirmations, the full or compact row by width, and sharing that
// is offered only where the desktop has a mail composer.
#include "fileinfo/DrawerFooterBar.h"

#include "Platform/ChildProcess.h"
#include "fileinfo/DrawerCapsuleButton.h"
#include "DrawerCardsFixture.h"

#include <gtest/gtest.h>

// Each summary is checked twice, as the snapshot builds it and as the footer puts it on the
// clipboard, so the two cannot drift apart.
TEST(DrawerFooterBar, SpecsSummaryJoinsWhatTheSnapshotHolds)
{
    const QString dot = QStringLiteral(" \u00B7 ");
    // The size goes through the same formatter that drawerSnapshot uses, so the expectation does
    // not depend on how 1234 bytes are worded.
    const QString head = QStringLiteral("a.pdf") + dot + MetadataTexts::formattedSize(1234);
    struct Case {
        const char* name;
        // Changes a fresh snapshot that holds only name and size, so each expected text shows just
        // what that case added.
        std::function<void(FileMetadataSnapshot&)> fill;
        QString expected;
    };
    // Missing and zero are different for pages: no count adds nothing, while a count of 0 adds "0
    // pages". A frame rate of 0 is treated as missing. The video case also fixes the order:
    // dimensions, codec, frame rate, duration.
    const std::vector<Case> cases{
        {"name and size only", [](FileMetadataSnapshot&) {}, head},
        {"one page", [](FileMetadataSnapshot& s) { s.pageCount = 1; }, head + dot + "1 page"},
        {"no pages", [](FileMetadataSnapshot& s) { s.pageCount = 0; }, head + dot + "0 pages"},
        {"one line", [](FileMetadataSnapshot& s) { s.lineCount = 1; }, head + dot + "1 lines"},
        {"a video",
         [](FileMetadataSnapshot& s) {
             s.pixelWidth = 1920;
             s.pixelHeight = 1080;
             s.videoCodec = QStringLiteral("H.264 (AVC)");
             s.frameRate = 29.97;
             s.formattedDuration = QStringLiteral("1:02");
         },
         head + dot + QStringLiteral("1920\u00D71080") + dot + "H.264 (AVC)" + dot + "29.97 fps" + dot + "1:02"},
        {"a still frame rate is left out", [](FileMetadataSnapshot& s) { s.frameRate = 0; }, head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/srv/a.pdf"), 1234);
        c.fill(snapshot);
        EXPECT_EQ(snapshot.specsSummary(), c.expected);
        DrawerFooterBar footer(snapshot, previewRow(snapshot.url, FileKind::pdf), false);
        footer.copySpecs();
        EXPECT_EQ(clipboardText(), c.expected);
    }
}

// The clipboard is marked only when the shield is active and its transient switch is on. The
// second case has the shield without that switch and must stay unmarked.
TEST(DrawerFooterBar, CopiesCarryTheShieldsMarkersAndAreSpokenNotDrawn)
{
    const QString path = QStringLiteral("/home/ann/Private Stuff/tax return.pdf");
    FileMetadataSnapshot snapshot = drawerSnapshot(path);
    snapshot.pageCount = 1;
    struct Case {
        bool shield, transient, maskPaths, marked;
    };
    const std::vector<Case> cases{
        {false, true, true, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shield << c.transient);
        // Made before the footer, so it is destroyed after it and the shared switches hold for the
        // footer's whole life.
        const ShieldScope scope(c.shield, c.transient, c.maskPaths);
        DrawerFooterBar footer(snapshot, previewRow(path, FileKind::pdf), c.shield);
        const QString suffix = c.marked ? QStringLiteral(" (transient)") : QString();
        // A new listener in each round starts with no messages, which lets the count below be
        // exactly two, one for each copy.
        Announcements heard;
        // Clears a toast that earlier work may have left, so that the last check of the round
        // speaks only of these two copies.
        ToastManager::shared().dismiss();

        footer.copySpecs();
        EXPECT_EQ(clipboardText(), snapshot.specsSummary());
        EXPECT_EQ(clipboardMarked(), c.marked);
        EXPECT_EQ(heard.last(), QStringLiteral("Copied Technical Specs") + suffix);

        footer.copyPath();
        // The absolute path as it is: never abbreviated, never masked.
        EXPECT_EQ(clipboardText(), path);
        EXPECT_EQ(clipboardMarked(), c.marked);
        EXPECT_EQ(heard.last(), QStringLiteral("Copied File Path") + suffix);
        EXPECT_EQ(heard.messages.size(), 2);
        EXPECT_FALSE(ToastManager::shared().currentToast());
    }
}

TEST(DrawerFooterBar, TheFullRowShowsWhenItFitsElseTheCompactOne)
{
    const FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/srv/a.pdf"));
    DrawerFooterBar footer(snapshot, previewRow(snapshot.url, FileKind::pdf), false);
    const int full = footer.fullRowWidth();
    // Stops the test here, because the widths below are derived from this one, and the 60 of the
    // last case must lie well under it.
    ASSERT_GT(full, 100);
    struct Case {
        int width;
        bool compact;
    };
    // The limit is inclusive: were the full row 300 wide, 340 and 300 would show it, while 299 and
    // 60 would show the compact one.
    for (const Case& c : std::vector<Case>{{full + 40, false}, {full, false}, {full - 1, true}, {60, true}}) {
        SCOPED_TRACE(c.width);
        footer.resize(c.width, footer.sizeHint().height());
        footer.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(footer.isCompact(), c.compact);
        const QWidget* shown = footer.findChild<QWidget*>(c.compact ? QStringLiteral("compactFooterRow") : QStringLiteral("fullFooterRow"));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->isVisible());
        QStringList titles;
        for (const auto* button : shown->findChildren<DrawerCapsuleButton*>())
            if (!button->title().isEmpty()) titles << button->title();
        EXPECT_EQ(titles, c.compact ? (QStringList{"Specs", "Path"}) : (QStringList{"Copy Specs", "Copy Path"}));
    }
    // The drawer can always be narrower than the full row.
    EXPECT_LT(footer.minimumSizeHint().width(), full);
}

TEST(DrawerFooterBar, SharingIsOfferedOnlyWithAMailComposer)
{
    const FileMetadataSnapshot snapshot = drawerSnapshot(QStringLiteral("/srv/a.pdf"));
    DrawerFooterBar footer(snapshot, previewRow(snapshot.url, FileKind::pdf), false);
    // The expectation is taken from the machine the test runs on, so it holds with or without the
    // mail composer installed.
    const bool present = !ChildProcess::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    ASSERT_TRUE(waitUntil([&] { return footer.shareButton()->isEnabled() == present; }, 10000));
    // Once known, a new footer knows at once.
    DrawerFooterBar next(snapshot, previewRow(snapshot.url, FileKind::pdf), false);
    // Checked without waiting, so the answer found for the first footer has to be kept somewhere a
    // second one can read it.
    EXPECT_EQ(next.shareButton()->isEnabled(), present);
}
