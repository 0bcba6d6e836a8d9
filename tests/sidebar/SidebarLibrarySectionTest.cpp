// The library section: counts and marks by row, the kind-count loader's
// coalescing and stale answers, the Code row's presence, and the Pictures
// and Recent menus.
#include "studio/sidebar/SidebarLibrarySection.h"

#include "studio/sidebar/SidebarItemRow.h"
#include "studiowindow/StudioWindowRig.h"

#include <QMenu>
#include <gtest/gtest.h>

namespace {

using Row = SidebarLibrarySection::Row;
using Nav = StudioNavSection;

// Builds a folder summary from two maps that are easy to confuse: what has been indexed and what
// has merely been found. Most callers leave the second one empty.
Engine::RootSummary summary(std::map<FileKind, std::int64_t> indexed, std::map<FileKind, std::int64_t> found = {})
{
    Engine::RootSummary s;
    s.counts.indexedKinds = std::move(indexed);
    s.counts.kinds = std::move(found);
    return s;
}

// Checks the counting rule as a plain function, without a window: the searchable total and the
// counts by kind go in, a number or nothing comes out.
TEST(SidebarLibrarySection, CountsByRow)
{
    // An empty optional means "no number known", which is not the same as a known 0.
    struct Case {
        const char* name;
        SidebarKindCountLoader::Counts kinds;
        qint64 searchable;
        std::optional<long long> home, pictures, documents, videos, audio, code;
    };
    // In the last case pictures are 3 + 2 = 5 and documents 4 + 1 = 5, while home is the
    // searchable total of 40 and not the 31 the kinds add up to. A video entry of 0 gives 0, but a
    // missing entry gives nothing. Pictures and documents, which add up two kinds, give 0 even
    // before the first count.
    const Case cases[] = {
        {"before the first count", {}, 0, std::nullopt, 0, 0, std::nullopt, std::nullopt, std::nullopt},
        {"only screenshots", {{FileKind::screenshot, 7}}, 7, 7, 7, 0, std::nullopt, std::nullopt, std::nullopt},
        {"every kind",
         {{FileKind::image, 3}, {FileKind::screenshot, 2}, {FileKind::pdf, 4}, {FileKind::doc, 1},
          {FileKind::video, 0}, {FileKind::audio, 9}, {FileKind::code, 12}},
         40, 40, 5, 5, 0, 9, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::home, c.searchable, c.kinds), c.home);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::pictures, c.searchable, c.kinds), c.pictures);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::documents, c.searchable, c.kinds), c.documents);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::videos, c.searchable, c.kinds), c.videos);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::audio, c.searchable, c.kinds), c.audio);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::code, c.searchable, c.kinds), c.code);
        // These two rows have no count, whatever the totals are.
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::recent, c.searchable, c.kinds), std::nullopt);
        EXPECT_EQ(SidebarLibrarySection::countFor(Row::origins, c.searchable, c.kinds), std::nullopt);
    }
    // The counts sum the indexed kinds of every folder, not the found ones.
    const auto sum = SidebarKindCountLoader::sum(
        {summary({{FileKind::image, 2}}, {{FileKind::image, 50}}), summary({{FileKind::image, 3}, {FileKind::code, 1}})});
    // Images add up across folders, 2 + 3 = 5. Had the 50 found images been used, the sum would
    // differ.
    EXPECT_EQ(sum, (SidebarKindCountLoader::Counts{{FileKind::image, 5}, {FileKind::code, 1}}));
}

// Sections that differ in detail may share a row: images and screenshots both mark Pictures, and a
// timeline of either window marks Recent.
TEST(SidebarLibrarySection, MarksByShownSection)
{
    // An empty `marked` means that the section belongs to no row here, as with a folder or the
    // settings.
    struct Case {
        Nav shown;
        std::optional<Row> marked;
    };
    const Case cases[] = {
        {Nav::library(), Row::home},
        {Nav::library(ResultGroupKind::images), Row::pictures},
        {Nav::library(ResultGroupKind::screenshots), Row::pictures},
        {Nav::library(ResultGroupKind::documents), Row::documents},
        {Nav::library(ResultGroupKind::video), Row::videos},
        {Nav::library(ResultGroupKind::audio), Row::audio},
        {Nav::library(ResultGroupKind::code), Row::code},
        {Nav::recent(), Row::recent},
        {Nav::timeline(StudioTimelineFilter::past24Hours), Row::recent},
        {Nav::timeline(StudioTimelineFilter::all), Row::recent},
        {Nav::sources(), Row::origins},
        {Nav::sources(QStringLiteral("safari")), Row::origins},
        {Nav::folder(QStringLiteral("/tmp")), std::nullopt},
        {Nav::settings(SettingsTab::general), std::nullopt},
    };
    // All eight rows are tried against each of the 14 sections, so a row marked by mistake is
    // caught as well as a missing mark.
    const Row rows[] = {Row::home, Row::pictures, Row::documents, Row::videos,
                        Row::audio, Row::recent, Row::origins, Row::code};
    for (const Case& c : cases) {
        for (Row row : rows)
            EXPECT_EQ(SidebarLibrarySection::isSelected(row, c.shown), c.marked == row)
                << int(row) << " for " << int(c.shown.kind());
    }
}

// Runs the section against a rig that holds its summary requests until the test answers them, so
// the state before and after an answer can both be checked.
TEST(SidebarLibrarySection, RowsBrowseWithHistoryAndFollowTheModel)
{
    AppSettings settings;
    settings.showSidebarItemCounts = true;
    StudioWindowRig rig({}, settings);
    SidebarLibrarySection section(*rig.context);
    ASSERT_EQ(rig.app.summaryRequests.size(), 1u) << "one count when the section appears";
    EXPECT_TRUE(section.row(Row::home)->isSelected());
    EXPECT_EQ(section.row(Row::pictures)->count(), 0);
    EXPECT_EQ(section.row(Row::videos)->count(), std::nullopt);
    // The section itself is never shown, so plain visibility would be false for each row. Asking
    // relative to the section tells whether the row itself is hidden.
    EXPECT_FALSE(section.row(Row::code)->isVisibleTo(&section)) << "no code folder";

    // Answering by hand delivers the counts: 4 screenshots become the Pictures count, and videos
    // go from unknown to 2.
    rig.app.summaryRequests[0].reply({summary({{FileKind::screenshot, 4}, {FileKind::video, 2}})});
    EXPECT_EQ(section.row(Row::pictures)->count(), 4);
    EXPECT_EQ(section.row(Row::videos)->count(), 2);
    EXPECT_TRUE(SidebarItemRow::countShown(section.row(Row::pictures)->showCount(), 4));

    // Set before the click, because the Recent row opens the timeline with the window chosen at
    // that moment.
    rig.search->setRecentWindow(StudioTimelineFilter::past7Days);
    section.row(Row::recent)->click();
    EXPECT_EQ(rig.search->navSection(), Nav::timeline(StudioTimelineFilter::past7Days));
    // Going through a row records the section being left, so Back returns to the library.
    EXPECT_EQ(rig.search->backStack(), QList<Nav>{Nav::library()});
    EXPECT_TRUE(section.row(Row::recent)->isSelected());
    EXPECT_FALSE(section.row(Row::home)->isSelected());

    section.row(Row::origins)->click();
    EXPECT_EQ(rig.search->navSection(), Nav::sources());
    section.row(Row::pictures)->click();
    EXPECT_EQ(rig.search->navSection(), Nav::library(ResultGroupKind::images));

    // Connected after the steps above, so just the notice caused by the Code row appearing is
    // counted.
    int changes = 0;
    QObject::connect(&section, &SidebarSectionView::contentChanged, [&] { ++changes; });
    // A code folder in the settings is enough to bring the row up; no new count has to arrive
    // first.
    rig.appModel->editSettings([](AppSettings& s) { s.codeRoots = {QStringLiteral("/src")}; });
    EXPECT_TRUE(section.row(Row::code)->isVisibleTo(&section));
    EXPECT_EQ(changes, 1);
    rig.appModel->editSettings([](AppSettings& s) { s.showSidebarItemCounts = false; });
    EXPECT_FALSE(section.row(Row::pictures)->showCount());
}

// While a count is running, further changes are remembered as a single pending one, which starts
// when the running count is answered. Without this, indexing many files would start a count for
// each tick.
TEST(SidebarLibrarySection, CountsAreCoalescedAndOnlyTheNewestAnswerCounts)
{
    StudioWindowRig rig;
    // Held by pointer so that the test can destroy the section while a request is still open.
    auto section = std::make_unique<SidebarLibrarySection>(*rig.context);
    ASSERT_EQ(rig.app.summaryRequests.size(), 1u);
    // Fifty ticks of the file count while the first count runs: one more
    // count after it, not fifty.
    for (int i = 1; i <= 50; ++i) rig.appModel->editStatus([i](IndexStatus& s) { s.files = i; });
    // Other status changes ask for nothing.
    rig.appModel->editStatus([](IndexStatus& s) { s.searchable = 30; });
    // Still the first request alone: the ticks have been noted but have not been sent.
    EXPECT_EQ(rig.app.summaryRequests.size(), 1u);
    EXPECT_TRUE(section->kindCountLoader().isLoading());
    // The first answer does two things: its counts are shown at once, and the pending count is
    // started.
    rig.app.summaryRequests[0].reply({summary({{FileKind::audio, 1}})});
    ASSERT_EQ(rig.app.summaryRequests.size(), 2u) << "one trailing count";
    EXPECT_EQ(section->row(Row::audio)->count(), 1);
    // Home takes its number from the status, where `searchable` was set to 30, and not from the
    // answered kinds.
    EXPECT_EQ(section->row(Row::home)->count(), 30);
    rig.app.summaryRequests[1].reply({summary({{FileKind::audio, 50}})});
    // Nothing changed while the second count ran, so no third one follows it.
    EXPECT_EQ(rig.app.summaryRequests.size(), 2u);
    EXPECT_EQ(section->row(Row::audio)->count(), 50);
    EXPECT_FALSE(section->kindCountLoader().isLoading());

    // An answer that arrives after the section is gone changes nothing.
    rig.appModel->editStatus([](IndexStatus& s) { s.files = 99; });
    // With no count running, a change of the file count asks straight away.
    ASSERT_EQ(rig.app.summaryRequests.size(), 3u);
    section.reset();
    // The reply arrives with its section destroyed. There is no value left to check; the test
    // passes if the late callback does not touch the deleted object.
    rig.app.summaryRequests[2].reply({summary({{FileKind::audio, 7}})});
}

// Choosing a window does three things at once: it stores the choice, opens the timeline with it
// and adds one step to the history.
TEST(SidebarLibrarySection, RecentMenuSetsTheWindowAndClearsHistory)
{
    StudioWindowRig rig;
    SidebarLibrarySection section(*rig.context);
    int clears = 0;
    section.setClearRecents([&] { ++clears; });
    QMenu menu;
    section.fillRecentMenu(menu);
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 3);
    // The submenu is dereferenced below, so the test has to stop here if there is none.
    ASSERT_NE(items[0]->menu(), nullptr);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Timeline Window"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Clear Recent History"));
    const QList<QAction*> windows = items[0]->menu()->actions();
    // The entries must keep the order of the filter table, because the loop compares label and
    // check mark by index.
    ASSERT_EQ(windows.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(windows[i]->text(), StudioTimelineFilters::label(StudioTimelineFilters::all[size_t(i)]));
        EXPECT_EQ(windows[i]->isChecked(), StudioTimelineFilters::all[size_t(i)] == rig.search->recentWindow());
    }
    // The last entry is the unlimited window, as the next line shows, and it differs from the one
    // a plain library page starts with.
    windows[5]->trigger();
    EXPECT_EQ(rig.search->recentWindow(), StudioTimelineFilter::all);
    EXPECT_EQ(rig.search->navSection(), Nav::timeline(StudioTimelineFilter::all));
    EXPECT_EQ(rig.search->backStack().size(), 1);
    // A menu is filled from the state at that time, so the moved check mark is read from a newly
    // filled one.
    QMenu again;
    section.fillRecentMenu(again);
    EXPECT_TRUE(again.actions()[0]->menu()->actions()[5]->isChecked());

    // The action comes from the first menu and still calls the handler that was set on the
    // section.
    items[2]->trigger();
    EXPECT_EQ(clears, 1);
}

// The section does not capture anything itself; it passes a name prefix and a list of flags to
// whatever capturer has been set.
TEST(SidebarLibrarySection, PicturesMenuAsksForTheThreeCaptures)
{
    StudioWindowRig rig;
    SidebarLibrarySection section(*rig.context);
    QStringList asked;
    // Joins both arguments into one string, so prefix "Area" with its two flags is recorded as
    // "Area -i -x" and a wrong order shows up as well.
    section.setCapturer([&](const QString& prefix, const QStringList& flags) {
        asked.append(prefix + QLatin1Char(' ') + flags.join(QLatin1Char(' ')));
    });
    QMenu menu;
    section.fillPicturesMenu(menu);
    ASSERT_EQ(menu.actions().size(), 3);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("Capture Window…"));
    // The first entry must not claim a keyboard shortcut.
    EXPECT_TRUE(menu.actions()[0]->shortcut().isEmpty());
    for (QAction* item : menu.actions()) item->trigger();
    // Triggered from top to bottom, so this also fixes the order of the menu.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("Area -i -x"), QStringLiteral("Screen -m -x"),
                                  QStringLiteral("Window -w -x")}));
    // Without a capturer (this system has none yet) nothing happens.
    SidebarLibrarySection bare(*rig.context);
    QMenu plain;
    bare.fillPicturesMenu(plain);
    plain.actions()[0]->trigger();
    // The action without a capturer must do nothing at all, so the page is still the library the
    // rig started with.
    EXPECT_EQ(rig.search->navSection(), Nav::library());
}

} // namespace
