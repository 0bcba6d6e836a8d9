// What each quick action tells the user: every toast's text and symbol and
// whether it is drawn or only announced, over fakes for the desktop and the
// picture and table readers; the page a table is read from; the quote's way
// from excerpt to passage to path; the Undo that restores its own batch;
// cancelled batches; and the tag picker that reads the file's tags once.
#include "QuickActionsFixture.h"

#include "prefs/clipboard/SafeClipboard.h"
#include "tags/FinderTag.h"

#include <QDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Builds a menu on services the test has altered, so a case can fake one reader and keep the rest
// of the rig's. The close callback holds the rig by reference, so the menu must not outlive it.
// The four callbacks after it do nothing but are set, where other tests pass nullptr.
QuickActionMenu menuWith(QuickRig& rig, const ResultRow& row, const QuickActionServices& services, bool shieldOn = false)
{
    return QuickActionMenu(row, shieldOn, 400, [&rig] { rig.calls << "dismiss"; }, [] {}, [] {}, [] {}, [] {}, services);
}

// One filled result for the tests to share: the fakes return it and the clipboard check compares
// with its `tsv`, so the expected text is written once. It is built anew at each call, which lets
// lambdas without captures use it.
TableExtractionResult table()
{
    TableExtractionResult result;
    result.rows = {{"a", "b"}, {"1", "2"}};
    result.tsv = QStringLiteral("a\tb\n1\t2");
    result.markdown = QStringLiteral("| a | b |");
    return result;
}

} // namespace

// Runs each case through a real menu item on one rig, waits for the announcement, then compares
// three things: the text said, what the presenter's rule answers for it, and whether a toast is
// really up. Checking rule and outcome apart shows a presenter that stops following its own rule.
TEST(QuickActionToasts, TextSymbolAndWhetherDrawn)
{
    QuickRig rig;
    const QString picture = rig.temp.write("photo.jpg", "x");
    const QString pdf = rig.temp.write("plan.pdf", "x");
    // Just a path: nothing is written there, so the vanished-file cases meet real file errors and
    // need no fake.
    const QString gone = rig.temp.file("gone.jpg");
    struct Case {
        const char* name;
        QString path;
        FileKind kind;
        const char* id;
        // Changes this case's own copy of the services before the menu is built from it, so a fake
        // does not leak into the next case.
        std::function<void(QuickActionServices&)> fake;
        QString message;  // exact, or the start when `prefix`
        const char* icon;
        bool drawn;
        // Set where the message ends in a reason the test does not fix, such as “Failed to
        // duplicate: ” plus the error's text. The default keeps the other cases on an exact match.
        bool prefix = false;
    };
    const auto noFake = [](QuickActionServices&) {};
    // The order counts, as the cases share files. Trash takes plan.pdf away, so it stands after
    // the table, compress and pin cases that use it. Duplicate runs once on photo.jpg, so “photo
    // copy.jpg” is still a free name.
    const std::vector<Case> cases{
        {"copy file", picture, FileKind::image, "copyFile", noFake, "File copied to clipboard", "doc.on.doc.fill", false},
        {"copy path", picture, FileKind::image, "copyPath", noFake, "Path copied to clipboard", "link", false},
        {"desktop picture", picture, FileKind::image, "desktopPic", noFake, "Desktop picture updated", "display", false},
        {"desktop picture fails", picture, FileKind::image, "desktopPic",
         [](QuickActionServices& s) { s.setDesktopPicture = [](const QString&) { throw std::runtime_error("no desktop"); }; },
         "Failed to set desktop picture: no desktop", "exclamationmark.triangle", true},
        {"cut-out", picture, FileKind::image, "cutout",
         [](QuickActionServices& s) {
             // The size and content do not matter here: the case checks the wording after a
             // successful cut-out, not the pixels.
             s.cutout = [](const QString&) {
                 QImage image(4, 4, QImage::Format_ARGB32);
                 image.fill(Qt::transparent);
                 return image;
             };
         },
         "Copied Cutout (transparent PNG)", "person.crop.rectangle.badge.plus", false},
        {"cut-out without a subject", picture, FileKind::image, "cutout",
         [](QuickActionServices& s) {
             // The return type is spelled out because a lambda that only throws deduces void,
             // which does not fit a service that returns a picture. The thrown text becomes the
             // whole message here, while the desktop picture case puts “Failed to set desktop
             // picture: ” before it.
             s.cutout = [](const QString&) -> QImage { throw std::runtime_error("No distinct foreground subject found in image."); };
         },
         "No distinct foreground subject found in image.", "exclamationmark.triangle", true},
        {"table", pdf, FileKind::pdf, "tableExtract",
         [](QuickActionServices& s) { s.readTable = [](const QString&, int) { return std::optional(table()); }; },
         "Copied Table as TSV (Excel / Sheets)", "tablecells", false},
        {"no table in a picture", picture, FileKind::image, "tableExtract",
         [](QuickActionServices& s) { s.readTable = [](const QString&, int) { return std::optional<TableExtractionResult>(); }; },
         "No table detected in image", "exclamationmark.triangle", true},
        {"duplicate names the copy", picture, FileKind::image, "duplicate", noFake, "Duplicated “photo copy.jpg”",
         "plus.square.on.square", false},
        {"duplicate of a vanished file", gone, FileKind::image, "duplicate", noFake, "Failed to duplicate: ",
         "exclamationmark.triangle", true, true},
        {"compress", pdf, FileKind::pdf, "compress", noFake, "Created plan.zip", "archivebox.fill", false},
        {"pin", pdf, FileKind::pdf, "pinHome", noFake, "Pinned to Home", "pin.fill", false},
        {"new folder of a vanished file", gone, FileKind::image, "newFolder", noFake, "Could not create folder: ",
         "exclamationmark.triangle.fill", true, true},
        {"trash offers Undo", pdf, FileKind::pdf, "trash", noFake, "Moved “plan.pdf” to Trash", "trash.fill", true},
        {"trash of a vanished file", gone, FileKind::image, "trash", noFake, "Could not move to Trash: ",
         "exclamationmark.triangle", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickActionServices services = rig.services();
        c.fake(services);
        // A drawn toast stays up when a later message is only announced. Without this, the error
        // toast of the failed desktop picture would still be there in the cut-out case, which
        // expects none.
        rig.toasts->dismiss();
        // Taken before the item runs, since the message may come at once or later. Drawn and
        // undrawn messages both land in `announced`, so its growth is a signal that fits each
        // case.
        const qsizetype before = rig.announced.size();
        runMenuItem(menuWith(rig, quickRow(c.path, c.kind), services), QString::fromUtf8(c.id));
        ASSERT_TRUE(waitUntil([&] { return rig.announced.size() > before; }));
        const QString said = rig.announced.last();
        if (c.prefix) EXPECT_TRUE(said.startsWith(c.message)) << said.toStdString();
        else EXPECT_EQ(said, c.message);
        // The presenter's own rule on this text and symbol, and what it did.
        const ToastStyle style = ToastManager::settledStyle(said, QString::fromUtf8(c.icon));
        const auto& shown = rig.toasts->currentToast();
        // An action counts only when the toast on screen carries the text just said. “Moved
        // “plan.pdf” to Trash” is up with its Undo, so this is true; “Pinned to Home” leaves no
        // toast, so it is false.
        const bool hasAction = shown && shown->message == said && shown->action;
        EXPECT_EQ(ToastManager::isWorthShowing(said, QString::fromUtf8(c.icon), std::nullopt, style, hasAction), c.drawn);
        EXPECT_EQ(shown.has_value(), c.drawn);
        if (shown) {
            EXPECT_EQ(shown->message, said);
            EXPECT_EQ(shown->icon, QString::fromUtf8(c.icon));
        }
    }
}

// The fake reader notes the page index it is given and finds no table, so one run shows both the
// index read and the page number told to the user. The index counts from 0 and the message from 1:
// remembered page 4 is read as index 3 and reported as page 4. No case sets both a remembered page
// and a match page, so their precedence is not covered here.
TEST(QuickActionToasts, TableReadFromThePageThePreviewsShowed)
{
    QuickRig rig;
    const QString pdf = rig.temp.write("ledger.pdf", "x");
    struct Case {
        const char* name;
        std::optional<int> remembered;
        // A double because it goes into the row's `loc`: 7.0 must come out as index 6 and “page
        // 7”.
        std::optional<double> matchPage;
        int index;  // the page index read
        const char* miss;
    };
    for (const Case& c : {Case{"previewed on page 4", 4, std::nullopt, 3, "No table detected on page 4"},
                          Case{"never previewed, match on page 7", std::nullopt, 7.0, 6, "No table detected on page 7"},
                          Case{"never previewed, no page", std::nullopt, std::nullopt, 0, "No table detected on page 1"}}) {
        SCOPED_TRACE(c.name);
        ResultRow row = quickRow(pdf, FileKind::pdf);
        row.loc = c.matchPage;
        // Starts empty so that a reader never asked differs from one asked for index 0, which is
        // what the last case expects.
        std::optional<int> asked;
        QuickActionServices services = rig.services();
        services.rememberedPage = [&](const ResultRow&) { return c.remembered; };
        // Writes to a local of this loop pass, so the pass must not end before the reader has run;
        // the wait on `finished` below sees to that.
        services.readTable = [&asked](const QString&, int index) {
            asked = index;
            return std::optional<TableExtractionResult>();
        };
        // The check below compares the whole list, so the “dismiss” of the case before has to go
        // first.
        rig.calls.clear();
        const int finished = rig.finished;
        runMenuItem(menuWith(rig, row, services), "tableExtract");
        // Checked before the wait: the close must already be logged when the item's call returns,
        // not once the reader has answered.
        EXPECT_EQ(rig.calls, QStringList{"dismiss"}) << "closes first";
        ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
        EXPECT_EQ(asked, c.index);
        EXPECT_EQ(rig.lastMessage(), QString::fromUtf8(c.miss));
    }

    // A hit with the shield on: the copy is marked transient, the words are the same.
    rig.shield.setTransientClipboard(true);
    QuickActionServices services = rig.services();
    services.readTable = [](const QString&, int) { return std::optional(table()); };
    const int finished = rig.finished;
    // The last argument turns the shield on for this menu. The transient setting alone is not
    // enough: the path copy in QuickActionRun has it set with the shield off and finds no markers.
    runMenuItem(menuWith(rig, quickRow(pdf, FileKind::pdf), services, true), "tableExtract");
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_EQ(rig.clipboardText(), table().tsv);
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(rig.pasteboard));
    EXPECT_EQ(rig.lastMessage(), "Copied Table as TSV (Excel / Sheets)");
}

// Each case sets what the row holds and what the loader would answer, then checks whether the
// loader was asked and what reached the clipboard. An excerpt wins even when a segment is there;
// without one the passage of the segment is asked for; with neither, the path is copied.
TEST(QuickActionToasts, QuoteGoesFromExcerptToPassageToPath)
{
    QuickRig rig;
    const QString path = rig.temp.write("src/main.py", "x");
    struct Case {
        const char* name;
        // Missing in two ways: `QString()` makes an optional that holds an empty string,
        // `std::nullopt` one that holds nothing. Both must count as no excerpt.
        std::optional<QString> excerpt;
        // 0 stands for no segment, and then the loader must not be asked.
        qint64 segment;
        std::optional<QString> passage;  // what the loader answers
        bool asked;                      // whether the loader is asked
        QString copied;                  // a part of what is copied; the path alone when empty
        const char* message;
    };
    // “unused” is the answer given where the loader should stay idle. If it were asked after all,
    // `asked` would show it.
    const std::vector<Case> cases{
        {"excerpt", QStringLiteral("    return total"), 9, QStringLiteral("unused"), false, "    return total",
         "Copied quote with citation"},
        {"no excerpt: the passage", QString(), 9, QStringLiteral("def main():\n    run()"), true, "    run()",
         "Copied quote with citation"},
        {"empty passage: the path", std::nullopt, 9, QString(), true, {}, "Copied path"},
        {"no passage: the path", std::nullopt, 9, std::nullopt, true, {}, "Copied path"},
        {"no segment: the path", std::nullopt, 0, QStringLiteral("unused"), false, {}, "Copied path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultRow row = quickRow(path, FileKind::code, c.excerpt);
        row.segmentID = c.segment;
        bool asked = false;
        QuickActionServices services = rig.services();
        // Answers within the call itself, so the copy is done when runMenuItem returns and the
        // checks need no wait. The late answer is tested in QuickActionRun.
        services.passage = [&](qint64 id, bool code, std::function<void(std::optional<QString>)> answer) {
            asked = true;
            EXPECT_EQ(id, c.segment);
            // The row is a code row, and the loader has to be told so.
            EXPECT_TRUE(code);
            answer(c.passage);
        };
        runMenuItem(menuWith(rig, row, services), "copyCitation");
        EXPECT_EQ(asked, c.asked);
        if (c.copied.isEmpty()) {
            EXPECT_EQ(rig.clipboardText(), path);
        } else {
            // Code keeps its indentation, in a fenced block that names the file.
            EXPECT_TRUE(rig.clipboardText().contains(c.copied)) << rig.clipboardText().toStdString();
            EXPECT_TRUE(rig.clipboardText().startsWith("```py")) << rig.clipboardText().toStdString();
            EXPECT_TRUE(rig.clipboardText().contains("main.py"));
        }
        EXPECT_EQ(rig.lastMessage(), QString::fromUtf8(c.message));
    }
}

// Keeps the Undo actions of several toasts and presses them out of order, to show that each is
// tied to its own batch and not to the latest one. A press with nothing left to do still raises
// `finished`, so the same wait serves success, failure and silence.
TEST(QuickActionToasts, UndoRestoresItsOwnBatch)
{
    QuickRig rig;
    const ResultRow first = quickRow(rig.temp.write("a.pdf", "x"), FileKind::pdf);
    const ResultRow second = quickRow(rig.temp.write("b.pdf", "x"), FileKind::pdf);
    std::function<void()> undoFirst, undoSecond;
    // The pairs hold pointers, so writing through `undo` fills the variables outside the loop. The
    // action is copied out before the next pass, because the second trash replaces the first
    // toast.
    for (auto [row, undo] : {std::pair{&first, &undoFirst}, std::pair{&second, &undoSecond}}) {
        const int finished = rig.finished;
        runMenuItem(rig.menu(*row), "trash");
        ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
        ASSERT_TRUE(rig.toasts->currentToast() && rig.toasts->currentToast()->action);
        *undo = rig.toasts->currentToast()->action;
    }
    // The first toast's Undo, pressed after the second trash, brings back
    // the first file and names it; the second stays in the Trash.
    int finished = rig.finished;
    undoFirst();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_TRUE(QFileInfo::exists(first.url));
    EXPECT_FALSE(QFileInfo::exists(second.url));
    EXPECT_EQ(rig.lastMessage(), "Restored “a.pdf”");
    // A plain success is only announced: B's toast stays drawn.
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->message, "Moved “b.pdf” to Trash");
    // Pressed again, there is nothing left of its batch.
    finished = rig.finished;
    undoFirst();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_EQ(rig.lastMessage(), "Could not restore “a.pdf” from Trash");
    ASSERT_TRUE(rig.toasts->currentToast());
    // Unlike the success before it, the failure is drawn, and it takes the place of the toast for
    // b.pdf.
    EXPECT_EQ(rig.toasts->currentToast()->icon, "exclamationmark.triangle");
    finished = rig.finished;
    // Works although its toast is gone from the screen: the action was copied out earlier and does
    // not depend on the toast.
    undoSecond();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_TRUE(QFileInfo::exists(second.url));
    EXPECT_EQ(rig.lastMessage(), "Restored “b.pdf”");

    // The new folder's Undo: a restore says so; nothing left to undo says
    // nothing; a blocked way back says why.
    const ResultRow scan = quickRow(rig.temp.write("inbox/scan.pdf", "x"), FileKind::pdf);
    // Needs scan.pdf back in inbox at each call, so a second call must follow a successful Undo.
    // The checks are EXPECT because gtest's ASSERT macros return without a value and cannot be
    // used in a lambda that returns one.
    auto newFolder = [&] {
        const int before = rig.finished;
        runMenuItem(rig.menu(scan), "newFolder");
        EXPECT_TRUE(waitUntil([&] { return rig.finished > before; }));
        EXPECT_EQ(rig.toasts->currentToast()->icon, "folder.badge.plus");
        return rig.toasts->currentToast()->action;
    };
    const auto undoFolder = newFolder();
    finished = rig.finished;
    undoFolder();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_EQ(rig.lastMessage(), "Restored “scan.pdf”");
    // The count is compared, not the last message: that would still read “Restored “scan.pdf””
    // whether the second press was silent or said the same again.
    const qsizetype said = rig.announced.size();
    finished = rig.finished;
    undoFolder();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_EQ(rig.announced.size(), said) << "nothing to undo says nothing";

    // Possible because the first Undo put scan.pdf back. The loop below looks in each folder under
    // inbox instead of relying on the new one's name; where a folder has no scan.pdf, the remove
    // just returns false.
    const auto undoBlocked = newFolder();
    // The moved file is gone from its new folder: there is no way back.
    for (const QFileInfo& folder : QDir(rig.temp.file("inbox")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::remove(folder.filePath() + "/scan.pdf");
    finished = rig.finished;
    // This Undo has not been used yet, so its batch is still there to reverse and the missing file
    // is an error to report. The press before had no batch left, hence its silence.
    undoBlocked();
    ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
    EXPECT_TRUE(rig.lastMessage().startsWith("Could not undo: ")) << rig.lastMessage().toStdString();
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->icon, "exclamationmark.triangle.fill");
}

TEST(QuickActionToasts, CancelledBatchesSaySo)
{
    QuickRig rig;
    struct Case {
        const char* id;
        const char* message;
    };
    for (const Case& c : {Case{"trash", "Trash cancelled"}, Case{"newFolder", "Operation cancelled"}}) {
        SCOPED_TRACE(c.id);
        // The id serves as a folder name, giving trash/file.txt and newFolder/file.txt, so the two
        // cases do not touch each other's file.
        const ResultRow row = quickRow(rig.temp.write(QString::fromUtf8(c.id) + "/file.txt", "x"), FileKind::doc);
        // Cancelled as soon as its batch shows, before any item moved.
        const QMetaObject::Connection cancel =
            QObject::connect(rig.files.get(), &FileOperationManager::activeOperationChanged, [&rig] {
                // The signal tells of a change, not of a start, so the handler first makes sure
                // that an operation is there to cancel.
                if (rig.files->activeOperation()) rig.files->cancelActiveOperation();
            });
        const int finished = rig.finished;
        runMenuItem(rig.menu(row), QString::fromUtf8(c.id));
        ASSERT_TRUE(waitUntil([&] { return rig.finished > finished; }));
        EXPECT_TRUE(QFileInfo::exists(row.url));
        EXPECT_EQ(rig.lastMessage(), QString::fromUtf8(c.message));
        ASSERT_TRUE(rig.toasts->currentToast()) << "a cancellation is drawn";
        EXPECT_EQ(rig.toasts->currentToast()->icon, "xmark.circle");
        // The file manager lives on for the next case, which connects its own handler; without
        // this, two would answer the same signal.
        QObject::disconnect(cancel);
    }
}

// One menu is kept open while the file's tags change behind it, to tell apart what it remembers
// from what it reads again. Painting goes by the tags read at opening, a toggle by the file as it
// is now.
TEST(QuickActionToasts, TagPickerReadsOnceAndEveryToggleCloses)
{
    QuickRig rig;
    const QString path = rig.temp.write("photo.jpg", "x");
    const ResultRow row = quickRow(path, FileKind::image);
    // Written in lower case, in the other spelling and without a colour number, so the gray dot
    // has to be matched by name.
    FinderTag::addTag("grey", std::nullopt, path);
    QuickActionMenu menu = rig.menu(row);
    menu.appear();
    // Grey counts as the gray dot; the file's tags are read when the menu opens.
    EXPECT_TRUE(menu.carriesTag(FinderTag::gray));
    EXPECT_FALSE(menu.carriesTag(FinderTag::green));
    FinderTag::addTag("Green", std::nullopt, path);
    EXPECT_FALSE(menu.carriesTag(FinderTag::green)) << "not read again at every paint";
    // A second menu made now sees the green tag, so the write did reach the file and the first
    // menu's answer was its remembered one.
    EXPECT_TRUE(rig.menu(row).carriesTag(FinderTag::green));

    // The toggle asks the file again: the green tag comes off.
    rig.calls.clear();
    // The menu still holds the file as not green. Going by that, the toggle would add the tag; the
    // message “Removed” shows that it went by the file.
    menu.toggleTag(FinderTag::green);
    EXPECT_EQ(rig.lastMessage(), "Removed Green Tag");
    EXPECT_FALSE(FinderTag::hasTag("Green", path));
    EXPECT_FALSE(rig.toasts->currentToast().has_value()) << "only announced";
    // Added with its colour number.
    rig.menu(row).toggleTag(FinderTag::orange);
    EXPECT_EQ(rig.lastMessage(), "Added Orange Tag");
    EXPECT_TRUE(FinderTag::hasTag("Orange", path));

    // A failed write says why, drawn, and still closes the menu.
    rig.menu(quickRow(rig.temp.file("gone.jpg"), FileKind::image)).toggleTag(FinderTag::red);
    EXPECT_TRUE(rig.lastMessage().startsWith("Failed to update tag: ")) << rig.lastMessage().toStdString();
    ASSERT_TRUE(rig.toasts->currentToast());
    EXPECT_EQ(rig.toasts->currentToast()->icon, "exclamationmark.triangle");
    // One close for each toggle since the list was cleared: green removed, orange added, and the
    // red one that failed.
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "dismiss", "dismiss"}));

    // Staging a vanished file: nothing staged, no shelf, no toast, closed.
    rig.calls.clear();
    // Staging a file that exists asks for the shelf once, as QuickActionRun shows; here the count
    // has to stay at 0.
    int panelRequests = 0;
    QObject::connect(rig.shelf.get(), &StagingShelfStore::dropPanelShowRequested, [&](double) { ++panelRequests; });
    const qsizetype said = rig.announced.size();
    const ResultRow gone = quickRow(rig.temp.file("gone.txt"), FileKind::doc);
    runMenuItem(rig.menu(gone), "stage");
    EXPECT_FALSE(rig.shelf->isStaged(gone));
    EXPECT_EQ(panelRequests, 0);
    EXPECT_EQ(rig.announced.size(), said);
    EXPECT_EQ(rig.calls, QStringList{"dismiss"});
}
