// The quick actions on real scratch files: the copies and their wording
// under the shield, the quote's fallbacks, moving to the Trash and back
// with the toast's Undo, a new folder and its undo, staging, pinning and
// the tag picker.
#include "QuickActionsFixture.h"

#include "prefs/PrivacyMasker.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(QuickActionRun, CopiesAndTheirWordingUnderTheShield)
{
    QuickRig rig;
    const QString path = rig.temp.write("2024/return.pdf", "x");
    const ResultRow row = quickRow(path, FileKind::pdf);
    rig.shield.setTransientClipboard(true);

    runMenuItem(rig.menu(row), "copyPath");
    EXPECT_EQ(rig.clipboardText(), path);
    EXPECT_EQ(rig.lastMessage(), "Path copied to clipboard");
    EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(rig.pasteboard));
    EXPECT_EQ(rig.calls.last(), "dismiss");

    // Shield on, paths masked: the short form, marked transient.
    rig.shield.setMaskPaths(true);
    runMenuItem(rig.menu(row, true), "copyPath");
    EXPECT_EQ(rig.clipboardText(), "~/…/2024/return.pdf");
    EXPECT_EQ(rig.lastMessage(), "Path copied to clipboard (transient)");
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(rig.pasteboard));
    // Shield on, paths not masked: the whole path, still "(transient)".
    rig.shield.setMaskPaths(false);
    runMenuItem(rig.menu(row, true), "copyPath");
    EXPECT_EQ(rig.clipboardText(), path);
    EXPECT_EQ(rig.lastMessage(), "Path copied to clipboard (transient)");

    runMenuItem(rig.menu(row), "copyFile");
    EXPECT_EQ(rig.pasteboard.mimeData().urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    EXPECT_EQ(rig.lastMessage(), "File copied to clipboard");
}

TEST(QuickActionRun, QuoteWithCitationAndItsFallbacks)
{
    QuickRig rig;
    const QString path = rig.temp.write("notes.txt", "x");
    ResultRow row = quickRow(path, FileKind::doc, QStringLiteral("call alice@example.com today"));

    runMenuItem(rig.menu(row), "copyCitation");
    EXPECT_TRUE(rig.clipboardText().contains("call alice@example.com today"));
    EXPECT_TRUE(rig.clipboardText().contains("notes.txt"));
    EXPECT_EQ(rig.lastMessage(), "Copied quote with citation");

    // Shield on with redaction: masked, and called so.
    rig.shield.setRedactSensitiveText(true);
    runMenuItem(rig.menu(row, true), "copyCitation");
    EXPECT_FALSE(rig.clipboardText().contains("alice@example.com"));
    EXPECT_EQ(rig.lastMessage(), "Copied masked quote (transient)");
    // Shield on, redaction off: unmasked, and never called masked.
    rig.shield.setRedactSensitiveText(false);
    runMenuItem(rig.menu(row, true), "copyCitation");
    EXPECT_TRUE(rig.clipboardText().contains("alice@example.com"));
    EXPECT_EQ(rig.lastMessage(), "Copied quote (transient)");

    // A code row with no excerpt and no segment copies its path.
    const ResultRow code = quickRow(rig.temp.write("tool.py", "x"), FileKind::code);
    runMenuItem(rig.menu(code), "copyCitation");
    EXPECT_EQ(rig.clipboardText(), code.url);
    EXPECT_EQ(rig.lastMessage(), "Copied path");

    // A segment whose passage comes back empty falls back to the path too,
    // and the menu closes only once the answer came.
    ResultRow segment = quickRow(path, FileKind::doc);
    segment.segmentID = 7;
    std::function<void(std::optional<QString>)> answer;
    QuickActionServices services = rig.services();
    services.passage = [&](qint64 id, bool, std::function<void(std::optional<QString>)> reply) {
        EXPECT_EQ(id, 7);
        answer = std::move(reply);
    };
    rig.calls.clear();
    QuickActionMenu waiting(segment, false, 400, [&] { rig.calls << "dismiss"; }, nullptr, nullptr, nullptr, nullptr,
                            services);
    runMenuItem(waiting, "copyCitation");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(rig.calls.isEmpty());
    answer(QString());
    EXPECT_EQ(rig.clipboardText(), path);
    EXPECT_EQ(rig.calls, QStringList{"dismiss"});
}

TEST(QuickActionRun, TrashOffersUndoThatRestoresTheFile)
{
    QuickRig rig;
    const ResultRow row = quickRow(rig.temp.write("docs/report.pdf", "x"), FileKind::pdf);

    runMenuItem(rig.menu(row), "trash");
    // The menu closes at once; the file moves after.
    EXPECT_EQ(rig.calls, QStringList{"dismiss"});
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 1; }));
    EXPECT_FALSE(QFileInfo::exists(row.url));
    EXPECT_TRUE(rig.calls.contains("trashed " + row.id));
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->message, "Moved “report.pdf” to Trash");
    EXPECT_EQ(rig.toasts->currentToast()->actionTitle, "Undo");
    rig.toasts->currentToast()->action();
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 2; }));
    EXPECT_TRUE(QFileInfo::exists(row.url));
    EXPECT_EQ(rig.lastMessage(), "Restored “report.pdf”");

    // Nothing left to restore says so, naming the row.
    runMenuItem(rig.menu(row), "trash");
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 3; }));
    ASSERT_TRUE(rig.toasts->currentToast());
    const auto undo = rig.toasts->currentToast()->action;
    rig.files->undoLastTrashAsync([&](RestoreOutcome) { ++rig.finished; });
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 4; }));
    undo();
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 5; }));
    EXPECT_EQ(rig.lastMessage(), "Could not restore “report.pdf” from Trash");

    // A file that cannot be moved says why, and nothing is pruned.
    rig.calls.clear();
    runMenuItem(rig.menu(quickRow(rig.temp.file("gone.pdf"), FileKind::pdf)), "trash");
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 6; }));
    EXPECT_TRUE(rig.lastMessage().startsWith("Could not move to Trash: ")) << rig.lastMessage().toStdString();
    EXPECT_EQ(rig.calls, QStringList{"dismiss"});
}

TEST(QuickActionRun, NewFolderWithItemAndItsUndo)
{
    QuickRig rig;
    const ResultRow row = quickRow(rig.temp.write("inbox/scan.pdf", "x"), FileKind::pdf);
    runMenuItem(rig.menu(row), "newFolder");
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 1; }));
    const QString moved = rig.temp.file("inbox/New Folder with Items/scan.pdf");
    EXPECT_TRUE(QFileInfo::exists(moved));
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->message, "Created “New Folder with Items” with “scan.pdf”");
    EXPECT_EQ(rig.toasts->currentToast()->actionTitle, "Undo (Ctrl+Z)");
    rig.toasts->currentToast()->action();
    ASSERT_TRUE(waitUntil([&] { return rig.finished == 2; }));
    EXPECT_TRUE(QFileInfo::exists(row.url));
    EXPECT_EQ(rig.lastMessage(), "Restored “scan.pdf”");
}

TEST(QuickActionRun, StagePinAndTag)
{
    QuickRig rig;
    const ResultRow row = quickRow(rig.temp.write("photo.jpg", "x"), FileKind::image);
    int panelRequests = 0;
    QObject::connect(rig.shelf.get(), &StagingShelfStore::dropPanelShowRequested, [&](double after) {
        EXPECT_EQ(after, 4);
        ++panelRequests;
    });
    runMenuItem(rig.menu(row), "stage");
    EXPECT_TRUE(rig.shelf->isStaged(row));
    EXPECT_EQ(panelRequests, 1);
    runMenuItem(rig.menu(row), "stage");
    EXPECT_FALSE(rig.shelf->isStaged(row));
    EXPECT_EQ(panelRequests, 1) << "unstaging shows no shelf";

    runMenuItem(rig.menu(row), "pinHome");
    EXPECT_TRUE(rig.pins->areAllPinned(QList<ResultRow>{row}));
    EXPECT_EQ(rig.lastMessage(), "Pinned to Home");
    runMenuItem(rig.menu(row), "pinHome");
    EXPECT_FALSE(rig.pins->areAllPinned(QList<ResultRow>{row}));
    EXPECT_EQ(rig.lastMessage(), "Unpinned from Home");

    // The tag picker adds, then removes, and closes the menu each time.
    rig.calls.clear();
    const QuickActionMenu menu = rig.menu(row);
    menu.toggleTag(FinderTag::red);
    EXPECT_EQ(rig.lastMessage(), "Added Red Tag");
    EXPECT_TRUE(FinderTag::hasTag("Red", row.url));
    EXPECT_TRUE(menu.carriesTag(FinderTag::red));
    menu.toggleTag(FinderTag::red);
    EXPECT_EQ(rig.lastMessage(), "Removed Red Tag");
    EXPECT_FALSE(menu.carriesTag(FinderTag::red));
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "dismiss"}));
}
