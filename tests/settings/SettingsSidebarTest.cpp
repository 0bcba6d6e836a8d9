// The settings sidebar: when it searches, the tab groups, moving through
// results and tabs with the arrow keys, Return and clicks on results, the
// no-match line, and what rows read out.
#include "settings/SettingsListRow.h"
#include "settings/SettingsSidebarList.h"

#include <QLineEdit>
#include "results/PointerClicks.h"
#include "sidebar/SidebarInput.h"

#include <gtest/gtest.h>

namespace {

// The tests drive a sidebar list through its methods, through keys sent to its search field and
// through clicks on its rows, then read back the rows and the signals it sent. This rig plays the
// page around the list: it records tab requests and reveals, and answers a tab request by writing
// the selection back. With a blank query the rows are the tabs in the order of SettingsTabs::all,
// and with a real query they are the matches. Several tests rely on that shared order to use one
// index for both lists.
struct Sidebar {
    Sidebar()
    {
        list.setEntries(SettingsCatalog::all());
        list.resize(SettingsSidebarList::columnWidth, 900);
        QObject::connect(&list, &SettingsSidebarList::selectRequested, [this](SettingsTab tab) {
            selects.push_back(tab);
            // The list asks for a tab and its owner confirms it. The next arrow starts from the
            // confirmed tab, so two Downs from shortcuts give folders and then code.
            list.setSelected(tab);
        });
        QObject::connect(&list, &SettingsSidebarList::revealRequested,
                         [this](const SettingsEntry& entry) { reveals << entry.id; });
    }
    SettingsSidebarList list;
    std::vector<SettingsTab> selects;
    QStringList reveals;
};

} // namespace

TEST(SettingsSidebarTest, OnlyAQueryWithMoreThanBlanksSearches)
{
    struct Case {
        const char* query;
        bool searching;
    };
    // Spaces and tabs count as blank but a line break does not, so a lone "\n" already searches.
    // Blanks around other text do not matter, as " ocr " shows.
    const std::vector<Case> cases{
        {"", false}, {"   ", false}, {"\t ", false}, {" ocr ", true}, {"\n", true}, {" \n ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(SettingsSidebarList::isSearching(QString::fromUtf8(c.query)), c.searching);
    }
    // Blanks keep the tabs on screen but offer the clear button.
    Sidebar s;
    s.list.setQuery(QStringLiteral("   "));
    EXPECT_EQ(s.list.rows().size(), int(SettingsTabs::all.size()));
    // The clear button follows whether the query is empty, not whether it searches. isHidden is
    // asked because the list is never shown in this test, and isVisible would be false either way.
    EXPECT_FALSE(s.list.clearButton()->isHidden());
    s.list.setQuery(QString());
    EXPECT_TRUE(s.list.clearButton()->isHidden());
}

TEST(SettingsSidebarTest, TabsStandInThreeGroupsWithTheirBadges)
{
    Sidebar s;
    s.list.setBadge([](SettingsTab tab) -> std::optional<SettingsListBadge> {
        if (tab == SettingsTab::folders) return SettingsListBadge::attention;
        if (tab == SettingsTab::privacy) return SettingsListBadge::shieldOn;
        return std::nullopt;
    });
    s.list.setSelected(SettingsTab::code);
    const QList<SettingsListRow*> rows = s.list.rows();
    // Stops the test on a wrong count, since the loop uses the row index to look up
    // SettingsTabs::all as well. The rows hold tabs alone, with no entry for the gaps between
    // groups.
    ASSERT_EQ(rows.size(), 10);
    for (int i = 0; i < rows.size(); ++i) {
        const SettingsTab tab = SettingsTabs::all[size_t(i)];
        SCOPED_TRACE(SettingsTabs::rawValue(tab).toStdString());
        EXPECT_EQ(rows[i]->title(), SettingsTabs::title(tab));
        EXPECT_EQ(rows[i]->symbol(), SettingsTabs::symbol(tab));
        EXPECT_EQ(rows[i]->isSelected(), tab == SettingsTab::code);
        EXPECT_GE(rows[i]->sizeHint().height(), SettingsListRow::minHeight);
        EXPECT_EQ(rows[i]->accessibleName(), SettingsTabs::title(tab));
        // A badge is read out in words as the value of the row, while its name stays the plain
        // title. A tab without a badge has an empty value.
        const QString value = tab == SettingsTab::privacy   ? QStringLiteral("Privacy Shield on")
                              : tab == SettingsTab::folders ? QStringLiteral("Needs attention")
                                                            : QString();
        EXPECT_EQ(rows[i]->accessibleValue(), value);
    }
    // These tabs stand at the borders between groups. In the order of SettingsTabs::all, shortcuts
    // (3) closes group 0, folders (4) and capture (6) bound group 1, and privacy (7) opens group
    // 2.
    EXPECT_EQ(SettingsSidebarList::group(SettingsTab::shortcuts), 0);
    EXPECT_EQ(SettingsSidebarList::group(SettingsTab::folders), 1);
    EXPECT_EQ(SettingsSidebarList::group(SettingsTab::capture), 1);
    EXPECT_EQ(SettingsSidebarList::group(SettingsTab::privacy), 2);
}

TEST(SettingsSidebarTest, ArrowsMoveThroughTheTabsAcrossGroupsAndStopAtTheEnds)
{
    struct Case {
        SettingsTab from;
        int step;
        SettingsTab to;
    };
    // The first two steps would leave the list and stay where they are. The next two cross a
    // border between groups, which the arrows ignore, and the last one stays inside a group.
    const std::vector<Case> cases{
        {SettingsTab::general, -1, SettingsTab::general},
        {SettingsTab::storage, +1, SettingsTab::storage},
        {SettingsTab::shortcuts, +1, SettingsTab::folders},
        {SettingsTab::privacy, -1, SettingsTab::capture},
        {SettingsTab::results, +1, SettingsTab::menuBar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SettingsTabs::rawValue(c.from).toStdString());
        Sidebar s;
        s.list.setSelected(c.from);
        // A step against an end still counts as handled and still sends one request, for the tab
        // already selected: general with -1 asks for general again. The count of one also shows
        // that setSelected itself sends no request.
        EXPECT_TRUE(s.list.move(c.step));
        ASSERT_EQ(s.selects.size(), 1u);
        EXPECT_EQ(s.selects[0], c.to);
    }
    // The keys themselves, in the search field.
    Sidebar s;
    s.list.setSelected(SettingsTab::shortcuts);
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Down);
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Down);
    EXPECT_EQ(s.selects, (std::vector<SettingsTab>{SettingsTab::folders, SettingsTab::code}));
}

TEST(SettingsSidebarTest, ArrowsMoveTheHighlightedResultAndReturnRevealsIt)
{
    Sidebar s;
    s.list.setQuery(QStringLiteral("show"));
    const std::vector<SettingsEntry> found = s.list.matches();
    // Three matches are needed because two Down keys must reach index 2 further on.
    ASSERT_GE(found.size(), 3u);
    EXPECT_EQ(s.list.resultIndex(), 0);
    const QList<SettingsListRow*> rows = s.list.rows();
    ASSERT_EQ(rows.size(), int(found.size()));
    // A result reads "<title>, in <tab>" and is at least 38 high.
    EXPECT_EQ(rows[0]->accessibleName(),
              found[0].title + QStringLiteral(", in ") + SettingsTabs::title(found[0].tab));
    EXPECT_GE(rows[0]->sizeHint().height(), SettingsListRow::minHeightWithDetail);
    EXPECT_TRUE(rows[0]->isSelected());

    // Up on the first result stays there and is consumed.
    EXPECT_TRUE(s.list.move(-1));
    EXPECT_EQ(s.list.resultIndex(), 0);
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Down);
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Down);
    EXPECT_EQ(s.list.resultIndex(), 2);
    // Down on the last one likewise.
    for (size_t i = 0; i < found.size() + 2; ++i) EXPECT_TRUE(s.list.move(+1));
    EXPECT_EQ(s.list.resultIndex(), int(found.size()) - 1);
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Return);
    EXPECT_EQ(s.reveals, QStringList{found.back().id});
    // Moving through results and revealing one sends no tab request. Changing the tab is left to
    // whoever handles the reveal.
    EXPECT_TRUE(s.selects.empty());

    // One more character brings the highlight back to the first result.
    SidebarInput::keyClicks(s.list.searchField(), QStringLiteral(" "));
    EXPECT_EQ(s.list.resultIndex(), 0);
}

TEST(SettingsSidebarTest, ClickingAResultHighlightsThenRevealsItAndKeepsTheQuery)
{
    Sidebar s;
    s.list.setQuery(QStringLiteral("icon"));
    QList<SettingsListRow*> rows = s.list.rows();
    ASSERT_GE(rows.size(), 2);
    const std::vector<SettingsEntry> found = s.list.matches();
    QString highlightedWhenRevealed;
    QObject::connect(&s.list, &SettingsSidebarList::revealRequested, [&](const SettingsEntry&) {
        // Reads the index while the signal is being sent, which pins the order: the highlight
        // moves first. Were the reveal sent first, the index would still be 0 and this would
        // record the first match.
        highlightedWhenRevealed = found[size_t(s.list.resultIndex())].id;
    });
    SidebarInput::mouseClick(rows[1]);
    EXPECT_EQ(s.reveals, QStringList{found[1].id});
    EXPECT_EQ(highlightedWhenRevealed, found[1].id);
    EXPECT_EQ(s.list.query(), QStringLiteral("icon"));
    // These row pointers were taken before the click, so using them here relies on the click
    // keeping the row widgets.
    EXPECT_TRUE(rows[1]->isSelected());
    EXPECT_FALSE(rows[0]->isSelected());
}

TEST(SettingsSidebarTest, WithoutMatchesKeysPassOnAndTheLineRepeatsTheQuery)
{
    Sidebar s;
    s.list.setQuery(QStringLiteral("  zqxjv"));
    EXPECT_TRUE(s.list.rows().isEmpty());
    // The line quotes the query as typed, including its two leading blanks.
    EXPECT_EQ(s.list.noMatchText(), QStringLiteral("No settings match “  zqxjv”"));
    // With no results, move returns false so that the key can pass on. That differs from a step
    // against the end of a list, which returns true.
    EXPECT_FALSE(s.list.move(+1));
    EXPECT_FALSE(s.list.move(-1));
    s.list.openSelection();
    SidebarInput::keyClick(s.list.searchField(), Qt::Key_Return);
    EXPECT_TRUE(s.reveals.isEmpty());
    EXPECT_TRUE(s.selects.empty());
}

TEST(SettingsSidebarTest, AnIndexLeftOutsideShrunkenEntriesRevealsNothingUntilTheNextArrow)
{
    Sidebar s;
    s.list.setQuery(QStringLiteral("show"));
    const int count = int(s.list.matches().size());
    // As many steps as there are matches, so the index ends on the last one, count - 1.
    for (int i = 0; i < count; ++i) s.list.move(+1);
    // Fewer entries under the same query: the position is not corrected.
    std::vector<SettingsEntry> fewer{s.list.matches().front()};
    s.list.setEntries(fewer);
    // With 3 matches the index is still 2 while one result is left, so there is nothing at that
    // position to open. The next arrow brings it back into range, to 0.
    s.list.openSelection();
    EXPECT_TRUE(s.reveals.isEmpty());
    EXPECT_TRUE(s.list.move(+1));
    EXPECT_EQ(s.list.resultIndex(), 0);
    s.list.openSelection();
    EXPECT_EQ(s.reveals, QStringList{fewer.front().id});
}

// A click on a tab keeps the rows as they are: the row under the resting
// pointer stays lit and no other row lights up, and the badges change in
// place.
TEST(SettingsSidebarTest, ATabClickLightsOnlyTheRowUnderThePointer)
{
    Sidebar s;
    s.list.show();
    QList<SettingsListRow*> rows = s.list.rows();
    ASSERT_EQ(rows.size(), 10);
    SettingsListRow* clicked = rows[5];
    const QPointF inside = QRectF(clicked->rect()).center();
    // The enter event is built by hand and sent straight to the row, so hovering does not depend
    // on where the real pointer is. The event wants the same point in row, window and screen
    // coordinates.
    QEnterEvent enter(inside, clicked->mapTo(s.list.window(), inside), clicked->mapToGlobal(inside));
    QCoreApplication::sendEvent(clicked, &enter);
    clicked->click();
    // Lets posted events run, so that work put off to the event loop has happened before the rows
    // are read again.
    QCoreApplication::processEvents();
    ASSERT_EQ(s.selects.size(), 1u);
    rows = s.list.rows();
    ASSERT_EQ(rows.size(), 10);
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->isSelected(), i == 5);
        EXPECT_EQ(rows[i]->isHovered(), i == 5);
    }
    s.list.setBadge([](SettingsTab tab) -> std::optional<SettingsListBadge> {
        return tab == SettingsTab::privacy ? std::optional(SettingsListBadge::shieldOn) : std::nullopt;
    });
    // Compares pointers: the same widget must still be in place after the badges change, or its
    // hover state would be lost with it.
    EXPECT_EQ(s.list.rows()[5], clicked);
    EXPECT_TRUE(clicked->isHovered());
    // Finds the row by the position of privacy in SettingsTabs::all, which works because the rows
    // follow that order.
    EXPECT_EQ(s.list.rows()[int(std::find(SettingsTabs::all.begin(), SettingsTabs::all.end(), SettingsTab::privacy)
                                - SettingsTabs::all.begin())]->badge(),
              SettingsListBadge::shieldOn);
}
