/*
 * These tests cover the row that folds the weaker matches and the page shown in place of results.
 * The toggle and the empty state are first built directly from plain values and checked by their
 * texts, child widgets and clicks. The last test then goes through the models: a finished search
 * without rows and a changing index status, with a refresh of the centre view after each change.
 * Neither widget decides its own state; it shows what its owner hands it.
 */
#include "studio/results/EmptyState.h"
#include "studio/results/WeakerToggle.h"
#include "appcore/IndexStatus.h"
#include "studio/window/StudioCentreView.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Press and release go straight to the widget at the same local point, so the whole click is
// handled before this returns. The release carries NoButton because no button is held any more.
void clickAt(QWidget* widget, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Holds only a symbol, a title and a message. Progress, pause, folders and actions are left unset,
// so each case adds just the part it is about.
EmptyStateContent content()
{
    EmptyStateContent c;
    c.symbol = QStringLiteral("magnifyingglass");
    c.title = QStringLiteral("No good matches for \u201Cfern\u201D");
    c.message = QStringLiteral("Try describing what's in it: what you'd see or hear, or words you remember.");
    return c;
}

} // namespace

TEST(WeakerToggle, TextsFollowTheCountAndTheFold)
{
    struct Case {
        int count;
        bool expanded;
        const char* title;
    };
    const Case cases[] = {
        {1, false, "1 weaker match"},
        {2, false, "2 weaker matches"},
        {140, false, "140 weaker matches"},
        {1, true, "Weaker matches"},
        {7, true, "Weaker matches"},
    };
    // The singular is for a count of exactly 1 with the fold closed; once open, the text no longer
    // depends on the count.
    for (const Case& c : cases) EXPECT_EQ(WeakerToggle::title(c.count, c.expanded), QString::fromUtf8(c.title));
    EXPECT_EQ(WeakerToggle::caption(), QStringLiteral("\u00B7 below 50% relative score"));
    EXPECT_TRUE(WeakerToggle::toolTipText(true).endsWith(QStringLiteral("Click to collapse.")));
    EXPECT_TRUE(WeakerToggle::toolTipText(false).endsWith(QStringLiteral("Click to view.")));
}

TEST(WeakerToggle, AClickAnywhereOnTheRowTogglesAndTheStateComesFromTheHost)
{
    int toggles = 0;
    // The callback only counts and doesn't pass a new state back, which lets the checks below tell
    // a reported click from a changed toggle.
    WeakerToggle toggle(3, false, [&] { ++toggles; });
    toggle.resize(400, 22);
    toggle.show();
    // The chevron, the gap after it (x 10 … 16), the title, and the empty
    // room after the caption all belong to the button.
    for (const int x : {4, 13, 40, 390}) clickAt(&toggle, {x, 11});
    EXPECT_EQ(toggles, 4);
    // The toggle never flips itself: the host hands the new state.
    EXPECT_FALSE(toggle.expanded());
    EXPECT_EQ(toggle.text(), QStringLiteral("3 weaker matches"));
    toggle.setState(3, true);
    EXPECT_EQ(toggle.text(), QStringLiteral("Weaker matches"));
    EXPECT_TRUE(toggle.toolTip().endsWith(QStringLiteral("Click to collapse.")));
}

TEST(EmptyState, ProgressNoticeFoldersAndButtons)
{
    struct Case {
        const char* what;
        std::optional<double> progress;
        bool paused;
        bool folders;
        QStringList expectedTail;  // the texts after the title and the message
    };
    const QString folders = QStringLiteral("Searched all indexed folders: Documents");
    const QString hint = QStringLiteral("Results will appear automatically as files are indexed.");
    // The lines under the message have a fixed order: folders first, then either the progress with
    // its hint or the paused notice. The percentage is cut, not rounded, so 0.999 reads 99 and 100
    // is kept for a full 1.0. A progress of 0 is still a progress and is shown, unlike an unset
    // one.
    const Case cases[] = {
        {"progress 0.999 reads 99", 0.999, false, false,
         {QStringLiteral("Indexing your computer (99% complete)\u2026"), hint}},
        {"progress 1 reads 100", 1.0, false, false, {QStringLiteral("Indexing your computer (100% complete)\u2026"), hint}},
        {"progress 0 reads 0", 0.0, false, true,
         {folders, QStringLiteral("Indexing your computer (0% complete)\u2026"), hint}},
        {"paused beats progress", 0.5, true, true, {folders, EmptyState::pausedNotice()}},
        {"paused alone", std::nullopt, true, false, {EmptyState::pausedNotice()}},
        {"nothing under the message", std::nullopt, false, false, {}},
    };
    for (const Case& c : cases) {
        EmptyStateContent state = content();
        state.progress = c.progress;
        state.isIndexingPaused = c.paused;
        if (c.folders) state.includedFoldersDescription = folders;
        EmptyState view(state);
        QStringList expected{state.title, state.message};
        expected += c.expectedTail;
        // The whole list is compared, so an extra text or a different order fails as well.
        EXPECT_EQ(view.shownTexts(), expected) << c.what;
        // The parts are found by object name, so these names have to stay the same as those the
        // widget sets.
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("pausedNotice")) != nullptr, c.paused) << c.what;
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("emptyStateProgress")) != nullptr,
                  !c.paused && c.progress.has_value())
            << c.what;
        EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("emptyStateFolders")) != nullptr, c.folders) << c.what;
    }

    // A secondary button needs a primary one; the buttons run their actions.
    int primary = 0, secondary = 0;
    EmptyStateContent lone = content();
    lone.secondaryActionTitle = QStringLiteral("Clear Filters");
    lone.onSecondaryAction = [&] { ++secondary; };
    // The secondary title and action are both set here, and still no button appears without a
    // primary one.
    EXPECT_TRUE(EmptyState(lone).findChildren<QAbstractButton*>().isEmpty());
    EmptyStateContent both = lone;
    both.actionTitle = QStringLiteral("Search Everywhere");
    both.onAction = [&] { ++primary; };
    EmptyState withButtons(both);
    const auto buttons = withButtons.findChildren<QAbstractButton*>();
    ASSERT_EQ(buttons.size(), 2);
    for (QAbstractButton* button : buttons) button->click();
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(secondary, 1);
    // The other half of the rule: a primary button needs an action as well as a title.
    EmptyStateContent titleOnly = content();
    titleOnly.actionTitle = QStringLiteral("Search Everywhere");  // no action: no button
    EXPECT_TRUE(EmptyState(titleOnly).findChildren<QAbstractButton*>().isEmpty());
}

// The content area shows the no-results state for a finished search
// without rows and follows the index state live.
TEST(EmptyState, TheNoResultsPageFollowsTheIndex)
{
    TempFolder folder;
    AppSettings settings;
    settings.roots = {folder.path()};
    StudioWindowRig rig({}, settings);
    StudioCentreView view(*rig.context);
    view.resize(800, 600);
    // An empty result set with hasResults true and loading off means a search that has ended and
    // found nothing, which is what leads to the no-matches page.
    rig.search->setQuery(QStringLiteral("fern"));
    rig.search->setResults(ResultSet());
    rig.search->setHasResults(true);
    rig.search->setIsSearchLoading(false);

    // This is a local copy; changing it does nothing until setStatus hands it back to the model.
    IndexStatus status = rig.appModel->status();
    // 999 of 1000 is 0.999, so the page has to read 99% just as the widget did on its own.
    status.activity = IndexActivity::indexing(999, 1000);
    status.paused = false;
    rig.appModel->setStatus(status);
    view.refresh();
    ASSERT_EQ(view.state(), StudioCentreState::noMatches);
    const auto* page = view.findChild<EmptyState*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->content().symbol, QStringLiteral("magnifyingglass"));
    EXPECT_TRUE(view.shownTexts().contains(QStringLiteral("Indexing your computer (99% complete)\u2026")))
        << view.shownTexts().join(u'|').toStdString();

    // The activity is still 999 of 1000, so the progress text has to give way to the pause and not
    // merely run out.
    status.paused = true;
    rig.appModel->setStatus(status);
    view.refresh();
    EXPECT_TRUE(view.shownTexts().contains(EmptyState::pausedNotice()));
    EXPECT_FALSE(view.shownTexts().contains(QStringLiteral("Indexing your computer (99% complete)\u2026")));
    // The title still comes first and still names the query after the status has changed.
    EXPECT_EQ(view.shownTexts().front(), QStringLiteral("No good matches for \u201Cfern\u201D"));
}
