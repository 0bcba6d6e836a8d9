/*
 * Checks the rules behind the sidebar's tag rows, mostly with tables of inputs and expected
 * results: which tags are left over beside the sidebar's own, when a row is selected, what a
 * drop's toast says and what is refreshed afterwards. Each test calls the SidebarTagsRules
 * functions directly with plain values, so no window, event loop or tag on disk is involved.
 */
#include "studio/sidebar/SidebarTagsRules.h"
#include "searchstate/StudioNavSection.h"
#include "prefs/PrivacyMasker.h"

#include <gtest/gtest.h>

namespace {
// Only name and colour vary in these cases; the two flags stay false throughout.
FinderTagItem tag(const char* name, int colour = 0) { return FinderTagItem{QString::fromUtf8(name), colour, false, false}; }

// Keeps the order of the list, so comparing names also checks the order in which tags are
// returned.
QStringList tagNames(const QList<FinderTagItem>& tags)
{
    QStringList list;
    for (const FinderTagItem& item : tags) list << item.name;
    return list;
}
} // namespace

TEST(SidebarTagsRules, OtherTagsLeaveOutSidebarTagsByTagEquality)
{
    // The result keeps the order of the full list: Blue, Green and Red drop out of the five and
    // leave Home, Work. Names match as a whole, ignoring case and outer blanks, so " work " equals
    // "Work" while "Workshop" stays.
    const struct {
        const char* name;
        QList<FinderTagItem> sidebar;
        QList<FinderTagItem> all;
        QStringList others;
    } cases[] = {
        {"no known tags", {}, {}, {}},
        {"every tag in the sidebar", {tag("Red", 6), tag("Blue", 4)}, {tag("Blue", 4), tag("Red", 6)}, {}},
        {"three and two",
         {tag("Red", 6), tag("Green", 2), tag("Blue", 4)},
         {tag("Blue", 4), tag("Green", 2), tag("Home"), tag("Red", 6), tag("Work")},
         {QStringLiteral("Home"), QStringLiteral("Work")}},
        {"grey is the sidebar's Gray", {tag("Gray", 1)}, {tag("grey", 1), tag("Trip")}, {QStringLiteral("Trip")}},
        {"case and blanks ignored", {tag("Work")}, {tag(" work "), tag("Workshop")}, {QStringLiteral("Workshop")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tagNames(SidebarTagsRules::otherTags(c.sidebar, c.all)), c.others) << c.name;
}

TEST(SidebarTagsRules, RowIsSelectedOnItsTagPageIgnoringCase)
{
    EXPECT_TRUE(SidebarTagsRules::isSelected(QStringLiteral("Red"), StudioNavSection::tag(QStringLiteral("red"))));
    EXPECT_TRUE(SidebarTagsRules::isSelected(QStringLiteral("Red"), StudioNavSection::tag(QStringLiteral("Red"))));
    EXPECT_FALSE(SidebarTagsRules::isSelected(QStringLiteral("Red"), StudioNavSection::tag(QStringLiteral("Reds"))));
    EXPECT_FALSE(SidebarTagsRules::isSelected(QStringLiteral("Red"), StudioNavSection::library()));
    // The kind of page counts as well as the text: a folder page called "Red" does not select the
    // tag Red.
    EXPECT_FALSE(SidebarTagsRules::isSelected(QStringLiteral("Red"), StudioNavSection::folder(QStringLiteral("Red"))));
}

TEST(SidebarTagsRules, ToastCountsTheFilesReallyTagged)
{
    // A result holds the tag, the files dropped, the files written and a name for the single-file
    // wording. With 3 dropped and 1 written, 3 - 1 = 2 are reported as failed and the style is a
    // warning; all written gives success, none gives an error.
    const struct {
        SidebarTagDropResult result;
        SidebarTagToast toast;
    } cases[] = {
        {{QStringLiteral("Blue"), 1, 1, QStringLiteral("report.pdf")},
         {QStringLiteral("Tagged report.pdf with Blue"), QStringLiteral("tag.fill"), ToastStyle::success}},
        {{QStringLiteral("Blue"), 3, 3, {}},
         {QStringLiteral("Tagged 3 files with Blue"), QStringLiteral("tag.fill"), ToastStyle::success}},
        // One of three written: named, with the two that failed.
        {{QStringLiteral("Blue"), 3, 1, QStringLiteral("a.txt")},
         {QStringLiteral("Tagged a.txt with Blue · 2 couldn’t be tagged"), QStringLiteral("tag.fill"),
          ToastStyle::warning}},
        {{QStringLiteral("Blue"), 4, 2, {}},
         {QStringLiteral("Tagged 2 files with Blue · 2 couldn’t be tagged"), QStringLiteral("tag.fill"),
          ToastStyle::warning}},
        // Nothing written is never reported as success.
        {{QStringLiteral("Blue"), 1, 0, QStringLiteral("report.pdf")},
         {QStringLiteral("Couldn’t tag report.pdf with Blue"), QStringLiteral("exclamationmark.triangle.fill"),
          ToastStyle::error}},
        {{QStringLiteral("Blue"), 2, 0, {}},
         {QStringLiteral("Couldn’t tag 2 files with Blue"), QStringLiteral("exclamationmark.triangle.fill"),
          ToastStyle::error}},
    };
    // The last argument tells whether the shield is on; false leaves file names as they are.
    for (const auto& c : cases)
        EXPECT_EQ(SidebarTagsRules::toast(c.result, c.result.tag, false), c.toast) << c.toast.message.toStdString();

    // Under the shield the file name goes through the masker.
    const QString name = QStringLiteral("ada.lovelace@example.com.txt");
    // If the masker left this name unchanged, the masked and the plain message would be equal and
    // the checks below would prove nothing.
    ASSERT_NE(PrivacyMasker::mask(name), name);
    const SidebarTagDropResult one{QStringLiteral("Blue"), 1, 1, name};
    EXPECT_EQ(SidebarTagsRules::toast(one, QStringLiteral("Blue"), true).message,
              QStringLiteral("Tagged ") + PrivacyMasker::mask(name) + QStringLiteral(" with Blue"));
    EXPECT_EQ(SidebarTagsRules::toast(one, QStringLiteral("Blue"), false).message,
              QStringLiteral("Tagged ") + name + QStringLiteral(" with Blue"));
}

TEST(SidebarTagsRules, RefreshAfterTagging)
{
    using R = SidebarTagRefresh;
    // On a tag page the feed is reloaded with or without a query. On the other pages the query
    // decides: the library gives rerunSearch with one and reloadFeed without.
    const struct {
        StudioNavSection section;
        bool query;
        R refresh;
    } cases[] = {
        {StudioNavSection::tag(QStringLiteral("Red")), true, R::reloadFeed},
        {StudioNavSection::tag(QStringLiteral("Red")), false, R::reloadFeed},
        {StudioNavSection::library(), true, R::rerunSearch},
        {StudioNavSection::library(), false, R::reloadFeed},
        {StudioNavSection::folder(QStringLiteral("/srv")), true, R::rerunSearch},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SidebarTagsRules::refreshAfterTagging(c.section, c.query), c.refresh) << c.section.pageID().toStdString();
}
