// The home's small pieces: the greeting by hour, the status line in two
// locales, the showcase modes' names, the switch's offers under the shield,
// the section header's subtitle and the origin card's texts.
#include "studio/canvas/HomeOriginFolderCard.h"
#include "studio/canvas/HomeSectionHeader.h"
#include "studio/canvas/HomeShowcaseSwitcher.h"
#include "studio/canvas/HomeTexts.h"
#include "components/TactileButton.h"
#include "searchstate/HomeShowcase.h"

#include "Platform/Calendar.h"

#include "HomeTestSupport.h"
#include <gtest/gtest.h>

// Each case turns a Berlin wall-clock time into an instant and asks for the greeting of that
// instant, so the cases cover both the conversion and the hour boundaries.
TEST(HomeGreeting, ChangesAtFiveTwelveAndSeventeen)
{
    const Calendar berlin(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    struct Case {
        int hour, minute;
        const char* greeting;
    };
    // The cases sit on both sides of each boundary: 4:59 is still evening and 5:00 is morning.
    // Evening wraps past midnight, so it covers hours from 17 up as well as hours below 5, which
    // is why 0:00 is listed.
    for (const Case& c : {Case{4, 59, "Good evening"}, Case{5, 0, "Good morning"}, Case{11, 59, "Good morning"},
                          Case{12, 0, "Good afternoon"}, Case{16, 59, "Good afternoon"}, Case{17, 0, "Good evening"},
                          Case{23, 59, "Good evening"}, Case{0, 0, "Good evening"}}) {
        const std::optional<double> when = berlin.date(2026, 7, 1, c.hour, c.minute);
        // The date is optional, and the next line dereferences it, so a failed conversion has to
        // end the test here.
        ASSERT_TRUE(when);
        EXPECT_EQ(HomeGreeting::title(*when, berlin), QString::fromUtf8(c.greeting)) << c.hour << ":" << c.minute;
    }
    // The hour is the calendar's, not the machine's: 09:00 in Berlin is
    // 03:00 in New York.
    const Calendar newYork(QStringLiteral("America/New_York"), QStringLiteral("en_US"));
    EXPECT_EQ(HomeGreeting::title(*berlin.date(2026, 7, 1, 9, 0), newYork), QStringLiteral("Good evening"));
}

TEST(HomeStatusLine, CountsFilesFoldersAndWhatIsStillIndexing)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        qint64 files, searchable, folders;
        QLocale locale;
        const char* text;
        // These come last and default to zero so that the cases without failed or skipped files
        // can leave them out of their positional initializers.
        qint64 failed = 0, skipped = 0;
    };
    // What is still indexing is files minus searchable, failed and skipped: 12 - 8 - 3 leaves 1,
    // while 12 - 10 - 2 leaves 0 and the part is dropped. Failed files get a part of their own,
    // skipped ones do not. The locale changes only the digit grouping, the words stay English, and
    // the folder count is not grouped at all: 1234 stays 1234.
    for (const Case& c : {
             Case{1, 1, 1, english, "1 file in 1 folder"},
             Case{0, 0, 2, english, "0 files in 2 folders"},
             Case{1234, 1178, 3, english, "1,234 files in 3 folders · 56 still indexing"},
             Case{1234, 1178, 3, german, "1.234 files in 3 folders · 56 still indexing"},
             Case{12345, 0, 1234, english, "12,345 files in 1234 folders · 12,345 still indexing"},
             // Counts settling in: more searchable than known never shows a negative.
             Case{10, 12, 2, english, "10 files in 2 folders"},
             // Files indexing is done with are never still indexing.
             Case{12, 9, 2, english, "12 files in 2 folders · 3 couldn't be read", 3},
             Case{12, 8, 2, english, "12 files in 2 folders · 1 still indexing · 3 couldn't be read", 3},
             Case{12, 10, 2, english, "12 files in 2 folders", 0, 2},
         })
        EXPECT_EQ(HomeStatusLine::text(c.files, c.searchable, c.folders, c.locale, c.failed, c.skipped),
                  QString::fromUtf8(c.text));
}

TEST(HomeShowcaseModes, RawValuesTitlesAndOrder)
{
    using M = HomeShowcaseMode;
    EXPECT_EQ(std::vector<M>(HomeShowcaseModes::all.begin(), HomeShowcaseModes::all.end()),
              (std::vector<M>{M::recentlyAdded, M::pinned, M::related}));
    EXPECT_EQ(HomeShowcaseModes::rawValue(M::recentlyAdded), QStringLiteral("Recently Added"));
    EXPECT_EQ(HomeShowcaseModes::titleKey(M::recentlyAdded), QStringLiteral("Recent"));
    EXPECT_EQ(HomeShowcaseModes::titleKey(M::related), QStringLiteral("Related"));
    for (M mode : HomeShowcaseModes::all) EXPECT_EQ(HomeShowcaseModes::fromRawValue(HomeShowcaseModes::rawValue(mode)), mode);
    // The raw value and the title differ for this mode, so a title must not be read back as a raw
    // value. The next check shows that matching is also case-sensitive.
    EXPECT_FALSE(HomeShowcaseModes::fromRawValue(QStringLiteral("Recent")));
    EXPECT_FALSE(HomeShowcaseModes::fromRawValue(QStringLiteral("pinned")));
    // The limit is two rows of as many columns as fit. The numbers agree with columns at least 140
    // wide and 12 apart: 292 = 140 + 12 + 140 holds two columns, so four cards.
    EXPECT_EQ(HomeShowcaseLayout::collapsedLimit(140), 2);
    EXPECT_EQ(HomeShowcaseLayout::collapsedLimit(292), 4);
    // Too narrow for even one column, yet the count never drops below one column, so two cards
    // remain.
    EXPECT_EQ(HomeShowcaseLayout::collapsedLimit(20), 2);
    EXPECT_EQ(HomeShowcaseLayout::collapsedLimit(HomeShowcaseLayout::initialWidth), 10);
}

TEST(HomeShowcaseSwitcher, OffersEveryModeOnlyWithoutTheShieldAndReportsEachPress)
{
    HomeShowcaseSwitcher switcher;
    std::vector<HomeShowcaseMode> pressed;
    switcher.onSelect = [&](HomeShowcaseMode mode) { pressed.push_back(mode); };
    // The second argument is the shield. While it is off, all three modes are on offer.
    switcher.setState(HomeShowcaseMode::pinned, false);
    switcher.show();
    // The lookup can give null, and the lines below dereference it.
    ASSERT_NE(switcher.button(HomeShowcaseMode::related), nullptr);
    // Without a focus policy, a click on the switch leaves the keyboard focus where it was.
    EXPECT_EQ(switcher.button(HomeShowcaseMode::related)->focusPolicy(), Qt::NoFocus);
    HomeTest::click(switcher.button(HomeShowcaseMode::related));
    // The selected mode reports too.
    HomeTest::click(switcher.button(HomeShowcaseMode::pinned));
    EXPECT_EQ(pressed, (std::vector<HomeShowcaseMode>{HomeShowcaseMode::related, HomeShowcaseMode::pinned}));

    // One offer is no choice: the shield hides the whole switch.
    EXPECT_EQ(HomeShowcaseSwitcher::offeredModes(true), std::vector<HomeShowcaseMode>{HomeShowcaseMode::recentlyAdded});
    switcher.setState(HomeShowcaseMode::recentlyAdded, true);
    EXPECT_FALSE(switcher.isVisible());
    // Under the shield even the one offered mode has no button, so callers must expect null for it
    // too.
    EXPECT_EQ(switcher.button(HomeShowcaseMode::recentlyAdded), nullptr);
    switcher.setState(HomeShowcaseMode::recentlyAdded, false);
    // The switch comes back through setState alone, with no second show().
    EXPECT_TRUE(switcher.isVisible());
}

TEST(HomeSectionHeader, ShowsTheSubtitleOnlyWhenItHasText)
{
    HomeSectionHeader header(QStringLiteral("Origins"));
    EXPECT_EQ(header.title(), QStringLiteral("Origins"));
    // A null and an empty QString compare equal, so this accepts either as "no subtitle".
    EXPECT_EQ(header.shownSubtitle(), QString());
    header.setSubtitle(QStringLiteral("4"));
    EXPECT_EQ(header.shownSubtitle(), QStringLiteral("4"));
    // An empty text takes back a subtitle set earlier, so the header can be reused when its count
    // goes away.
    header.setSubtitle(QString());
    EXPECT_EQ(header.shownSubtitle(), QString());
}

TEST(HomeOriginFolderCard, TooltipCountAndAccessibilityTexts)
{
    DiscoveredSource source;
    source.id = QStringLiteral("example.com");
    source.title = QStringLiteral("Example");
    source.subtitle = QStringLiteral("example.com");
    // No singular: one file still ends in " files".
    EXPECT_EQ(HomeOriginFolderCard::countText(1), QStringLiteral("1 file"));
    EXPECT_EQ(HomeOriginFolderCard::countText(1234), QStringLiteral("1,234 files"));
    // The last argument is a size in bytes. Zero leaves the size out of the brackets rather than
    // showing "0".
    EXPECT_EQ(HomeOriginFolderCard::tooltip(source, 3, 0), QStringLiteral("Example — example.com (3 files)"));
    // Sizes use decimal units: 1,500,000 bytes is 1.5 MB.
    EXPECT_EQ(HomeOriginFolderCard::tooltip(source, 3, 1'500'000),
              QStringLiteral("Example — example.com (3 files, 1.5 MB)"));
    // The spoken label carries the title and count but not the subtitle.
    EXPECT_EQ(HomeOriginFolderCard::accessibilityLabel(source, 3), QStringLiteral("Example folder, 3 files"));

    int pressed = 0;
    DiscoveredSourceCluster cluster{source, {}};
    HomeOriginFolderCard card(cluster, 3, 0, {}, [&] { ++pressed; });
    // No layout manages the card here, so the test gives it the height it asks for at this width.
    card.resize(150, card.heightForWidth(150));
    card.show();
    // The card is built with the same count and zero size as the static call above, and must show
    // the same text.
    EXPECT_EQ(card.toolTip(), QStringLiteral("Example — example.com (3 files)"));
    // The card has to be reachable with Tab, or the Space key below would be of no use to keyboard
    // users.
    EXPECT_NE(card.focusPolicy() & Qt::TabFocus, 0);
    HomeTest::click(&card);
    HomeTest::key(&card, Qt::Key_Space);
    // One press from the mouse and one from Space: both go through the same callback, and neither
    // fires it twice.
    EXPECT_EQ(pressed, 2);
}
