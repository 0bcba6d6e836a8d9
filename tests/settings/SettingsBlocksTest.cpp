// The settings building blocks: effective subtitles, the switch row's label
// click, section headers, path rows (shown path, copy, reveal), the confirm
// button's cycle, key caps, and a pane's highlight and reveal scrolling.
#include "SettingsPageRig.h"

#include "components/SmoothActionButton.h"
#include "components/ToastAnnouncer.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "settings/InlineConfirmButton.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsKeyCaps.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsPathRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowLabel.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsStatusLabel.h"
#include "components/SettingsSwitch.h"
#include "settings/SettingsText.h"
#include "settings/SettingsToggleRow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollBar>
#include "results/PointerClicks.h"
#include "sidebar/SidebarInput.h"

#include <gtest/gtest.h>

namespace {

// Starts from a real catalogue entry, so the id and title are genuine, and changes the subtitle on
// a local copy. The catalogue itself stays as it was for the other tests.
SettingsEntry entryWith(std::optional<QString> subtitle)
{
    SettingsEntry entry = SettingsCatalog::entry(QStringLiteral("monochromeIcons"));
    entry.subtitle = std::move(subtitle);
    return entry;
}

// With no time given it just handles the events already waiting. With a time it also lets timers
// and animations run, then handles what they left behind.
void settle(int ms = 0)
{
    QCoreApplication::processEvents();
    if (ms > 0) settleFor(ms);
    QCoreApplication::processEvents();
}

} // namespace

TEST(SettingsBlocksTest, RowsShowTheirOwnSubtitleElseTheEntrys)
{
    struct Case {
        const char* name;
        std::optional<QString> entrySubtitle;
        std::optional<QString> own;
        QString shown;
    };
    // The four combinations of having and lacking each subtitle. A row's own text wins whenever it
    // is there, and with neither the shown text is empty.
    const std::vector<Case> cases{
        {"entry only", QStringLiteral("From the catalogue."), std::nullopt, QStringLiteral("From the catalogue.")},
        {"own wins", QStringLiteral("From the catalogue."), QStringLiteral("Of the moment."), QStringLiteral("Of the moment.")},
        {"own without entry", std::nullopt, QStringLiteral("Of the moment."), QStringLiteral("Of the moment.")},
        {"neither", std::nullopt, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsEntry entry = entryWith(c.entrySubtitle);
        SettingsRow row(entry, new QLabel(QStringLiteral("control")), c.own);
        EXPECT_EQ(row.label()->titleText(), entry.title);
        EXPECT_EQ(row.label()->subtitleText(), c.shown);
        // The control is a plain label without a name of its own, so the title must have been
        // given to it by the row.
        EXPECT_EQ(row.control()->accessibleName(), entry.title);
        bool value = false;
        // The binding refers to `value`, which is declared first so that it outlives the switch
        // row.
        SettingsToggleRow toggle(entry, PrefBinding<bool>{[&value] { return value; }, [&value](bool v) { value = v; }}, c.own);
        // The switch is read out with the title, and the subtitle as its hint (empty without one).
        EXPECT_EQ(toggle.toggle()->accessibleName(), entry.title);
        EXPECT_EQ(toggle.toggle()->accessibleDescription(), c.shown);
    }
}

TEST(SettingsBlocksTest, AClickOnASwitchRowsLabelFlipsItThroughTheBinding)
{
    bool value = false;
    int writes = 0;
    SettingsToggleRow row(SettingsCatalog::entry(QStringLiteral("monochromeIcons")),
                          PrefBinding<bool>{[&value] { return value; }, [&](bool v) {
                                                value = v;
                                                ++writes;
                                            }});
    // A row that is never shown gets no size from a layout. At 500 by 60 the click at (40, 30)
    // falls near the left end, at mid-height, on the label's side and away from the switch.
    row.resize(500, 60);
    std::vector<bool> seen;
    QObject::connect(&row, &SettingsToggleRow::toggled, [&seen](bool on) { seen.push_back(on); });
    PointerClicks::click(&row, QPointF(40, 30));
    EXPECT_TRUE(value);
    EXPECT_TRUE(row.isOn());
    PointerClicks::click(&row, QPointF(40, 30));
    EXPECT_FALSE(value);
    // One write for each click. If both the label and the switch handled a click, the value would
    // flip twice and the count would be 4.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // A change made elsewhere shows after refresh().
    value = true;
    // Changing the variable tells the row nothing; `refresh()` makes it read the binding again.
    row.refresh();
    EXPECT_TRUE(row.toggle()->isChecked());
    // Checked with no event handling in between, so the knob must already stand at its end and not
    // be on its way there.
    EXPECT_DOUBLE_EQ(row.toggle()->knobPosition(), 1.0);
}

TEST(SettingsBlocksTest, ASectionHasAHeaderOnlyWithATitleOrAnAccessory)
{
    struct Case {
        const char* name;
        QString title;
        bool accessory;
        bool header;
    };
    const std::vector<Case> cases{
        {"neither", QString(), false, false},
        {"title", QStringLiteral("Folders"), false, true},
        {"accessory only", QString(), true, true},
        {"both", QStringLiteral("Folders"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsSection section(c.title, QStringLiteral("A footer."));
        // Added after construction, so the header has to appear at this point for a section that
        // was built without a title.
        if (c.accessory) section.setAccessory(new QLabel(QStringLiteral("Add")));
        EXPECT_EQ(section.hasHeader(), c.header);
        // The footer does not depend on the header: the case with neither title nor accessory
        // still has it.
        EXPECT_EQ(section.footerText(), QStringLiteral("A footer."));
    }
    SettingsSection bare;
    EXPECT_EQ(bare.footerText(), QString());
}

TEST(SettingsBlocksTest, APathRowShowsHomeAsTildeAndCopiesAndRevealsTheFullPath)
{
    const QString home = QDir::homePath();
    struct Case {
        QString path;
        QString shown;
    };
    // The third path shares its beginning with the home folder but is a sibling of it. Home is
    // shortened just at a whole folder name; a plain prefix match would turn it into "~-other/x".
    const std::vector<Case> cases{
        {home, QStringLiteral("~")},
        {home + QStringLiteral("/Library/Index"), QStringLiteral("~/Library/Index")},
        {home + QStringLiteral("-other/x"), home + QStringLiteral("-other/x")},
        {QStringLiteral("/var/lib/tallowmere"), QStringLiteral("/var/lib/tallowmere")},
    };
    const SettingsEntry entry = SettingsCatalog::entry(QStringLiteral("dockIcon"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        SettingsPathRow row(entry, c.path);
        EXPECT_EQ(row.shownPath(), c.shown);
    }

    // 5 + 12 × 22 + 3 = 272 characters, far more than a row 560 pixels wide can show on one line,
    // so the path has to be cut.
    const QString deep = QStringLiteral("/srv/") + QString(QStringLiteral("very-long-folder-name/")).repeated(12) + QStringLiteral("end");
    SettingsPathRow row(entry, deep);
    QStringList revealed;
    // Takes the place of the real reveal, so the test notes the path and no file manager opens.
    row.setRevealAction([&revealed](const QString& path) { revealed << path; });
    row.resize(560, 60);
    row.show();
    settle();
    // The title is the first text; the path is the one with the tooltip.
    const SettingsText* pathLabel = nullptr;
    for (const SettingsText* text : row.findChildren<SettingsText*>())
        if (text->toolTip() == deep) pathLabel = text;
    // Stops here if no text carries the full path as its tooltip, since the checks below read
    // through this pointer.
    ASSERT_NE(pathLabel, nullptr);
    // The label keeps the whole path beside the cut text it draws. Copy and reveal below must use
    // the whole one.
    EXPECT_EQ(pathLabel->fullText(), deep);
    // One line, cut in the middle: both ends stay.
    EXPECT_TRUE(pathLabel->text().contains(QChar(0x2026)));
    EXPECT_TRUE(pathLabel->text().startsWith(QStringLiteral("/srv/")));
    EXPECT_TRUE(pathLabel->text().endsWith(QStringLiteral("end")));

    // Emptied first, so that the path found afterwards can have come from this click alone.
    QApplication::clipboard()->clear();
    SidebarInput::mouseClick(row.copyButton());
    EXPECT_EQ(QApplication::clipboard()->text(), deep);
    EXPECT_TRUE(row.copyButton()->isConfirmed());
    SidebarInput::mouseClick(row.revealButton());
    EXPECT_EQ(revealed, QStringList{deep});
}

TEST(SettingsBlocksTest, TheConfirmButtonConfirmsUntilOneAndAHalfSecondsAfterTheLastClick)
{
    int runs = 0;
    InlineConfirmButton button(QStringLiteral("Clear Caches"), QStringLiteral("Cleared"), false, [&runs] { ++runs; });
    button.show();
    // Taken before the click and compared after it: the swap to the confirmation text must not
    // change the button's size, or its neighbours would shift.
    const QSize before = button.sizeHint();
    SidebarInput::mouseClick(&button);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(button.isConfirmed());
    EXPECT_EQ(ToastManager::shared().announcer().message(), QStringLiteral("Cleared"));
    // The name read out stays that of the action; the confirmation is spoken through the announcer
    // instead.
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Clear Caches"));
    EXPECT_EQ(button.sizeHint(), before);
    // A second click a moment later runs again and restarts the wait: the
    // confirmation then lasts its whole time from this click (the first
    // click's would have ended 1.2 s in), and goes. Timed from the click, so
    // a slow machine only makes the wait longer.
    settleFor(300);
    SidebarInput::mouseClick(&button);
    QElapsedTimer confirmed;
    confirmed.start();
    EXPECT_EQ(runs, 2);
    // After the 300 ms pause a timer that was not restarted would have about 1200 ms left of its
    // 1500, so more than 1400 shows that the second click began the wait anew.
    EXPECT_GT(button.resetTimer()->remainingTime(), 1400);
    EXPECT_TRUE(button.isConfirmed());
    while (button.isConfirmed() && confirmed.elapsed() < 30'000) settleFor(20);
    // The clock starts just after the click and timers are not exact to the millisecond, so 100 ms
    // of slack is allowed below the nominal 1500.
    EXPECT_GE(confirmed.elapsed(), 1400);
    EXPECT_FALSE(button.isConfirmed());

    // Leaving the screen drops the pending reset and the confirmation.
    SidebarInput::mouseClick(&button);
    // Hidden while the confirmation is still up, so the button has to reset at once and not when
    // the timer would have run out.
    button.hide();
    EXPECT_FALSE(button.isConfirmed());
    EXPECT_FALSE(button.resetTimer()->isActive());
    EXPECT_DOUBLE_EQ(button.confirmProgress(), 0.0);
}

TEST(SettingsBlocksTest, KeyCapsDrawOneCapPerKeyInOrder)
{
    struct Case {
        QStringList keys;
        QString spoken;
    };
    // The doubled key matters: equal keys must give two caps and be spoken twice, so they cannot
    // be merged into a set.
    const std::vector<Case> cases{
        {{}, QString()},
        {{QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Space")}, QStringLiteral("Ctrl Alt Space")},
        {{QStringLiteral("K"), QStringLiteral("K")}, QStringLiteral("K K")},
        {{QStringLiteral("Return")}, QStringLiteral("Return")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spoken.toStdString());
        SettingsKeyCaps caps(c.keys);
        // The caps are laid out within the widget, so it gets its preferred size before their
        // rectangles are read.
        caps.resize(caps.sizeHint());
        EXPECT_EQ(caps.accessibleName(), c.spoken);
        const QList<QRectF> rects = caps.capRects();
        ASSERT_EQ(rects.size(), c.keys.size());
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_GE(rects[i].width(), SettingsKeyCaps::capMinWidth);
            EXPECT_EQ(rects[i].height(), SettingsKeyCaps::capHeight);
            // The right edge of a `QRectF` is left plus width, so the gap between neighbours is
            // exactly `spacing`. The first cap has no neighbour and is skipped.
            if (i > 0) EXPECT_DOUBLE_EQ(rects[i].left(), rects[i - 1].right() + SettingsKeyCaps::spacing);
        }
        // Without keys the widget must take up no room at all, not even padding.
        if (c.keys.isEmpty()) EXPECT_EQ(caps.sizeHint(), QSize(0, 0));
    }
}

TEST(SettingsBlocksTest, AStatusLabelMarksGoodAndBad)
{
    SettingsStatusLabel label(QStringLiteral("Access granted"), true);
    EXPECT_EQ(label.text(), QStringLiteral("Access granted"));
    // The symbol is worked out from the good or bad state alone, so `setStatus` has to update that
    // state together with the text.
    EXPECT_EQ(SettingsStatusLabel::symbolName(label.isGood()), QStringLiteral("checkmark.circle.fill"));
    label.setStatus(QStringLiteral("No access"), false);
    EXPECT_FALSE(label.isGood());
    EXPECT_EQ(SettingsStatusLabel::symbolName(label.isGood()), QStringLiteral("exclamationmark.circle.fill"));
}

TEST(SettingsBlocksTest, APaneTintsAndScrollsToTheHighlightedRowOnlyWhenTheValueChanges)
{
    SettingsPageRig rig;
    SettingsPane pane(SettingsTab::general, *rig.context);
    // Enough rows that the last ones lie below the fold.
    auto* section = new SettingsSection(QStringLiteral("Rows"));
    // The rows come from the results tab although the pane is made for the general one. The pane
    // therefore carries just these ids, which the last step of the test relies on.
    for (const SettingsEntry& entry : SettingsCatalog::entries(SettingsTab::results)) {
        section->addRow(new SettingsRow(entry, new QLabel(QStringLiteral("x"))));
        section->addDivider();
    }
    pane.addSection(section);
    // Kept low on purpose: there must be something to scroll, or the position checks below would
    // prove nothing.
    pane.resize(800, 300);
    pane.show();
    settle();
    EXPECT_EQ(pane.column()->maximumWidth(), SettingsPane::maxColumnWidth);

    // Nothing highlighted: no tint, no scroll.
    EXPECT_EQ(pane.verticalScrollBar()->value(), 0);
    for (const SettingsAnchor* anchor : pane.findChildren<SettingsAnchor*>()) EXPECT_FALSE(anchor->isHighlighted());

    // The last row lies furthest down, so bringing it into view takes a real scroll from the top.
    const QString last = SettingsCatalog::entries(SettingsTab::results).back().id;
    pane.setHighlight(last);
    // Long enough for the scroll and the tint to finish; the checks below expect their final
    // values.
    settle(600);
    SettingsAnchor* row = pane.anchor(last);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isHighlighted());
    EXPECT_DOUBLE_EQ(row->tintOpacity(), SettingsAnchor::tintAlpha);
    EXPECT_GT(pane.verticalScrollBar()->value(), 0);
    EXPECT_EQ(pane.verticalScrollBar()->value(), pane.scrollTarget());
    // The row stands in the middle of the view (or as near as the ends allow).
    const int middle = row->mapTo(pane.viewport(), row->rect().center()).y();
    // A row near the end cannot reach the middle because the bar stops at its maximum. The
    // position is checked just when the target lies short of that, with 2 pixels allowed for
    // rounding.
    if (pane.scrollTarget() < pane.verticalScrollBar()->maximum())
        EXPECT_NEAR(middle, pane.viewport()->height() / 2, 2);
    // Counts the highlighted anchors, each true adding 1. A total of 1 means that the row found
    // above is the sole one tinted.
    int others = 0;
    for (const SettingsAnchor* anchor : pane.findChildren<SettingsAnchor*>()) others += anchor->isHighlighted();
    EXPECT_EQ(others, 1);

    // The same value again does not scroll again.
    pane.verticalScrollBar()->setValue(0);
    // The bar was moved to the top by hand, so it would leave 0 again if repeating the same id
    // started another scroll.
    pane.setHighlight(last);
    settle(400);
    EXPECT_EQ(pane.verticalScrollBar()->value(), 0);

    // Clearing fades the tint out over 0.4 s and never scrolls.
    pane.verticalScrollBar()->setValue(10);
    // The bar stands at 10, a place no scroll of the pane would pick by design, so any movement
    // caused by clearing the highlight shows up in the later check.
    pane.setHighlight(std::nullopt);
    // Looked at on every turn until it is gone, so a slow turn cannot skip
    // the part-way look.
    QElapsedTimer fade;
    fade.start();
    bool partWay = false;
    // Ends when the tint is gone; the 30 seconds are a limit that keeps a tint stuck above zero
    // from hanging the test.
    while (row->tintOpacity() > 0.0 && fade.elapsed() < 30'000) {
        // Handles events for at most about 5 ms a turn, so the opacity is looked at many times
        // during the fade.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Both bounds are strict: neither the full tint at the start nor zero at the end counts as
        // part-way.
        partWay = partWay || (row->tintOpacity() > 0.0 && row->tintOpacity() < SettingsAnchor::tintAlpha);
    }
    EXPECT_FALSE(row->isHighlighted());
    EXPECT_TRUE(partWay) << "the tint went at once instead of fading";
    settle(150);
    EXPECT_DOUBLE_EQ(row->tintOpacity(), 0.0);
    EXPECT_EQ(pane.verticalScrollBar()->value(), 10);

    // An id the pane does not carry tints nothing and scrolls nowhere.
    pane.setHighlight(QStringLiteral("dockIcon"));
    // Waits long enough for a wrongly started scroll to move the bar away from 10.
    settle(400);
    EXPECT_EQ(pane.verticalScrollBar()->value(), 10);
}

// "Copy Path" goes through the privacy-aware clipboard: while the shield
// keeps copies out of clipboard history, the path carries the markers that
// clipboard managers honour (a plain clipboard write would be recorded).
TEST(SettingsBlocksTest, CopyPathKeepsThePathOutOfClipboardHistoryWhileTheShieldSaysSo)
{
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The shield's settings are shared, so both are noted here and put back at the end; other
    // tests would otherwise run with the values forced below.
    const bool wasActive = shield.isActive();
    const bool wasTransient = shield.transientClipboard();
    // On for both rounds, so the marker check depends on `isActive` alone.
    shield.setTransientClipboard(true);
    SettingsPathRow row(SettingsCatalog::entry(QStringLiteral("dockIcon")), QStringLiteral("/srv/index"));
    // On comes first, so the second copy must also replace the markers that the first one left on
    // the clipboard.
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "shield on" : "shield off");
        shield.setIsActive(active);
        row.copyPath();
        // The text must arrive either way: the shield adds markers to a copy but does not block
        // it.
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("/srv/index"));
        EXPECT_EQ(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()), active);
    }
    shield.setIsActive(wasActive);
    shield.setTransientClipboard(wasTransient);
}
