// The filter popover writes the window model only for a real choice: the
// model's own changes and re-choosing the entry in force write nothing,
// and folders of one name are told apart by their full path.
#include "StudioHeaderTestSupport.h"

#include "components/StringTable.h"
#include "studio/results/ColorSwatchStrip.h"
#include "studio/window/StudioFilterPopover.h"
#include "Platform/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Every field the model announces while `work` runs.
std::vector<SearchModel::Field> announcedDuring(SearchModel& search, const std::function<void()>& work)
{
    std::vector<SearchModel::Field> fields;
    const auto connection =
        QObject::connect(&search, &SearchModel::changed, [&](SearchModel::Field field) { fields.push_back(field); });
    work();
    QObject::disconnect(connection);
    return fields;
}

} // namespace

TEST(FilterPopoverWrites, ModelChangesElsewhereCauseNoWritesBack)
{
    HeaderRig rig;
    rig.search->setQuery(QStringLiteral("harbour"));
    StudioFilterPopover* popover = openPopover(rig);
    ASSERT_NE(popover, nullptr);
    SearchModel& search = *rig.search;

    // Each change made elsewhere is announced once, for its own field, with
    // the popover open and redrawing.
    struct Case {
        const char* name;
        std::function<void()> change;
        SearchModel::Field field;
    };
    const std::vector<Case> cases{
        {"date", [&] { search.setActiveDate(SearchDateFilter::past7Days); }, SearchModel::Field::activeDate},
        {"size", [&] { search.setActiveSize(SearchSizeFilter::large); }, SearchModel::Field::activeSize},
        {"source", [&] { search.setActiveSource(QStringLiteral("slack")); }, SearchModel::Field::activeSource},
    };
    for (const Case& c : cases) {
        const auto fields = announcedDuring(search, c.change);
        EXPECT_EQ(std::count(fields.begin(), fields.end(), c.field), 1) << c.name;
    }
    EXPECT_EQ(popover->datePicker()->currentText(), QStringLiteral("Past 7 Days"));
    EXPECT_EQ(popover->sourcePicker()->currentText(), QStringLiteral("Slack"));

    // Redrawing from the model writes nothing at all.
    EXPECT_TRUE(announcedDuring(search, [&] { popover->refresh(); }).empty());

    // Picking the entries already in force writes nothing either.
    const auto repicks = announcedDuring(search, [&] {
        choose(popover->datePicker(), QStringLiteral("Past 7 Days"));
        choose(popover->sizePicker(), popover->sizePicker()->currentText());
        choose(popover->sourcePicker(), QStringLiteral("Slack"));
        choose(popover->fileTypePicker(), StringTable::localized(QStringLiteral("All File Types")));
        choose(popover->locationPicker(), StringTable::localized(QStringLiteral("All Indexed Folders")));
    });
    EXPECT_TRUE(repicks.empty()) << repicks.size();
}

TEST(FilterPopoverWrites, AllIndexedFoldersPassesNoneAndSameNamesShowTheirPaths)
{
    TempFolder scratch;
    const QString first = scratch.file(QStringLiteral("work/Photos"));
    const QString second = scratch.file(QStringLiteral("home/Photos"));
    QDir().mkpath(first);
    QDir().mkpath(second);
    AppSettings settings;
    settings.roots = {first, second};
    HeaderRig rig({}, settings);
    rig.search->setQuery(QStringLiteral("boat"));
    StudioFilterPopover* popover = openPopover(rig);
    QComboBox* location = popover->locationPicker();

    QStringList shown;
    QStringList tips;
    for (int index = 0; index < location->count(); ++index) {
        if (location->itemText(index).isEmpty()) continue;
        shown << location->itemText(index);
        tips << location->itemData(index, Qt::ToolTipRole).toString();
    }
    EXPECT_EQ(shown, (QStringList{StringTable::localized(QStringLiteral("All Indexed Folders")), QStringLiteral("Photos"),
                                  QStringLiteral("Photos")}));
    EXPECT_EQ(tips, (QStringList{QString(), first, second}));

    // Choosing the second "Photos" scopes to its own path.
    const int secondIndex = location->findData(second);
    ASSERT_GE(secondIndex, 0);
    location->setCurrentIndex(secondIndex);
    Q_EMIT location->activated(secondIndex);
    EXPECT_EQ(rig.search->effectiveSearchFolder(), second);

    // "All Indexed Folders" passes none, never an empty path.
    choose(location, StringTable::localized(QStringLiteral("All Indexed Folders")));
    EXPECT_EQ(rig.search->effectiveSearchFolder(), std::nullopt);
    EXPECT_NE(rig.search->activeFolder(), std::optional<QString>(QString()));
}

TEST(FilterPopoverWrites, ClickingTheChosenSwatchClearsTheColour)
{
    HeaderRig rig;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    StudioFilterPopover* popover = openPopover(rig);
    ASSERT_NE(popover, nullptr);
    ColorSwatchStrip* strip = popover->colourStrip();
    strip->swatch(DominantColorName::magenta)->click();
    EXPECT_EQ(rig.search->activeColor(), DominantColorName::magenta);
    EXPECT_EQ(strip->selected(), DominantColorName::magenta);
    strip->swatch(DominantColorName::magenta)->click();
    EXPECT_EQ(rig.search->activeColor(), std::nullopt);
    EXPECT_EQ(strip->selected(), std::nullopt);
    EXPECT_FALSE(popover->clearColourButton()->isVisibleTo(popover));
}
