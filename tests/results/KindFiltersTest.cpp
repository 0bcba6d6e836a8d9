// The kind chips: which chip is selected and which shows a number for each
// model state (filter × code query × query text × counts × code folders),
// the tooltips' digits, the toggle rule, and the row over the window model
// the application builds, including its place in the header.
#include "studio/results/KindFilters.h"

#include "studio/results/KindFilterChip.h"
#include "studio/window/StudioHeaderView.h"
#include "studiowindow/StudioWindowRig.h"

#include <gtest/gtest.h>

#include "PointerClicks.h"

namespace {

using Kind = ResultGroupKind;
using Counts = std::map<ResultGroupKind, int>;

// "All*" for a selected chip, "Video 12" for a number, in order.
QStringList summary(const std::vector<KindChipFace>& faces)
{
    QStringList shown;
    for (const KindChipFace& face : faces)
        shown.append(face.title + (face.selected ? u"*"_qs : QString()) +
                     (face.count ? u" "_qs + QString::number(*face.count) : QString()));
    return shown;
}

} // namespace

TEST(KindFilters, SelectionAndNumbersFollowTheModel)
{
    const Counts some{{Kind::images, 3}, {Kind::documents, 0}, {Kind::video, 12345}, {Kind::code, 7}};
    struct Case {
        const char* what;
        std::optional<Kind> filter;
        bool isCode;
        QString query;
        Counts counts;
        bool showsCode;
        QStringList expected;
    };
    const Case cases[] = {
        {"typed query, no filter: numbers for counted kinds, 0 shown, no cap", std::nullopt, false, u"harbour"_qs, some,
         true, {u"All*"_qs, u"Images 3"_qs, u"Documents 0"_qs, u"Video 12345"_qs, u"Audio"_qs, u"Code"_qs}},
        {"video filter", Kind::video, false, u"harbour"_qs, some, true,
         {u"All"_qs, u"Images 3"_qs, u"Documents 0"_qs, u"Video* 12345"_qs, u"Audio"_qs, u"Code"_qs}},
        {"colour or image query without text: no numbers", Kind::images, false, QString(), some, true,
         {u"All"_qs, u"Images*"_qs, u"Documents"_qs, u"Video"_qs, u"Audio"_qs, u"Code"_qs}},
        {"code filter: only Code selected, only Code numbered", Kind::code, true, u"retry"_qs, some, true,
         {u"All"_qs, u"Images"_qs, u"Documents"_qs, u"Video"_qs, u"Audio"_qs, u"Code* 7"_qs}},
        {"code filter with nothing found reads 0", Kind::code, true, u"retry"_qs, Counts{{Kind::code, 0}}, true,
         {u"All"_qs, u"Images"_qs, u"Documents"_qs, u"Video"_qs, u"Audio"_qs, u"Code* 0"_qs}},
        {"code: prefix without a filter", std::nullopt, true, u"code: retry"_qs, some, true,
         {u"All"_qs, u"Images"_qs, u"Documents"_qs, u"Video"_qs, u"Audio"_qs, u"Code* 7"_qs}},
        {"code: prefix with a kind filter left over", Kind::audio, true, u"code: retry"_qs, some, true,
         {u"All"_qs, u"Images"_qs, u"Documents"_qs, u"Video"_qs, u"Audio"_qs, u"Code* 7"_qs}},
        {"no code folders: no Code chip", std::nullopt, false, u"harbour"_qs, some, false,
         {u"All*"_qs, u"Images 3"_qs, u"Documents 0"_qs, u"Video 12345"_qs, u"Audio"_qs}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_EQ(summary(KindFilters::faces(test.filter, test.isCode, test.query, test.counts, test.showsCode)),
                  test.expected);
    }
}

TEST(KindFilters, TooltipsNumberTheChipsAndClicksToggle)
{
    QStringList tips;
    QStringList symbols;
    for (const KindChipFace& face : KindFilters::faces(std::nullopt, false, u"x"_qs, {}, true)) {
        tips.append(face.tooltip);
        symbols.append(face.symbol);
    }
    // The window's Command-digit keys are Ctrl-digit here.
    EXPECT_EQ(tips, (QStringList{u"All (Ctrl+1)"_qs, u"Images (Ctrl+2)"_qs, u"Documents (Ctrl+3)"_qs,
                                 u"Video (Ctrl+4)"_qs, u"Audio (Ctrl+5)"_qs, u"Code (Ctrl+6)"_qs}));
    EXPECT_EQ(symbols, (QStringList{QString(), u"photo"_qs, u"doc.text"_qs, u"film"_qs, u"waveform"_qs,
                                    u"chevron.left.forwardslash.chevron.right"_qs}));
    // Without code folders the other chips keep their digits.
    const auto withoutCode = KindFilters::faces(std::nullopt, false, u"x"_qs, {}, false);
    ASSERT_EQ(withoutCode.size(), 5u);
    EXPECT_EQ(withoutCode[4].tooltip, u"Audio (Ctrl+5)"_qs);

    struct Click {
        std::optional<Kind> filter;
        std::optional<Kind> chip;
        std::optional<Kind> after;
    };
    const Click clicks[] = {
        {std::nullopt, Kind::video, Kind::video}, {Kind::video, Kind::video, std::nullopt},
        {Kind::images, Kind::video, Kind::video}, {Kind::video, std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt}, {Kind::code, Kind::code, std::nullopt},
        {Kind::audio, Kind::code, Kind::code},
    };
    for (const Click& click : clicks)
        EXPECT_EQ(KindFilters::afterClick(click.filter, click.chip), click.after);
}

TEST(KindFilters, ChipsWriteTheWindowModel)
{
    AppSettings settings;
    settings.codeRoots = {u"/src"_qs};
    StudioWindowRig rig({}, settings);
    SearchModel& search = *rig.search;
    search.setQuery(u"harbour"_qs);
    search.setCounts({{Kind::video, 4}});
    KindFilters row(search, rig.appModel->hasCode());
    row.show();

    // Video on, then off again: All is selected.
    PointerClicks::click(row.chip(Kind::video));
    EXPECT_EQ(search.filter(), Kind::video);
    row.refresh();
    EXPECT_TRUE(row.chip(Kind::video)->face().selected);
    EXPECT_TRUE(row.chip(Kind::video)->isChecked());
    PointerClicks::click(row.chip(Kind::video));
    EXPECT_EQ(search.filter(), std::nullopt);
    row.refresh();
    EXPECT_TRUE(row.chip(std::nullopt)->face().selected);
    // All over All changes nothing and the chip still shows selected.
    PointerClicks::click(row.chip(std::nullopt));
    EXPECT_EQ(search.filter(), std::nullopt);
    EXPECT_TRUE(row.chip(std::nullopt)->isChecked());
    // A kind without hits has no number but still takes the click.
    EXPECT_EQ(row.chip(Kind::audio)->face().count, std::nullopt);
    PointerClicks::click(row.chip(Kind::audio));
    EXPECT_EQ(search.filter(), Kind::audio);

    // "code:" in the query: Code shows selected before and after the filter.
    search.setFilter(std::nullopt);
    search.setQuery(u"code: retry"_qs);
    row.refresh();
    EXPECT_TRUE(row.chip(Kind::code)->face().selected);
    PointerClicks::click(row.chip(Kind::code));
    EXPECT_EQ(search.filter(), Kind::code);
    PointerClicks::click(row.chip(Kind::code));
    EXPECT_EQ(search.filter(), std::nullopt);
    row.refresh();
    EXPECT_TRUE(row.chip(Kind::code)->face().selected);

    // No code folders: no Code chip.
    row.setShowsCode(false);
    EXPECT_EQ(row.chip(Kind::code), nullptr);
    EXPECT_EQ(row.shownChips().size(), 5u);
}

TEST(KindFilters, TheHeaderShowsTheRowOnlyDuringASearch)
{
    StudioWindowRig rig;
    StudioHeaderView header(*rig.context);
    header.resize(900, 120);
    header.show();
    EXPECT_TRUE(header.kindFilterRow()->isHidden());
    rig.search->setQuery(u"harbour"_qs);
    EXPECT_FALSE(header.kindFilterRow()->isHidden());
    // The application model has no code folders.
    EXPECT_EQ(header.kindFilterRow()->chip(Kind::code), nullptr);
    // Counts published after the query reach the chips.
    rig.search->setCounts({{Kind::documents, 1}});
    KindFilterChip* documents = header.kindFilterRow()->chip(Kind::documents);
    EXPECT_EQ(documents->face().count, std::optional<int>(1));
    // The chip grows to show its number: laid out, nothing is cut off.
    StudioWindowRig::spinUntil([&] {
        return documents->width() >= documents->sizeHint().width()
               && header.kindFilterRow()->width() >= header.kindFilterRow()->sizeHint().width();
    });
    EXPECT_GE(documents->width(), documents->sizeHint().width());
    EXPECT_GE(header.kindFilterRow()->width(), header.kindFilterRow()->sizeHint().width());
    rig.search->setQuery(QString());
    EXPECT_TRUE(header.kindFilterRow()->isHidden());
}
