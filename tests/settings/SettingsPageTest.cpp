// The settings page: which entries the search offers, the tab badges, the
// page's keys (Esc clears then leaves, withheld while recording; Ctrl+F),
// routing a search result to its tab, and what refreshes the shared model.
#include "SettingsPageRig.h"

#include "prefs/PrivacyShieldStore.h"
#include "settings/SettingsListRow.h"
#include "settings/SettingsPane.h"
#include "settings/SettingsSidebarList.h"

#include <QApplication>
#include <QLineEdit>
#include "results/PointerClicks.h"
#include "sidebar/SidebarInput.h"

#include <gtest/gtest.h>

namespace {

// Tests the page at two levels: the static visibleEntries() and badge() get plain inputs, while
// whole pages built by SettingsPageRig are driven with synthetic keys, signals and setting
// changes. Keys go to whichever widget has focus, so the keyboard tests first show the page, run
// the event loop and make its window active. Outcomes are read from the page's sidebar and pane
// and from the rig's shared state, where refreshGeneration() counts refreshes and `closes` counts
// calls of the close callback. hiddenIds() returns the catalogue rows that a visibility leaves
// out, sorted so that catalogue order does not matter.
QStringList hiddenIds(const SettingsPageView::Visibility& visibility)
{
    QStringList shown;
    for (const SettingsEntry& entry : SettingsPageView::visibleEntries(visibility)) shown << entry.id;
    QStringList hidden;
    for (const SettingsEntry& entry : SettingsCatalog::all())
        if (!shown.contains(entry.id)) hidden << entry.id;
    hidden.sort();
    return hidden;
}

// Fills in only what the badge cases vary; the other fields keep their defaults.
Engine::RootSummary folderSummary(const QString& path, bool missing, bool unreadable)
{
    Engine::RootSummary s;
    s.path = path;
    s.missing = missing;
    s.unreadable = unreadable;
    return s;
}

// Stands in for the Shortcuts pane's recorder: counts the keys it is given.
class Recorder : public QWidget {
public:
    explicit Recorder(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        keys << event->key();
        // An accepted press stops here. An ignored one would climb through the parent widgets and
        // could reach the page.
        event->accept();
    }
};

// Focus is read once, so all three events go to the widget that had it at the start, even if the
// press moves focus elsewhere. The ASSERT leaves only this helper, not the calling test.
void pressOnFocus(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // As the application delivers a key: the override first, then the press.
    for (QEvent::Type type : {QEvent::ShortcutOverride, QEvent::KeyPress, QEvent::KeyRelease}) {
        // Each type gets its own event, so the accepted state of one does not carry over to the
        // next.
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(focus, &event);
    }
}

} // namespace

TEST(SettingsPageTest, SearchOffersDependentRowsOnlyWhileTheirSettingIsOn)
{
    using V = SettingsPageView::Visibility;
    // The cases below pick from this list by index, so its order matters: 0 is the update row, 1
    // the code index, 2 and 3 the menu rows, 4 and 5 the card rows, 6 to 8 the rows tied to
    // automatic trashing.
    const QStringList all{QStringLiteral("automaticUpdates"), QStringLiteral("codeIndexSize"),
                          QStringLiteral("menuDownloadCount"), QStringLiteral("menuClipboardPill"),
                          QStringLiteral("screenshotCardTrigger"), QStringLiteral("screenshotCardPosition"),
                          QStringLiteral("screenshotKeep"), QStringLiteral("screenshotReceipts"),
                          QStringLiteral("screenshotEdited")};
    struct Case {
        const char* name;
        V visibility;
        QStringList hidden;
    };
    // The flags of V are given by position. With only the second one on, index 1 (codeIndexSize)
    // leaves the hidden list and the other eight stay; with only the last one on, mid(0, 6) keeps
    // the first six hidden and the last three are offered.
    const std::vector<Case> cases{
        {"everything off", V{}, all},
        {"update feed", V{true, false, false, false, false, false}, all.mid(1)},
        {"code folders", V{false, true, false, false, false, false},
         QStringList{all[0], all[2], all[3], all[4], all[5], all[6], all[7], all[8]}},
        {"downloads and clipboard", V{false, false, true, true, false, false},
         QStringList{all[0], all[1], all[4], all[5], all[6], all[7], all[8]}},
        {"screenshot card", V{false, false, false, false, true, false},
         QStringList{all[0], all[1], all[2], all[3], all[6], all[7], all[8]}},
        {"automatic trashing", V{false, false, false, false, false, true}, all.mid(0, 6)},
        {"everything on", V{true, true, true, true, true, true}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sorted on a copy, to match the sorted result of hiddenIds().
        QStringList expected = c.hidden;
        expected.sort();
        EXPECT_EQ(hiddenIds(c.visibility), expected);
    }
    // In catalogue order.
    const std::vector<SettingsEntry> shown = SettingsPageView::visibleEntries(V{});
    EXPECT_EQ(shown.front().id, SettingsCatalog::all().front().id);
}

TEST(SettingsPageTest, BadgesFollowSummariesEngineStatusAndTheShield)
{
    using Summaries = std::vector<Engine::RootSummary>;
    struct Case {
        const char* name;
        // No value means the summaries are not loaded yet, which differs from a loaded but empty
        // list. In both situations the engine's own lists can still raise the badge.
        std::optional<Summaries> summaries;
        Summaries code;
        QStringList missing, unreadable, codeMissing, codeUnreadable;
        bool shield;
        std::optional<SettingsListBadge> folders, codeTab, privacy;
    };
    const auto attention = SettingsListBadge::attention;
    const std::vector<Case> cases{
        {"all clear", Summaries{folderSummary("/a", false, false)}, {}, {}, {}, {}, {}, false, {}, {}, {}},
        {"summaries not loaded", std::nullopt, {}, {}, {}, {}, {}, false, {}, {}, {}},
        {"missing in summaries", Summaries{folderSummary("/a", true, false)}, {}, {}, {}, {}, {}, false, attention, {}, {}},
        {"unreadable in summaries", Summaries{folderSummary("/a", false, true)}, {}, {}, {}, {}, {}, false, attention, {}, {}},
        {"missing by the engine", Summaries{}, {}, {"/a"}, {}, {}, {}, false, attention, {}, {}},
        {"unreadable by the engine, not loaded", std::nullopt, {}, {}, {"/a"}, {}, {}, false, attention, {}, {}},
        {"code folder missing", std::nullopt, Summaries{folderSummary("/c", true, false)}, {}, {}, {}, {}, false, {}, attention, {}},
        {"code unreadable by the engine", std::nullopt, {}, {}, {}, {}, {"/c"}, false, {}, attention, {}},
        {"code missing by the engine", std::nullopt, {}, {}, {}, {"/c"}, {}, false, {}, attention, {}},
        {"shield on", std::nullopt, {}, {}, {}, {}, {}, true, {}, {}, SettingsListBadge::shieldOn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IndexStatus status;
        status.missingRoots = c.missing;
        status.unreadableRoots = c.unreadable;
        status.code.missingRoots = c.codeMissing;
        status.code.unreadableRoots = c.codeUnreadable;
        // The inputs hold addresses of the case and of the local status, so both must outlive the
        // badge() calls below.
        SettingsPageView::BadgeInputs inputs{&c.summaries, &c.code, &status, c.shield};
        EXPECT_EQ(SettingsPageView::badge(SettingsTab::folders, inputs), c.folders);
        EXPECT_EQ(SettingsPageView::badge(SettingsTab::code, inputs), c.codeTab);
        EXPECT_EQ(SettingsPageView::badge(SettingsTab::privacy, inputs), c.privacy);
        // These tabs get no badge in any case, even when folders, code or privacy has one.
        for (SettingsTab other : {SettingsTab::general, SettingsTab::storage, SettingsTab::capture})
            EXPECT_EQ(SettingsPageView::badge(other, inputs), std::nullopt);
    }
}

TEST(SettingsPageTest, ThePrivacyTabShowsTheShieldExactlyWhileItIsOn)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage();
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The store is shared by the whole process, so its value is kept and put back at the end for
    // the tests that follow.
    const bool was = shield.isActive();
    shield.setIsActive(true);
    EXPECT_EQ(page.badge(SettingsTab::privacy), SettingsListBadge::shieldOn);
    // The row is addressed by position, so a tab added or moved ahead of Privacy shifts this
    // index. No event loop runs after the switch, so the text must be current once setIsActive()
    // returns.
    EXPECT_EQ(page.sidebar()->rows()[7]->accessibleValue(), QStringLiteral("Privacy Shield on"));
    shield.setIsActive(false);
    EXPECT_EQ(page.badge(SettingsTab::privacy), std::nullopt);
    EXPECT_EQ(page.sidebar()->rows()[7]->accessibleValue(), QString());
    shield.setIsActive(was);
}

TEST(SettingsPageTest, EscClearsTheQueryThenLeavesButNotWhileAShortcutIsRecorded)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage();
    page.show();
    settleFor(50);
    page.activateWindow();
    page.focusSearch();
    // Without an active window there is no focus widget for pressOnFocus() to send keys to.
    QApplication::setActiveWindow(&page);
    SidebarInput::keyClicks(page.sidebar()->searchField(), QStringLiteral("  "));
    ASSERT_EQ(page.sidebar()->query(), QStringLiteral("  "));
    // Blanks count as text: the first Esc only clears.
    pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(page.sidebar()->query(), QString());
    EXPECT_EQ(rig.closes, 0);
    // While the Shortcuts pane records, Esc is the recorder's and only its.
    auto* recorder = new Recorder(page.pane()->column());
    // A child added to a parent already on screen stays hidden until shown, and a hidden widget
    // cannot take the focus.
    recorder->show();
    recorder->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), recorder);
    rig.state->setRecordingShortcut(true);
    pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(rig.closes, 0);
    // One entry for three events: only the press reaches keyPressEvent(), not the override or the
    // release.
    EXPECT_EQ(recorder->keys, QList<int>{Qt::Key_Escape});
    rig.state->setRecordingShortcut(false);
    // The query is already empty, so this Esc leaves the page. The recorder still has the focus
    // and accepts presses, so the page cannot depend on the press climbing up to it.
    pressOnFocus(Qt::Key_Escape);
    EXPECT_EQ(rig.closes, 1);
    // Done does the same.
    page.sidebar()->setQuery(QStringLiteral("dock"));
    page.done();
    EXPECT_EQ(page.sidebar()->query(), QString());
    // Still 1 from the Esc before: with a query present, done() only clears it.
    EXPECT_EQ(rig.closes, 1);
}

TEST(SettingsPageTest, CtrlFFocusesTheSearchField)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage();
    page.show();
    settleFor(50);
    QApplication::setActiveWindow(&page);
    // Moves the focus off the search field, so that the check after Ctrl+F proves a change.
    page.setFocus();
    ASSERT_FALSE(page.sidebar()->isSearchFocused());
    pressOnFocus(Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(page.sidebar()->isSearchFocused());
}

TEST(SettingsPageTest, ReturnOnAResultOpensItsTabAndHighlightsItsRow)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage(SettingsTab::general);
    page.show();
    settleFor(50);
    page.sidebar()->setQuery(QStringLiteral("ocr"));
    const std::vector<SettingsEntry> found = page.sidebar()->matches();
    // front() on an empty vector is undefined, and the checks below all rely on it.
    ASSERT_FALSE(found.empty());
    // No row is picked beforehand, so Return must take the first match.
    SidebarInput::keyClick(page.sidebar()->searchField(), Qt::Key_Return);
    // The choice has to show in the window's model as well as in the page, since both record which
    // tab is open.
    EXPECT_EQ(rig.search->navSection().settingsTab(), found.front().tab);
    EXPECT_EQ(page.currentTab(), found.front().tab);
    ASSERT_NE(page.pane(), nullptr);
    EXPECT_EQ(page.pane()->tab(), found.front().tab);
    EXPECT_EQ(page.pane()->highlight(), found.front().id);
    EXPECT_EQ(rig.state->highlightedEntry(), found.front().id);
    // The query stays for the next pick.
    EXPECT_EQ(page.sidebar()->query(), QStringLiteral("ocr"));
    // A tab picked in the sidebar moves the window's section.
    page.sidebar()->setQuery(QString());
    // Emitting the signal stands in for a click on the tab. The effects are checked directly
    // afterwards, with no event loop in between.
    Q_EMIT page.sidebar()->selectRequested(SettingsTab::storage);
    EXPECT_EQ(rig.search->navSection().settingsTab(), SettingsTab::storage);
    EXPECT_EQ(page.pane()->tab(), SettingsTab::storage);
}

TEST(SettingsPageTest, FolderChangesRefreshAtOnceAndStatusChangesAreCoalesced)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage();
    page.show();
    settleFor(50);
    // Coming on screen refreshes.
    const int shown = rig.state->refreshGeneration();
    // A lower bound only, because the number of refreshes while the page opens is not fixed; the
    // later checks measure differences.
    EXPECT_GE(shown, 1);

    struct Case {
        const char* name;
        std::function<void(AppSettings&)> change;
        bool refreshes;
    };
    // The cases share one model and their edits add up, so the code folder set here is still there
    // for the "code index" search below.
    const std::vector<Case> cases{
        {"chosen folders", [](AppSettings& s) { s.roots << QStringLiteral("/new"); }, true},
        {"skipped folders", [](AppSettings& s) { s.excludedFolders << QStringLiteral("/new/skip"); }, true},
        {"skipped types", [](AppSettings& s) { s.excludedTypes << QStringLiteral("log"); }, true},
        {"first code folder", [](AppSettings& s) { s.codeRoots << QStringLiteral("/code"); }, true},
        {"another setting", [](AppSettings& s) { s.groupRecentByDate = !s.groupRecentByDate; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = rig.state->refreshGeneration();
        rig.model->editSettings(c.change);
        // Checked straight after the edit, so a folder change must refresh within editSettings()
        // and exactly once.
        EXPECT_EQ(rig.state->refreshGeneration() - before, c.refreshes ? 1 : 0);
    }
    // A first code folder makes "Code index" searchable.
    page.sidebar()->setQuery(QStringLiteral("code index"));
    bool offered = false;
    // The earlier visibility test has this row hidden without a code folder, so finding it shows
    // that the sidebar's offer followed the setting.
    for (const SettingsEntry& entry : page.sidebar()->matches()) offered |= entry.id == u"codeIndexSize";
    EXPECT_TRUE(offered);

    // Status changes go through the 2 s coalescing; an equal status is no change.
    const int before = rig.state->refreshGeneration();
    IndexStatus status = rig.model->status();
    status.missingRoots << QStringLiteral("/new");
    // `files` grows after each send, so the loop sends the starting count plus 0 to 4 and the call
    // after it plus 5: six different statuses in quick succession.
    for (int i = 0; i < 5; ++i) {
        rig.model->setStatus(status);
        status.files += 1;
    }
    rig.model->setStatus(status);
    // At most one, as the single refresh may come at once or still be waiting when this is read.
    EXPECT_LE(rig.state->refreshGeneration() - before, 1);
    // The badge does not wait for the coalesced refresh: "/new" is listed as missing in the status
    // just set.
    EXPECT_EQ(page.badge(SettingsTab::folders), SettingsListBadge::attention);
}

TEST(SettingsPageTest, TheShortcutsPanesButtonOpensOneCheatSheetThatGoesWithThePage)
{
    SettingsPageRig rig;
    SettingsPageView& page = rig.makePage(SettingsTab::shortcuts);
    page.show();
    settleFor(50);
    // Stops the test before an unset callback is called.
    ASSERT_TRUE(bool(page.context().showCheatSheet));
    page.context().showCheatSheet();
    // A QPointer turns null when its object is destroyed, which lets the test see the sheet's end
    // without touching freed memory.
    QPointer<KeyboardShortcutsCheatSheet> sheet = page.cheatSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // A second ask while it is open brings no second sheet.
    page.context().showCheatSheet();
    EXPECT_EQ(page.cheatSheet(), sheet.data());
    sheet->reject();
    // Runs the event loop so that cleanup queued by closing the sheet can finish before the page
    // is asked again.
    settleFor(20);
    EXPECT_EQ(page.cheatSheet(), nullptr);
    // Leaving the page takes an open sheet with it.
    page.context().showCheatSheet();
    // Taken before the reset, because `page` refers to a destroyed object afterwards and only this
    // pointer may still be read. It must be null at once, with no event loop run in between.
    sheet = page.cheatSheet();
    rig.page.reset();
    EXPECT_TRUE(sheet.isNull());
}
