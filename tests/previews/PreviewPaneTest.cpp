// The preview pane's header and the safe copies of the preview column: the
// title, kind and quantity rules, the masked folder and tooltip, the pieces
// shown for each kind of row, the missing-file notice (asked off the GUI
// thread), the two-line title cut in the middle, and every copy (path,
// selected title, selected excerpt, selected passage) going through the
// safe clipboard with a toast worded from what the clipboard got.
#include "components/WaveformBarView.h"
#include "components/ComponentPainter.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/Passage.h"
#include "previews/PreviewPane.h"
#include "previews/PreviewPicture.h"
#include "previewrender/Previews.h"
#include "support/LayoutSettling.h"
#include "previews/SelectionCopy.h"
#include "previews/WhyItMatched.h"
#include "components/ColorPaletteBar.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <utility>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

ResultRow fileRow(const QString& path, FileKind kind) {
    ResultRow row;
    row.id = path;
    row.url = path;
    row.name = QFileInfo(path).fileName();
    row.folder = QFileInfo(path).path();
    row.kind = kind;
    return row;
}

QString touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// The outcomes reported while it lives (a plain success is announced
// rather than shown); take() gives the last one and forgets it.
struct ToastRecorder {
    ToastRecorder() {
        connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                      [this](const QString& message) { last = message; });
    }
    ~ToastRecorder() { QObject::disconnect(connection); }
    QString take() { return std::exchange(last, QString()); }
    QMetaObject::Connection connection;
    QString last;
};

// The shield back to its defaults (off) whatever a test did.
struct ShieldReset {
    ~ShieldReset() { PrivacyShieldStore::shared().resetToDefaults(); }
};

void pressCopy(QWidget* target) {
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(target, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("c"));
    QApplication::sendEvent(target, &press);
}

} // namespace

TEST(PreviewPane, TitleMasksOnlyUnderTheShieldWithMaskedTitlesAndCodeNamesItsLanguage) {
    ShieldReset reset;
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    ResultRow secret = fileRow(QStringLiteral("/d/alice@example.com notes.txt"), FileKind::doc);
    store.setMaskTitles(true);
    EXPECT_FALSE(PreviewPane::title(secret, true).contains(QStringLiteral("alice@example.com")));
    EXPECT_TRUE(PreviewPane::title(secret, false).contains(QStringLiteral("alice@example.com")));
    store.setMaskTitles(false);
    EXPECT_TRUE(PreviewPane::title(secret, true).contains(QStringLiteral("alice@example.com")));
    EXPECT_EQ(PreviewPane::kindName(fileRow(QStringLiteral("/d/a.rs"), FileKind::code)), QStringLiteral("Rust"));
    EXPECT_EQ(PreviewPane::kindSymbol(FileKind::code), QStringLiteral("chevron.left.forwardslash.chevron.right"));
}

TEST(PreviewPane, ShowsThePiecesEachRowCallsFor) {
    TempFolder dir;
    Previews::shared().setPassageHook({});
    struct Case {
        const char* name;
        FileKind kind;
        SegmentKind segment;
        std::optional<double> loc;
        bool matched;
        bool badge, palette, why;
    };
    const Case cases[] = {
        {"deck.pdf", FileKind::pdf, SegmentKind::page, 3, true, true, false, true},
        {"clip.mp4", FileKind::video, SegmentKind::frame, 12, true, false, false, true},
        {"shot.png", FileKind::screenshot, SegmentKind::image, std::nullopt, false, false, true, false},
        {"photo.jpg", FileKind::image, SegmentKind::name, std::nullopt, true, false, true, true},
        {"<img src=x> notes.txt", FileKind::doc, SegmentKind::name, std::nullopt, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultRow row = fileRow(touch(dir.file(QString::fromUtf8(c.name))), c.kind);
        row.segment = c.segment;
        row.loc = c.loc;
        row.matchedWords = c.matched;
        PreviewPane pane(row, QSize(300, 180), false, [] {});
        EXPECT_EQ(pane.findChild<TimecodeBadge*>() != nullptr, c.badge);
        EXPECT_EQ(pane.palette() != nullptr, c.palette);
        EXPECT_EQ(pane.findChild<WhyItMatched*>() != nullptr, c.why);
        // Names are text, never markup.
        auto* folder = pane.findChild<QLabel*>(QStringLiteral("folderText"));
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->textFormat(), Qt::PlainText);
        auto* title = pane.findChild<QTextEdit*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->toPlainText(), PreviewPane::title(row, false));
        ASSERT_TRUE(waitForEvents([&] { return pane.fileChecked(); }, 10000, 20, 2));
        EXPECT_TRUE(pane.missingNotice()->isHidden());
    }
}

TEST(PreviewPane, TheMissingNoticeComesFromAProbeOffTheGuiThreadAndKeepsThePill) {
    TempFolder dir;
    const QString path = touch(dir.file(QStringLiteral("gone.txt")));
    ResultRow row = fileRow(path, FileKind::doc);
    QFile::remove(path);
    PreviewPane pane(row, QSize(300, 180), false, [] {});
    // Built without asking the disk: the notice waits for the answer.
    EXPECT_FALSE(pane.fileChecked());
    EXPECT_TRUE(pane.missingNotice()->isHidden());
    ASSERT_TRUE(waitForEvents([&] { return pane.fileChecked(); }, 10000, 20, 2));
    EXPECT_FALSE(pane.missingNotice()->isHidden());
    EXPECT_NE(pane.findChild<QWidget*>(QStringLiteral("folderPill")), nullptr);

    // A dangling link is still something at the path.
    const QString link = dir.file(QStringLiteral("link.txt"));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("nowhere")), link));
    EXPECT_TRUE(PreviewPane::fileIsThere(link));
    EXPECT_FALSE(PreviewPane::fileIsThere(dir.file(QStringLiteral("nowhere"))));
}

TEST(PreviewPane, ALongTitleIsCutInTheMiddleToTwoLines) {
    const QFont font = QApplication::font();
    const QString lrm(QChar(0x200E));
    const QString shortTitle = lrm + QStringLiteral("notes.txt");
    EXPECT_EQ(PreviewPane::titleText(shortTitle, font, 300), shortTitle);
    const QString longTitle = lrm + QStringLiteral("Quarterly-harbour-dredging-report-with-appendices-and-") + QString(120, u'x')
                              + QStringLiteral("-final.pdf");
    const QString shown = PreviewPane::titleText(longTitle, font, 200);
    EXPECT_TRUE(shown.startsWith(lrm + QStringLiteral("Quarterly")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("-final.pdf")));
    EXPECT_TRUE(shown.contains(u'…'));
    EXPECT_LE(ComponentPainter::wrappedLines(shown, font, 200, 3).size(), 2);
    // One more character would not fit: the cut takes all the room.
    EXPECT_GE(ComponentPainter::wrappedLines(longTitle, font, 200, 3).size(), 3);
}

// A long folder and a long title are cut to the pane's width in the resize
// of their own boxes: the pane's pieces sit where its layouts put them when
// the resize returns, where the frame painted then shows them.
TEST(PreviewPane, ItsPiecesSitInPlaceWhenAResizeReturns) {
    TempFolder dir;
    const QString deep = dir.file(QStringLiteral("Projects/Harbour dredging survey/Reports and appendices/Final"));
    QDir().mkpath(deep);
    ResultRow row = fileRow(touch(deep + QStringLiteral("/Quarterly-harbour-dredging-report-with-appendices-final.pdf")),
                            FileKind::doc);
    QWidget window;
    window.resize(600, 600);
    auto* pane = new PreviewPane(row, QSize(300, 180), false, [] {}, &window);
    pane->resize(420, 520);
    window.show();
    const QStringList moved = LayoutSettling::movedAfterResizes(pane, {420, 300, 220, 420, 260}, 520);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("\n")).toStdString();
}

TEST(PreviewPane, CopiesGoThroughTheSafeClipboardAndSayWhatItDid) {
    ShieldReset reset;
    ToastRecorder toasts;
    PrivacyShieldStore& store = PrivacyShieldStore::shared();
    store.setMaskPaths(true);
    ResultRow row = fileRow(QStringLiteral("/home/ann/Taxes/return.pdf"), FileKind::pdf);

    // The path: the full path whatever the pill shows; "(transient)" only
    // when the copy carries the markers.
    struct Case {
        bool shield, transientSwitch;
        QString toast;
        bool markers;
    };
    const Case cases[] = {
        {false, true, "Copied Path", false},
        {true, true, "Copied Path (transient)", true},
        {true, false, "Copied Path", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toast.toStdString() + (c.shield ? " shield" : ""));
        store.setTransientClipboard(c.transientSwitch);
        MimePasteboard board;
        PreviewPane::copyPath(row, c.shield, &board);
        EXPECT_EQ(QString::fromUtf8(board.mimeData().data(Pasteboard::stringType)), row.url);
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(board), c.markers);
        EXPECT_EQ(toasts.take(), c.toast);
    }

    // Selected text: Ctrl+C on the title copies the whole name (no
    // invisible mark) through the safe clipboard, marked under the shield.
    store.setTransientClipboard(true);
    store.setMaskTitles(false);
    PreviewPane pane(row, QSize(300, 180), true, [] {});
    auto* title = pane.findChild<QTextEdit*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    title->selectAll();
    pressCopy(title);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("return.pdf"));
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    EXPECT_EQ(toasts.take(), QStringLiteral("Copied Text (transient)"));

    // Without a selection Ctrl+C is left to the window.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTextCursor cursor = title->textCursor();
    cursor.clearSelection();
    title->setTextCursor(cursor);
    pressCopy(title);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // The excerpt's context menu: its Copy takes the same road.
    ResultRow matched = row;
    matched.matchedWords = true;
    matched.excerpt = QStringLiteral("estimated «quarterly» payments");
    WhyItMatched why(matched, false);
    QLabel* excerpt = why.excerptLabel();
    ASSERT_NE(excerpt, nullptr);
    excerpt->setSelection(10, 9);
    ASSERT_EQ(SelectionCopy::selection(excerpt), QStringLiteral("quarterly"));
    QStringList titles;
    QTimer::singleShot(0, [&titles] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        for (QAction* action : menu->actions()) titles << action->text();
        menu->actions().value(0)->trigger();
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), excerpt->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(excerpt, &request);
    EXPECT_EQ(titles, (QStringList{"Copy", "Select All"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("quarterly"));
    EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    EXPECT_EQ(toasts.take(), QStringLiteral("Copied Text"));

    // The passage's selection too.
    Previews::shared().setPassageHook({});
    ResultRow chunk = matched;
    chunk.kind = FileKind::doc;
    chunk.segment = SegmentKind::chunk;
    Passage passage(chunk, false);
    auto* text = passage.findChild<QTextEdit*>();
    ASSERT_NE(text, nullptr);
    text->selectAll();
    pressCopy(text);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("estimated quarterly payments"));
}
