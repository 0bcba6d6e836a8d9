// The moment studio's export widgets over a real page state, offscreen: the
// menus per state, the inspector cards' derived values and destination
// panel, the footer's summary, busy rows and Cancel, and on the page itself
// the claimed keys: Ctrl+E exports while the page is shown and a main-menu
// item of the same keys stays quiet; Ctrl+C in the caption copies its text.
#include "Platform/UserDefaults.h"
#include "collections/FilePicker.h"
#include "components/FakeScheduler.h"
#include "media/MediaTestFixtures.h"
#include "media/MomentStudioExportAction.h"
#include "media/MomentStudioExportSide.h"
#include "media/MomentStudioFooter.h"
#include "media/MomentStudioInspector.h"
#include "media/MomentStudioKeyMonitor.h"
#include "media/MomentStudioMenus.h"
#include "media/MomentStudioMoreMenu.h"
#include "media/MomentStudioSectionCard.h"
#include "components/AppTypography.h"
#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "media/MomentStudioState.h"
#include "media/MomentStudioView.h"
#include "support/TestSupport.h"
#include "support/RecordingFilePicker.h"
#include "components/SegmentedPicker.h"

#include <QAction>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QWheelEvent>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace MomentStudioMenus;

namespace {

// The titles of the entries, "-" for a divider, "[x]" around a section and "~" before a disabled item.
QStringList outline(const QList<Entry>& entries) {
    // The lines keep the menu's order, so a compared outline also checks where dividers and
    // sections stand, not just which entries exist.
    QStringList lines;
    for (const Entry& e : entries) {
        // The kind decides first, so the "~" mark can only reach a plain item; the enabled flag of
        // a divider or section never shows in an outline.
        if (e.kind == Entry::Kind::divider) lines << "-";
        else if (e.kind == Entry::Kind::section) lines << "[" + e.title + "]";
        else lines << (e.enabled ? "" : "~") + e.title;
    }
    return lines;
}

// Makes a clip without touching the disk: "/m/a.mp4" need not exist and simply gives the name
// "a.mp4". The fresh UUID keeps two clips of the same path apart, which the tests with several
// clips of one video rely on.
TimelineClip clipAt(const QString& path, double start = 0, double end = 5) {
    return TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(path), QFileInfo(path).fileName(), start, end);
}

} // namespace

// The shared, busy and audio facts are copies of video with one field changed, so a difference in
// their outlines comes from that field alone. The audio copy is used again for the footer's export
// menu.
TEST(StudioExportWidgets, MenusPerState) {
    Facts video;
    video.hasActiveClip = true;
    video.hasStagedClips = true;
    video.exportButtonTitle = "Export Clip";
    // Compares the whole list, so a missing, added or moved entry fails here. The later states
    // compare just the part that changes.
    EXPECT_EQ(outline(moreActions(video)),
              (QStringList{"[Current Clip]", "Show Original in File Manager", "Copy Clip File", "-", "Copy Frame to Clipboard",
                           "Save Frame as PNG…", "Copy Animated GIF", "Save Animated GIF…", "[Sequence & Destination]",
                           "Export Timeline (FCPXML / EDL)…", "Open Destination Folder", "-", "Remove Current Clip",
                           "Clear All Staged Media"}));
    Facts shared = video;
    shared.hasMatchingShareExport = true;
    // The share entry must come first in its section, pushing "Show Original in File Manager" from
    // second to third line; the rest of the list is not compared again.
    EXPECT_EQ(outline(moreActions(shared)).mid(0, 3),
              (QStringList{"[Current Clip]", "Share Original File…", "Show Original in File Manager"}));
    Facts busy = video;
    busy.exporterBusy = true;
    const QStringList busyLines = outline(moreActions(busy));
    // contains() matches whole lines, so "~Copy Animated GIF" is found only when the item is
    // present and disabled, and "Copy Frame to Clipboard" only when it is present and enabled.
    EXPECT_TRUE(busyLines.contains("~Copy Animated GIF"));
    EXPECT_TRUE(busyLines.contains("~Save Animated GIF…"));
    EXPECT_TRUE(busyLines.contains("Copy Frame to Clipboard"));
    EXPECT_TRUE(busyLines.contains("Remove Current Clip"));
    Facts audio = video;
    audio.activeIsAudioOnly = true;
    // Without a picture the frame and GIF items go together with the divider before them: the next
    // section follows "Copy Clip File" directly.
    EXPECT_EQ(outline(moreActions(audio)).mid(0, 4),
              (QStringList{"[Current Clip]", "Show Original in File Manager", "Copy Clip File", "[Sequence & Destination]"}));
    // With staged clips but no active one, the whole current-clip section and "Remove Current
    // Clip" disappear, while the destination items and "Clear All Staged Media" stay.
    Facts none;
    none.hasStagedClips = true;
    EXPECT_EQ(outline(moreActions(none)), (QStringList{"[Sequence & Destination]", "Export Timeline (FCPXML / EDL)…",
                                                       "Open Destination Folder", "-", "Clear All Staged Media"}));
    // The keys and the destructive items.
    const QList<Entry> entries = moreActions(video);
    // Looks an entry up by its exact title and returns a copy. The title must be in the list,
    // because the found iterator is dereferenced directly; this includes the single "…" character
    // where the menu has one.
    const auto find = [&](const QString& title) {
        return *std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.title == title; });
    };
    EXPECT_EQ(find("Copy Clip File").keys, QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(find("Copy Animated GIF").keys, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
    EXPECT_EQ(find("Export Timeline (FCPXML / EDL)…").keys, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T));
    EXPECT_TRUE(find("Clear All Staged Media").destructive);
    EXPECT_EQ(find("Clear All Staged Media").symbol, "xmark.circle");

    // The footer's export menu.
    Facts reel = video;
    reel.exportButtonTitle = "Export Reel";
    // The first item repeats the title held in the facts, so "Export Reel" set above appears here,
    // while the audio copy below still carries "Export Clip" from video.
    EXPECT_EQ(outline(exportMenu(reel)), (QStringList{"Export Reel", "Save As…", "-", "Export Timeline (FCPXML / EDL)…",
                                                      "Copy Animated GIF", "Save Animated GIF…"}));
    EXPECT_EQ(outline(exportMenu(audio)), (QStringList{"Export Clip", "Save As…", "-", "Export Timeline (FCPXML / EDL)…"}));
    // The page test further down presses these same two combinations, so a change of keys here has
    // to be made there too.
    EXPECT_EQ(exportMenu(video).first().keys, QKeySequence(Qt::CTRL | Qt::Key_E));
    EXPECT_EQ(exportMenu(video).at(1).keys, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
}

// One inspector follows one state through the whole test and the steps build on each other: one
// clip, then two, then reel mode, then the formats. Moving a step changes what the later ones
// expect.
TEST(StudioExportWidgets, InspectorCardsFollowTheState) {
    TempFolder folder;
    MomentStudioState state;
    RecordingFilePicker picker;
    // Declared after the state and the picker it is given, so it is destroyed before them.
    MomentStudioInspector inspector(state, &picker);
    inspector.resize(260, 900);
    inspector.show();
    state.appendStagedClips({clipAt("/m/a.mp4")});
    // One clip needs no scope text; from two on the card says how many clips its settings cover,
    // as the "All 2 clips" check below shows.
    EXPECT_EQ(inspector.scopeText(), "");
    // isVisibleTo() asks whether the widget itself or a parent below the inspector was hidden, so
    // the answer does not depend on the inspector's own window being shown.
    EXPECT_TRUE(inspector.framingCard()->isVisibleTo(&inspector));
    state.appendStagedClips({clipAt("/m/b.mp4")});
    EXPECT_EQ(inspector.scopeText(), "All 2 clips");
    state.setBatchMode(BatchAssemblyMode::stitchedReel);
    EXPECT_EQ(inspector.scopeText(), "Highlight reel");
    EXPECT_TRUE(inspector.reelNameField()->isVisibleTo(&inspector));
    EXPECT_EQ(inspector.reelNameField()->text(), "Highlight Reel");
    // The mode was set on the state, not on the picker, so index 1 shows that the picker follows
    // the state. The format pop-up is tested the other way round, from widget to state.
    EXPECT_EQ(inspector.assemblyPicker()->currentIndex(), 1);

    // The H.264 note: Original Quality in reel mode.
    inspector.formatPicker()->setCurrentIndex(0);
    EXPECT_EQ(state.exportQuality(), ExportQuality::passthrough);
    // The note needs both conditions: passthrough quality and reel mode. Going back to individual
    // clips below hides it although the quality is still passthrough.
    EXPECT_TRUE(inspector.reencodeNote()->isVisibleTo(&inspector));
    state.setBatchMode(BatchAssemblyMode::individual);
    EXPECT_FALSE(inspector.reencodeNote()->isVisibleTo(&inspector));
    EXPECT_FALSE(inspector.reelNameField()->isVisibleTo(&inspector));

    // The crop note, and the audio-only format hiding the framing card.
    Q_EMIT inspector.aspectPicker()->chosen(1);
    // The signal was emitted by hand with index 1, which must map to the vertical crop. This tests
    // the inspector's handling of the choice, not a click on the picker.
    EXPECT_EQ(state.aspectCrop(), AspectCropMode::vertical9x16);
    EXPECT_EQ(inspector.cropNote()->text(), "9:16 Vertical center crop applied on export");
    state.setBurnInCaptions(true);
    state.setCaptionText("Summit");
    EXPECT_TRUE(inspector.captionField()->isVisibleTo(&inspector));
    EXPECT_EQ(inspector.captionField()->toPlainText(), "Summit");
    // The audio-only format hides the framing card but must not reset what was set in it. Going
    // back to a video format brings the card back, and the caption flag and text are checked to
    // have survived.
    state.setExportQuality(ExportQuality::audioOnly);
    EXPECT_FALSE(inspector.framingCard()->isVisibleTo(&inspector));
    state.setExportQuality(ExportQuality::highQuality);
    EXPECT_TRUE(inspector.framingCard()->isVisibleTo(&inspector));
    EXPECT_TRUE(state.burnInCaptions());
    EXPECT_EQ(state.captionText(), "Summit");
    // Typing in the caption writes the state.
    inspector.captionField()->setPlainText("Summit day");
    // The earlier caption check went from state to field; this one goes from field to state, so
    // both directions of the link are covered.
    EXPECT_EQ(state.captionText(), "Summit day");

    // Only audio staged: no framing card, all five formats.
    MomentStudioState sounds;
    MomentStudioInspector audioInspector(sounds, &picker);
    // The clip is staged after the inspector exists, so the card has to react to the change. This
    // inspector is never shown, which isVisibleTo() allows for.
    sounds.appendStagedClips({clipAt("/m/talk.mp3")});
    EXPECT_FALSE(audioInspector.framingCard()->isVisibleTo(&audioInspector));
    EXPECT_EQ(audioInspector.formatPicker()->count(), 5);

    // The destination panel: confirmed changes the folder, cancelled keeps it.
    const QString before = state.exportDestination();
    // An empty answer stands for a cancelled panel. The request is still recorded, which lets the
    // prompt and the starting folder be checked without a folder being chosen.
    picker.answer.reset();
    inspector.chooseExportDestination();
    EXPECT_EQ(state.exportDestination(), before);
    ASSERT_EQ(picker.folders.size(), 1);
    EXPECT_EQ(picker.folders[0].prompt, "Select Destination");
    EXPECT_EQ(picker.folders[0].directory, before);
    picker.answer = folder.file("Holiday exports");
    inspector.chooseExportDestination();
    EXPECT_EQ(state.exportDestination(), folder.file("Holiday exports"));
    // The row shows the last part of the path, here "Holiday exports", and not the full path that
    // the state holds.
    EXPECT_EQ(inspector.destinationName(), "Holiday exports");

    // The destination row's two symbols follow a change of appearance.
    const auto ink = [&] {
        // Finds the symbol's drawn colour from its most opaque pixel, because the smooth edges are
        // partly transparent and less reliable. The label is found by object name, so renaming it
        // in the inspector breaks this lookup.
        const QImage symbol = inspector.findChild<QLabel*>("destinationFolderSymbol")->pixmap().toImage();
        QColor strongest(Qt::transparent);
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                if (symbol.pixelColor(x, y).alpha() > strongest.alpha()) strongest = symbol.pixelColor(x, y);
        // rgb() leaves the alpha out, so the comparison of light and dark below is about colour
        // alone.
        return strongest.rgb();
    };
    // The appearance is shared by the whole process, so it is put back at the end for later tests.
    // The checks in between are EXPECT and not ASSERT, so a failed one still reaches that last
    // line.
    const Appearance was = PlatformFlags::shared().appearance();
    PlatformFlags::shared().setAppearance(Appearance::light);
    const QRgb light = ink();
    const QIcon lightOpen = inspector.findChild<QToolButton*>("openDestinationButton")->icon();
    PlatformFlags::shared().setAppearance(Appearance::dark);
    EXPECT_NE(ink(), light);
    // A cache key identifies an icon's contents, so a different key shows that the icon was
    // replaced. It says nothing about the new colour; the pixel check covers that for the folder
    // symbol.
    EXPECT_NE(inspector.findChild<QToolButton*>("openDestinationButton")->icon().cacheKey(), lightOpen.cacheKey());
    PlatformFlags::shared().setAppearance(was);
}

namespace {

// A shown footer over a fresh page state, with one video of `seconds` made for the test.
struct FooterRig {
    // Members are destroyed in reverse order, so the order here matters: the footer goes first,
    // then the side it was built on, then the state and the toasts, and the folder with the video
    // last.
    TempFolder folder;
    QString video;
    // Owned by the toasts through the unique_ptr on the next line, so it must not be deleted here.
    // It has to stand before toasts, whose initializer reads it.
    FakeScheduler* clock = new FakeScheduler;
    ToastManager toasts{std::unique_ptr<ToastScheduler>(clock)};
    MomentStudioState state;
    std::unique_ptr<MomentStudioExportSide> side;
    std::unique_ptr<MomentStudioFooter> footer;
    explicit FooterRig(double seconds) {
        video = ExportFixtures::video(folder.file("a.mp4"), seconds, "160x120", 10);
        // Points the exporter's working files at the test's own folder, before a test can start an
        // export.
        state.exporter().setScratchFolder(folder.path());
        // The first service, which the page tests fill with a file picker, is null here. The tests
        // on this rig start the default export only.
        side = std::make_unique<MomentStudioExportSide>(state, MomentStudioExportSide::Services{nullptr, &toasts});
        footer = std::make_unique<MomentStudioFooter>(*side);
        footer->resize(900, 44);
        footer->show();
    }
};

} // namespace

TEST(StudioExportWidgets, FooterShowsSummaryProgressAndCancel) {
    FooterRig rig(3.0);
    TempFolder& folder = rig.folder;
    const QString video = rig.video;
    MomentStudioState& state = rig.state;
    MomentStudioExportSide& side = *rig.side;
    MomentStudioFooter& footer = *rig.footer;
    // The name is long on purpose: destinationText() has to give it in full, whatever room the
    // 900-wide footer has for it. The folder is made first because the finished reel is expected
    // inside it.
    QDir().mkpath(folder.file("A very long destination folder name that will not fit"));
    state.setExportDestination(folder.file("A very long destination folder name that will not fit"));
    state.appendStagedClips({clipAt(video, 0, 3)});
    // The output length is the sum of the clip ranges: 0 to 3 gives 3 s. The two clips added
    // below, 0 to 1 and 1 to 2, bring it to 3 + 1 + 1 = 5 s.
    EXPECT_EQ(footer.summaryText(), "1 clip · 0:03 output");
    EXPECT_EQ(footer.destinationText(), "Saving to A very long destination folder name that will not fit · Originals unchanged");
    EXPECT_EQ(footer.exportButton()->text(), "Export Clip");
    // Nothing has been exported yet, so there is nothing to reveal; the finished export near the
    // end of the test turns this round.
    EXPECT_FALSE(footer.revealButton()->isVisibleTo(&footer));
    state.appendStagedClips({clipAt(video, 0, 1), clipAt(video, 1, 2)});
    EXPECT_EQ(footer.summaryText(), "3 clips · 0:05 output");
    EXPECT_EQ(footer.exportButton()->text(), "Export 3 Clips");
    state.setBatchMode(BatchAssemblyMode::stitchedReel);
    // In reel mode the three clips become one file, so the title drops the count.
    EXPECT_EQ(footer.exportButton()->text(), "Export Reel");

    // Busy (once the worker has found the free name): preparing, then the
    // percentage; Cancel brings the button back at once.
    side.run(Action::exportDefault);
    // run() returns before the exporter is busy, so the test has to wait. ASSERT stops the test
    // here if the export never starts, since the checks that follow would mean nothing.
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return state.isExportBusy(); }));
    EXPECT_TRUE(footer.isShowingBusy());
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return state.exporter().status().kind == ExportStatus::Kind::exporting; }));
    // How far the encoding has come by now differs from run to run, so the expected text is worked
    // out from the exporter's current progress and not from a fixed number.
    EXPECT_EQ(footer.percentText(), MomentStudioMath::progressPercentText(state.exporter().status().progress));
    EXPECT_FALSE(footer.preparingLabel()->isVisibleTo(&footer));
    footer.cancelButton()->click();
    // Checked straight after the click with no wait in between, because the footer must not stay
    // busy until the worker has wound down.
    EXPECT_FALSE(footer.isShowingBusy());
    EXPECT_EQ(state.exporter().status().kind, ExportStatus::Kind::cancelled);
    // The exporter reports the cancellation before the action has necessarily ended its run.
    // Waiting here lets the next export start from rest.
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !side.exportAction().isRunning(); }));

    // A finished export brings Reveal Export.
    side.run(Action::exportDefault);
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !side.exportAction().isRunning(); }));
    EXPECT_TRUE(state.lastExportedURL().has_value());
    EXPECT_TRUE(footer.revealButton()->isVisibleTo(&footer));
    // The plain name is expected although a cancelled run came before, so that run must not leave
    // a file which takes the name.
    EXPECT_EQ(state.lastExportedURL(), folder.file("A very long destination folder name that will not fit/Highlight Reel.mp4"));
    // Reveal Export is 32 high with 10 pt either side of the 11-pt folder, 4 pt and the 12-pt medium title.
    const QFontMetricsF metrics(AppTypography::system(12, QFont::Medium));
    // The fixed parts add up to 10 + 11 + 4 + 10 = 35 and the title's width is measured, as it
    // depends on the font. Rounding up keeps a fraction from cutting the text: a title of 80.3
    // gives 115.3, so 116.
    EXPECT_EQ(footer.revealButton()->size(),
              QSize(int(std::ceil(10 + 11 + 4 + metrics.horizontalAdvance("Reveal Export") + 10)), 32));
    EXPECT_EQ(footer.revealButton()->accessibleName(), "Reveal Export");
    // The header's more button is a 32 x 32 capsule.
    MomentStudioMoreMenu more(side);
    EXPECT_EQ(more.size(), QSize(32, 32));
    EXPECT_EQ(more.toolTip(), "Clip and timeline actions");
}

TEST(StudioExportWidgets, ExportSplitButtonIsProminentAndItsArrowOpensTheMenu) {
    FooterRig rig(1.0);
    TempFolder& folder = rig.folder;
    const QString video = rig.video;
    MomentStudioState& state = rig.state;
    state.setExportDestination(folder.path());
    MomentStudioExportSide& side = *rig.side;
    MomentStudioFooter& footer = *rig.footer;
    QToolButton* button = footer.exportButton();
    EXPECT_FALSE(button->isEnabled());  // nothing staged
    state.appendStagedClips({clipAt(video, 0, 1)});
    ASSERT_TRUE(button->isEnabled());
    // Fixed at its size: 28 high, wide enough for the symbol, the title and the arrow.
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return button->size() == button->sizeHint(); }));
    // The height stays fixed while the width follows the title. The wait before this is needed
    // because the layout settles in the event loop, not at the moment the clip is staged.
    EXPECT_EQ(button->height(), 28);
    EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    // Kept from the one-clip title for the comparison below. That comparison uses the size hint,
    // which is already new, while the button's real width may still be the old one until the
    // layout has run.
    const int oneClip = button->width();
    state.appendStagedClips({clipAt(video, 0, 1), clipAt(video, 0, 1)});
    EXPECT_GT(button->sizeHint().width(), oneClip);  // "Export 3 Clips"
    EXPECT_EQ(button->accessibleName(), "Export 3 Clips");
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return button->size() == button->sizeHint(); }));

    // The prominent look: the accent fill with a white label.
    const QImage picture = button->grab().toImage();
    const QColor accent = SystemColors::accent().current();
    // grab() gives device pixels, so the 4 logical pixels from the left edge are scaled: at a
    // ratio of 2 the sample is at x = 8. Half the picture's height is in device pixels already.
    // The spot lies in the fill, left of the label.
    const QColor edge = picture.pixelColor(int(4 * picture.devicePixelRatio()), picture.height() / 2);
    // Adds up the differences of the three channels and allows 12 in total, so differences of 2, 2
    // and 4 give 8 and pass.
    EXPECT_LE(std::abs(edge.red() - accent.red()) + std::abs(edge.green() - accent.green()) + std::abs(edge.blue() - accent.blue()), 12)
        << edge.name().toStdString() << " vs " << accent.name().toStdString();
    int white = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            // Counts nearly white pixels, since smoothed letters have few pure ones. The limit of
            // 20 below proves that a white label is there without depending on the font.
            if (c.red() > 235 && c.green() > 235 && c.blue() > 235) ++white;
        }
    EXPECT_GT(white, 20) << "the label is white";

    // The arrow part opens the export menu and exports nothing; the main part exports.
    int clicks = 0;
    // Counts clicks of the main part, so opening the menu through the arrow must leave it at 0.
    QObject::connect(button, &QToolButton::clicked, [&] { ++clicks; });
    QStringList items;
    // The open menu runs its own event loop and the simulated click does not return until it
    // closes. A timer firing inside that loop is what reads the items and closes the menu; without
    // it the test would hang.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The timer may fire before the menu is up; it then does nothing and tries again 20 ms
        // later.
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (!action->isSeparator()) items << action->text();
        menu->close();
    });
    closer.start();
    // Measured from the right edge, so the click hits the arrow however long the title is. The
    // click further down uses 12 from the left edge to hit the main part.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() - 8, button->height() / 2));
    closer.stop();
    EXPECT_EQ(clicks, 0);
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first(), "Export 3 Clips");
    EXPECT_TRUE(items.contains("Save As…"));
    // The menu was closed without a choice, so no export may have started before the main part is
    // clicked.
    EXPECT_FALSE(side.exportAction().isRunning());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(12, button->height() / 2));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(side.exportAction().isRunning());
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !side.exportAction().isRunning(); }));
    // The name is made from the file's base name and the clip's range: a.mp4 from 0 to 1 gives
    // "a_clip_0s-1s.mp4". The three staged clips share that range, and this checks the first name.
    EXPECT_TRUE(QFile::exists(folder.file("a_clip_0s-1s.mp4")));
}

TEST(StudioExportWidgets, PageClaimsExportKeysAndTextFieldsKeepCopy) {
    TempFolder folder;
    const QString video = ExportFixtures::video(folder.file("a.mp4"), 2.0, "160x120", 10);
    // Keeps the page's settings in the test's folder, apart from those of the user running the
    // tests.
    UserDefaults defaults{"Tallowmere", folder.path()};
    QMainWindow window;
    // The main menu's item on the same keys ("Open in Code Editor").
    int menuItemFired = 0;
    auto* editor = new QAction("Open in Code Editor", &window);
    editor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    QObject::connect(editor, &QAction::triggered, [&] { ++menuItemFired; });
    // A shortcut works only once its action belongs to a widget. Without this line the item could
    // never fire, and the check that it stays quiet would prove nothing.
    window.addAction(editor);
    auto* page = new MomentStudioView({}, StudioPageCallbacks{}, false, false, &defaults);
    // The window takes ownership of the page, so the test does not delete it.
    window.setCentralWidget(page);
    FakeScheduler* clock = new FakeScheduler;
    ToastManager toasts{std::unique_ptr<ToastScheduler>(clock)};
    RecordingFilePicker picker;
    MomentStudioExportSide& side = MomentStudioExportSide::attach(*page, MomentStudioExportSide::Services{&picker, &toasts});
    page->state().exporter().setScratchFolder(folder.path());
    page->state().setExportDestination(folder.path());
    page->state().setPlayerFactory({});  // no preview player: this is about keys
    window.resize(1200, 800);
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus and window shortcuts need an active window; without one the key presses below would
    // not test what the user gets.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->state().appendStagedClips({clipAt(video, 0, 2)});
    ASSERT_TRUE(side.inspector() && side.footer() && side.moreMenu());

    // Keys go where the desktop sends them: the focus widget, else the window.
    const auto target = [&window]() -> QWidget* {
        // Looked up anew for each key press, because the focus moves during the test.
        return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&window);
    };
    QTest::keyClick(target(), Qt::Key_E, Qt::ControlModifier);
    // Either flag will do: the action is running at once, while the exporter becomes busy only
    // after the free name has been found.
    EXPECT_TRUE(page->state().isExportBusy() || side.exportAction().isRunning()) << "Ctrl+E started the export";
    EXPECT_EQ(menuItemFired, 0);
    ASSERT_TRUE(ExportFixtures::waitUntil([&] { return !side.exportAction().isRunning(); }));
    EXPECT_TRUE(QFile::exists(folder.file("a_clip_0s-2s.mp4")));

    // Ctrl+Shift+S (the main menu's "Save Search…") asks where to save.
    auto* saveSearch = new QAction("Save Search…", &window);
    saveSearch->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QObject::connect(saveSearch, &QAction::triggered, [&] { ++menuItemFired; });
    // Counts into the same variable as the editor item, which must therefore stay at 0 for both
    // combinations.
    window.addAction(saveSearch);
    // Leaves the panel without an answer, as if cancelled, so the request is recorded but no
    // export follows.
    picker.answer.reset();
    QTest::keyClick(target(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(menuItemFired, 0);
    // The panel opens once a worker has found its proposed name.
    EXPECT_TRUE(ExportFixtures::waitUntil([&] { return picker.saves.size() == 1 && !side.exportAction().isChoosing(); }))
        << "the save panel opened";
    EXPECT_FALSE(side.exportAction().isRunning());

    // Ctrl+C in the caption copies its text, not the clip file.
    page->state().setBurnInCaptions(true);
    QPlainTextEdit* caption = side.inspector()->captionField();
    // The field needs the focus for this part: whether Ctrl+C belongs to the text or to the clip
    // depends on where the focus is.
    caption->setFocus();
    QTest::keyClicks(caption, "Summit");
    caption->selectAll();
    // Empties the clipboard so that the text found below can only come from this key press.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(caption, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Summit");
    EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasUrls());

    // Outside text fields Ctrl+C copies the clip file.
    caption->clearFocus();
    // Moves the focus out of the caption, so that target() no longer gives a text field and the
    // page may take Ctrl+C for the clip.
    window.setFocus();
    QTest::keyClick(target(), Qt::Key_C, Qt::ControlModifier);
    // The same keys now give a file reference. It names the staged original, not the file exported
    // earlier in this test.
    ASSERT_TRUE(QGuiApplication::clipboard()->mimeData()->hasUrls());
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls().value(0), QUrl::fromLocalFile(video));
}

// The title and the scope share the header line while both fit; in a
// narrow drawer the scope goes under the title, which stays whole; only a
// title too wide on its own is cut with "…".
TEST(StudioExportWidgets, CardTitleStaysWholeAndTheScopeGoesBelowWhenNarrow) {
    MomentStudioSectionCard card("Framing & Captions");
    card.setTrailing(QString("All 3 clips"));
    card.resize(600, 80);
    card.show();
    // The card arranges its header when the resize is handled, so the events are run after each
    // change of width before anything is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(card.shownTitle(), "Framing & Captions");
    EXPECT_FALSE(card.isTrailingBelow());
    // Takes the first label found, without a name. The text check below confirms that it is the
    // scope; a label added before it in the card would break this.
    auto* scope = card.findChild<QLabel*>();
    ASSERT_TRUE(scope);
    EXPECT_EQ(scope->text(), "All 3 clips");
    card.resize(200, 80);
    QCoreApplication::processEvents();
    EXPECT_EQ(card.shownTitle(), "Framing & Captions");
    EXPECT_TRUE(card.isTrailingBelow());
    // Below the title the scope must get at least the width it asks for, so it is not cut either.
    EXPECT_GE(scope->width(), scope->sizeHint().width());
    card.resize(90, 80);
    QCoreApplication::processEvents();
    // At 90 even the title alone is too wide. It must end with the single character U+2026 and
    // still begin with its first letters, so the cut is at the end.
    EXPECT_TRUE(card.shownTitle().endsWith(QChar(0x2026))) << card.shownTitle().toStdString();
    EXPECT_TRUE(card.shownTitle().startsWith("Fra")) << card.shownTitle().toStdString();
}

// One notch of the wheel over the drawer's Format pop-up, with the style the
// application chooses at launch: the format stays, and the notch scrolls the
// drawer instead. The pop-up takes no focus from the wheel; once the user
// gave it the focus the wheel changes it.
TEST(StudioExportWidgets, TheWheelPassesOverTheFormatPopUp) {
    // The style belongs to the whole application and choose() changes it, so its name is kept to
    // set it back in the last line.
    const QString styleBefore = QApplication::style()->name();
    ApplicationAppearance::choose(AppearanceMode::light);
    TempFolder folder;
    const QString video = ExportFixtures::video(folder.file("a.mp4"), 2.0, "160x120", 10);
    UserDefaults defaults{"Tallowmere", folder.path()};
    QMainWindow window;
    auto* page = new MomentStudioView({}, StudioPageCallbacks{}, false, false, &defaults);
    window.setCentralWidget(page);
    FakeScheduler* clock = new FakeScheduler;
    ToastManager toasts{std::unique_ptr<ToastScheduler>(clock)};
    RecordingFilePicker picker;
    MomentStudioExportSide& side = MomentStudioExportSide::attach(*page, MomentStudioExportSide::Services{&picker, &toasts});
    page->state().setPlayerFactory({});
    // The window is low so that the drawer has a chance to overflow; the scroll check below is
    // made only if it does.
    window.resize(1200, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    page->state().appendStagedClips({clipAt(video, 0, 2)});
    ASSERT_TRUE(side.inspector());
    QComboBox* format = side.inspector()->formatPicker();
    ASSERT_NE(format, nullptr);
    // WheelFocus contains the bits for Tab and click focus, so the masked value is compared with
    // the whole constant. A pop-up with StrongFocus still shares bits with it, and a plain
    // non-zero test would fail wrongly.
    EXPECT_NE(format->focusPolicy() & Qt::WheelFocus, Qt::WheelFocus) << "the wheel gives the pop-up no focus";

    const auto notch = [format] {
        const QPointF at(format->width() / 2.0, format->height() / 2.0);
        // An angle of -120 is one step of an ordinary wheel, 15 degrees in eighths of a degree,
        // turned downwards.
        QWheelEvent wheel(at, format->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Goes through the application, which offers a wheel event to the parent widgets when the
        // pop-up ignores it. That is how the notch can reach the drawer.
        QApplication::sendEvent(format, &wheel);
    };
    // The first half needs a pop-up without focus, since the wheel is meant to work on a focused
    // one.
    format->clearFocus();
    const int before = format->currentIndex();
    const ExportQuality quality = page->state().exportQuality();
    QAbstractScrollArea* pane = nullptr;
    // Climbs from the pop-up to the nearest scroll area around it. If there is none, pane stays
    // null and the scroll check is left out.
    for (QWidget* up = format->parentWidget(); up && !pane; up = up->parentWidget())
        pane = qobject_cast<QAbstractScrollArea*>(up);
    const int scrolled = pane ? pane->verticalScrollBar()->value() : 0;
    notch();
    EXPECT_EQ(format->currentIndex(), before);
    // Checks the state as well as the pop-up, so a format that changed behind an unchanged index
    // would be noticed.
    EXPECT_EQ(page->state().exportQuality(), quality);
    if (pane && pane->verticalScrollBar()->maximum() > 0)
        EXPECT_GT(pane->verticalScrollBar()->value(), scrolled) << "the notch scrolls the drawer";

    format->setFocus();
    ASSERT_TRUE(format->hasFocus());
    notch();
    // Asks just for a different index, so the test does not depend on the direction or on where
    // the list started.
    EXPECT_NE(format->currentIndex(), before) << "a focused pop-up follows the wheel";
    window.close();
    QApplication::setStyle(QStyleFactory::create(styleBefore));
}
