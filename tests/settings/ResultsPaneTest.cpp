// The Search & Results pane over empty stores: what a fresh user sees, and
// for each control which store it writes, what it posts and whether the
// preference revision moves; the recent window goes to the window's model;
// Clear empties the history and confirms even when it was empty.
#include "PaneRig.h"

#include "prefs/GeneralPreferences.h"
#include "settings/InlineConfirmButton.h"
#include "settings/ResultsPane.h"
#include "settings/SettingsToggleRow.h"

#include <functional>

namespace {

using ResultsRig = PaneRig<ResultsPane>;

// The cast gives null for an anchor that is not a switch row, and the callers use the result
// directly, so the id must name a switch.
SettingsToggleRow* resultsToggleRow(ResultsRig& rig, const char* id)
{
    return qobject_cast<SettingsToggleRow*>(rig.pane->anchor(QString::fromLatin1(id)));
}

TEST(ResultsPaneTest, AFreshUserSeesTheDefaults)
{
    ResultsRig rig;
    // The second text is the one the user reads in the menu, not the stored value, so renaming a
    // choice means changing it here as well.
    const std::pair<const char*, const char*> choices[] = {
        {"returnAction", "Open with default app"}, {"displayTarget", "Screen with active window"},
        {"previewReveal", "Manual"},              {"gridImages", "Full Image"},
        {"gridStyle", "File Manager Icons"},      {"recentWindow", "Past 90 Days"},
    };
    for (const auto& [id, shown] : choices)
        EXPECT_EQ(shownChoice(rig.pane->control(QString::fromLatin1(id))), QString::fromUtf8(shown)) << id;
    // Muting is the one switch expected to start off. The write table further down relies on these
    // starting values being flipped.
    const std::pair<const char*, bool> switches[] = {
        {"showKind", true}, {"showSize", true},   {"showDimensions", true},
        {"groupRecent", true}, {"muteVideo", false}, {"searchHistory", true},
    };
    for (const auto& [id, on] : switches) EXPECT_EQ(resultsToggleRow(rig, id)->isOn(), on) << id;
}

// One row of the write table: an action and everything it may cause. An empty list is a claim too:
// that store or notification must stay untouched.
struct ResultsWriteCase {
    const char* name;
    std::function<void(ResultsRig&)> act;
    // The lists are compared in order, so a control that writes two keys must name them in the
    // order that `observe` reports them.
    QStringList recordKeys;
    QStringList standardKeys;
    // A suffix such as "=off" is part of the expected text, so these rows check the value sent
    // along and not just the notification's name.
    QStringList posts;
    // An exact number, so a control that moves the revision twice for one change fails as well as
    // one that does not move it.
    int revisionMoves;
    // Null for the switches, in which case `shown` is null too and must not be read.
    const char* control;  // shown afterwards, when a choice
    const char* shown;
};

TEST(ResultsPaneTest, EachControlWritesItsStoresPostsAndMovesTheRevisionAsItShould)
{
    // Returns the action instead of doing it, because the rig it acts on is built later, inside
    // the loop. Keeping the bare `id` pointer works because the ids are string literals.
    auto pick = [](const char* id, int index) {
        return [id, index](ResultsRig& rig) { choose(rig.pane->control(QString::fromLatin1(id)), index); };
    };
    auto flip = [](const char* id) { return [id](ResultsRig& rig) { resultsToggleRow(rig, id)->flip(); }; };
    const ResultsWriteCase cases[] = {
        {"Return opens", pick("returnAction", 1), {}, {"defaultReturnAction"}, {}, 1, "returnAction",
         "Show in File Manager"},
        {"search bar screen", pick("displayTarget", 1), {}, {"searchDisplayTarget"}, {}, 1, "displayTarget",
         "Screen with mouse pointer"},
        {"preview pane: all files", pick("previewReveal", 1), {},
         {"autoRevealPreviewOnSelection", "previewAutoRevealMode"}, {"previewPreferencesChanged"}, 1, "previewReveal",
         "All Files"},
        // The rig is a run with its own suite: the grid's look (pictures,
        // style and the details the cards show) lives there, with the record.
        {"grid pictures", pick("gridImages", 1), {"gridImageAspectMode"}, {}, {"gridPreferencesChanged"}, 1,
         "gridImages", "Fill Card"},
        {"grid style", pick("gridStyle", 0), {"gridCardStyle"}, {}, {"gridPreferencesChanged"}, 1, "gridStyle",
         "Studio Cards"},
        {"show kind", flip("showKind"), {"showItemType"}, {}, {"itemSubtitlePreferencesChanged=off"}, 0,
         nullptr, nullptr},
        {"show size", flip("showSize"), {"showItemSize"}, {}, {"itemSubtitlePreferencesChanged=off"}, 0,
         nullptr, nullptr},
        {"show dimensions", flip("showDimensions"), {"showItemDimensions"}, {},
         {"itemSubtitlePreferencesChanged=off"}, 0, nullptr, nullptr},
        {"recent window", pick("recentWindow", 0), {}, {"recentTimelineFilter"}, {}, 0, "recentWindow",
         "Past 24 Hours"},
        {"group recent", flip("groupRecent"), {"groupRecentByDate"}, {}, {}, 0, nullptr, nullptr},
        {"mute video", flip("muteVideo"), {}, {"muteVideoPreviewsByDefault"}, {"previewPreferencesChanged=on"}, 1,
         nullptr, nullptr},
        {"search history", flip("searchHistory"), {}, {"saveSearchHistory"}, {}, 1, nullptr, nullptr},
    };
    for (const ResultsWriteCase& item : cases) {
        SCOPED_TRACE(item.name);
        // Built anew for each case, so the action meets a pane that no earlier case has clicked.
        ResultsRig rig;
        // The action runs inside `observe`, which lets the outcome describe this one change and
        // not the building of the pane.
        const auto outcome = rig.observe([&] { item.act(rig); });
        EXPECT_EQ(outcome.recordKeys, item.recordKeys);
        EXPECT_EQ(outcome.standardKeys, item.standardKeys);
        EXPECT_EQ(outcome.posts, item.posts);
        EXPECT_EQ(outcome.revisionMoves, item.revisionMoves);
        // Guards the null texts of the switch rows, which have no choice to read back.
        if (item.control) {
            EXPECT_EQ(shownChoice(rig.pane->control(QString::fromLatin1(item.control))), QString::fromUtf8(item.shown));
        }
    }
}

TEST(ResultsPaneTest, StoredValuesReachTheModelAndTheStores)
{
    ResultsRig rig;
    // Going to 2, then 1, then 2 again makes each checked pick a real change, so the stored text
    // has to follow in both directions.
    choose(rig.pane->control(QStringLiteral("previewReveal")), 2);
    choose(rig.pane->control(QStringLiteral("previewReveal")), 1);
    EXPECT_EQ(UserDefaults::standard().text(GeneralPreferences::previewAutoRevealModeKey), QStringLiteral("allFiles"));
    choose(rig.pane->control(QStringLiteral("previewReveal")), 2);
    EXPECT_EQ(UserDefaults::standard().text(GeneralPreferences::previewAutoRevealModeKey), QStringLiteral("disabled"));
    resultsToggleRow(rig, "showSize")->flip();
    // The row starts on, so one flip must leave false in the model's settings and in the stored
    // record alike.
    EXPECT_FALSE(rig.model->settings().showItemSize);
    EXPECT_EQ(AppSettings::defaults().boolValue(GeneralPreferences::showItemSizeKey), false);
    choose(rig.pane->control(QStringLiteral("recentWindow")), 0);
    // The menu's pick has to arrive in the search model itself, not just in the store. The steps
    // after it test the opposite direction.
    EXPECT_EQ(rig.search->recentWindow(), StudioTimelineFilter::past24Hours);
    // The window's own change shows in the pane.
    rig.search->setRecentWindow(StudioTimelineFilter::past7Days);
    EXPECT_EQ(shownChoice(rig.pane->control(QStringLiteral("recentWindow"))), QStringLiteral("Past 7 Days"));
    // A stored text naming no case reads as the default.
    UserDefaults::standard().setText(GeneralPreferences::returnActionKey, QStringLiteral("teleport"));
    // The text was written straight to the store, past the pane, so the pane is told to read it
    // again.
    rig.pane->reload();
    EXPECT_EQ(shownChoice(rig.pane->control(QStringLiteral("returnAction"))), QStringLiteral("Open with default app"));
}

TEST(ResultsPaneTest, HistorySwitchAndClear)
{
    ResultsRig rig;
    RecentSearchesStore& searches = RecentSearchesStore::shared();
    searches.add(QStringLiteral("harbour"));
    searches.add(QStringLiteral("walnut bread"));
    // History starts on, so the first flip turns it off, which must also empty the list. The
    // second turns it on again and must not bring the two old searches back.
    resultsToggleRow(rig, "searchHistory")->flip();
    EXPECT_TRUE(searches.queries().isEmpty());
    resultsToggleRow(rig, "searchHistory")->flip();
    EXPECT_TRUE(searches.isHistoryEnabled());
    EXPECT_TRUE(searches.queries().isEmpty());

    // The list is empty after the flips, so Clear needs a new entry to have something to remove.
    searches.add(QStringLiteral("receipt"));
    auto* clear = qobject_cast<InlineConfirmButton*>(rig.pane->control(QStringLiteral("clearHistory")));
    // Stops the test here if the control is missing or of another type, before `clear` is used.
    ASSERT_NE(clear, nullptr);
    clear->click();
    EXPECT_TRUE(searches.queries().isEmpty());
    // Clearing removes the entries but must leave the recording of new searches switched on.
    EXPECT_TRUE(searches.isHistoryEnabled());
    EXPECT_TRUE(clear->isConfirmed());
    // An empty history is cleared and confirmed all the same.
    ResultsRig again;
    // The searches live in a shared store that the first button has just emptied, so this second
    // pane starts with nothing to clear.
    auto* second = qobject_cast<InlineConfirmButton*>(again.pane->control(QStringLiteral("clearHistory")));
    second->click();
    EXPECT_TRUE(second->isConfirmed());
}

} // namespace
