// The filter popover: its closing rules, Reset and Save, the footer's
// status text, the File Type ladder, the colour row, Location and Source.
#include "StudioHeaderTestSupport.h"

#include "components/ApplicationAppearance.h"
#include "components/DesignTokens.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/TextContrast.h"
#include "components/TactileButton.h"
#include "studio/results/ColorSwatchStrip.h"
#include "studio/window/StudioFilterPopover.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "Platform/TempFolder.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <functional>

namespace {

bool popoverOpen(HeaderRig& rig)
{
    return rig.state->showingFilterPopover() && rig.header->filterPopover() &&
           rig.header->filterPopover()->isVisible();
}

// The picker's entries as the user sees them; rules as "—".
QStringList entries(const QComboBox* box)
{
    QStringList shown;
    for (int index = 0; index < box->count(); ++index)
        shown << (box->itemText(index).isEmpty() ? QStringLiteral("—") : box->itemText(index));
    return shown;
}

bool lit(const QLabel* label)
{
    return label->property("active").toBool();
}

} // namespace

TEST(StudioHeaderPopover, ClosingRulesAcrossSections)
{
    HeaderRig rig;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::screenshots));
    StudioFilterPopover* popover = openPopover(rig);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->width(), StudioFilterPopover::panelWidth);
    // It opens below the filter button, centred on it.
    const QWidget* button = rig.header->filterButton();
    const QRect anchor(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_GT(popover->geometry().top(), anchor.bottom());
    EXPECT_LE(std::abs(popover->geometry().center().x() - anchor.center().x()), 2);
    EXPECT_TRUE(popoverOpen(rig));
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    EXPECT_TRUE(popoverOpen(rig)) << "screenshots to pictures keeps it";
    rig.search->browse(StudioNavSection::library(ResultGroupKind::screenshots));
    EXPECT_TRUE(popoverOpen(rig)) << "and back";
    rig.search->browse(StudioNavSection::library(ResultGroupKind::documents));
    EXPECT_FALSE(popoverOpen(rig)) << "screenshots to documents closes it";

    rig.search->browse(StudioNavSection::library(ResultGroupKind::screenshots));
    openPopover(rig);
    rig.search->browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days));
    EXPECT_FALSE(popoverOpen(rig)) << "to the timeline";

    // Clearing query and filters so that the launchpad comes up closes it.
    rig.makeLaunchpadPossible();
    rig.search->browse(StudioNavSection::library());
    rig.search->setQuery(QStringLiteral("boat"));
    openPopover(rig);
    EXPECT_TRUE(popoverOpen(rig));
    rig.search->setQuery(QString());
    ASSERT_TRUE(StudioDrawerRules::isHomeLaunchpad(*rig.context));
    EXPECT_FALSE(popoverOpen(rig)) << "home launchpad";

    // The panel's own closing (a click outside) clears the flag.
    rig.search->setQuery(QStringLiteral("boat"));
    openPopover(rig)->close();
    EXPECT_FALSE(rig.state->showingFilterPopover());
}

// Escape closes the popover wherever the keyboard is inside it: on the
// panel, on each picker, on the colour row and on the buttons.
TEST(StudioHeaderPopover, EscapeClosesItFromEveryControl)
{
    HeaderRig rig;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::screenshots));
    rig.search->setQuery(QStringLiteral("boat"));
    const std::vector<std::pair<const char*, std::function<QWidget*(StudioFilterPopover*)>>> places = {
        {"panel", [](StudioFilterPopover* p) -> QWidget* { return p; }},
        {"location", [](StudioFilterPopover* p) -> QWidget* { return p->locationPicker(); }},
        {"file type", [](StudioFilterPopover* p) -> QWidget* { return p->fileTypePicker(); }},
        {"date", [](StudioFilterPopover* p) -> QWidget* { return p->datePicker(); }},
        {"size", [](StudioFilterPopover* p) -> QWidget* { return p->sizePicker(); }},
        {"source", [](StudioFilterPopover* p) -> QWidget* { return p->sourcePicker(); }},
        {"colours", [](StudioFilterPopover* p) -> QWidget* { return p->colourStrip(); }},
        {"save", [](StudioFilterPopover* p) -> QWidget* { return p->saveButton(); }},
    };
    for (const auto& [name, control] : places) {
        SCOPED_TRACE(name);
        StudioFilterPopover* popover = openPopover(rig);
        ASSERT_NE(popover, nullptr);
        ASSERT_TRUE(popoverOpen(rig));
        QWidget* target = control(popover);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget() && popover->isAncestorOf(QApplication::focusWidget())
                               ? QApplication::focusWidget()
                               : target;
        QTest::keyClick(focused, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_FALSE(popoverOpen(rig));
        EXPECT_FALSE(rig.state->showingFilterPopover());
        rig.state->setShowingFilterPopover(false);
    }
}

TEST(StudioHeaderPopover, ResetSaveAndFooterFollowTheModel)
{
    HeaderRig rig;
    StudioFilterPopover* popover = openPopover(rig);
    ASSERT_NE(popover, nullptr);
    EXPECT_FALSE(popover->resetButton()->isVisibleTo(popover));
    EXPECT_FALSE(popover->saveButton()->isVisibleTo(popover));
    EXPECT_EQ(popover->footerLabel()->text(), words("Searching all indexed files"));

    rig.search->setQuery(QStringLiteral("harbour"));
    EXPECT_FALSE(popover->resetButton()->isVisibleTo(popover)) << "a query is no filter";
    EXPECT_TRUE(popover->saveButton()->isVisibleTo(popover));

    rig.search->setActiveDate(SearchDateFilter::past30Days);
    EXPECT_TRUE(popover->resetButton()->isVisibleTo(popover));
    EXPECT_EQ(popover->footerLabel()->text(), words("1 filter applied"));
    rig.search->setActiveSize(SearchSizeFilter::small);
    rig.search->setActiveSource(QStringLiteral("slack"));
    EXPECT_EQ(popover->footerLabel()->text(), QStringLiteral("3 filters applied"));

    popover->saveButton()->click();
    EXPECT_TRUE(rig.search->isShowingSaveSmartBinSheet());
    popover->resetButton()->click();
    EXPECT_EQ(rig.search->activeFilterCount(), 0);
    EXPECT_FALSE(popover->resetButton()->isVisibleTo(popover));
}

TEST(StudioHeaderPopover, FooterNamesTheSectionWithoutFilters)
{
    struct Case {
        StudioNavSection section;
        QString text;
    };
    const std::vector<Case> cases{
        {StudioNavSection::library(), QStringLiteral("Searching all indexed files")},
        {StudioNavSection::library(ResultGroupKind::images), QStringLiteral("Browsing Pictures")},
        {StudioNavSection::library(ResultGroupKind::video), QStringLiteral("Browsing Videos")},
        {StudioNavSection::timeline(StudioTimelineFilter::past24Hours), QStringLiteral("Browsing recent files")},
        {StudioNavSection::recent(), QStringLiteral("Browsing recent files")},
        {StudioNavSection::folder(QStringLiteral("/srv/photos/Trips")), QStringLiteral("Browsing Trips")},
        {StudioNavSection::tag(QStringLiteral("Work")), QStringLiteral("Browsing tag: Work")},
        {StudioNavSection::applications(), QStringLiteral("Searching all indexed files")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StudioHeaderRules::footerStatusText(0, c.section), c.text) << c.section.pageID().toStdString();
    EXPECT_EQ(StudioHeaderRules::footerStatusText(2, StudioNavSection::tag(QStringLiteral("Work"))),
              QStringLiteral("2 filters applied"));

    HeaderRig rig;
    rig.search->browse(StudioNavSection::tag(QStringLiteral("Work")));
    EXPECT_EQ(openPopover(rig)->footerLabel()->text(), QStringLiteral("Browsing tag: Work"));
}

TEST(StudioHeaderPopover, FileTypeLadderInPicturesAndElsewhere)
{
    HeaderRig rig;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    StudioFilterPopover* popover = openPopover(rig);
    QComboBox* types = popover->fileTypePicker();
    EXPECT_EQ(entries(types), (QStringList{QStringLiteral("All Pictures"), QStringLiteral("Screenshots Only"),
                                           QStringLiteral("—"), QStringLiteral("Documents"), QStringLiteral("Videos"),
                                           QStringLiteral("Audio"), QStringLiteral("—"),
                                           QStringLiteral("All File Types")}));
    const QLabel* label = popover->rowLabel(QStringLiteral("File Type"));
    EXPECT_FALSE(lit(label)) << "the section's own kind is no filter";
    EXPECT_TRUE(popover->showsColourRow());

    choose(types, QStringLiteral("Screenshots Only"));
    EXPECT_EQ(rig.search->activeKind(), ResultGroupKind::screenshots);
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::images)) << "section stays";
    EXPECT_TRUE(lit(popover->rowLabel(QStringLiteral("File Type"))));
    EXPECT_TRUE(popover->showsColourRow());
    choose(popover->fileTypePicker(), QStringLiteral("All Pictures"));
    EXPECT_FALSE(lit(popover->rowLabel(QStringLiteral("File Type"))));

    // Code appears once a code folder is chosen.
    EXPECT_FALSE(entries(popover->fileTypePicker()).contains(QStringLiteral("Code")));
    rig.appModel->editSettings([](AppSettings& settings) { settings.codeRoots = {QStringLiteral("/srv/src")}; });
    EXPECT_TRUE(entries(popover->fileTypePicker()).contains(QStringLiteral("Code")));

    // Outside a library kind: All File Types first, no screenshots entry.
    EXPECT_EQ(StudioHeaderRules::fileTypeEntries(StudioNavSection::recent(), true).size(), 7u);
    QStringList elsewhere;
    for (const auto& entry : StudioHeaderRules::fileTypeEntries(StudioNavSection::recent(), false))
        elsewhere << (entry.divider ? QStringLiteral("—") : entry.title);
    EXPECT_EQ(elsewhere, (QStringList{QStringLiteral("All File Types"), QStringLiteral("—"), QStringLiteral("Pictures"),
                                      QStringLiteral("Documents"), QStringLiteral("Videos"), QStringLiteral("Audio")}));
}

TEST(StudioHeaderPopover, ColourRowShowsWherePicturesCanBe)
{
    HeaderRig rig;
    TempFolder folder;
    rig.search->browse(StudioNavSection::library(ResultGroupKind::documents));
    StudioFilterPopover* popover = openPopover(rig);
    EXPECT_FALSE(popover->showsColourRow()) << "documents";
    rig.search->browse(StudioNavSection::folder(folder.path()));
    popover = openPopover(rig);
    choose(popover->fileTypePicker(), QStringLiteral("Videos"));
    EXPECT_FALSE(popover->showsColourRow()) << "folder with videos";
    choose(popover->fileTypePicker(), QStringLiteral("All File Types"));
    EXPECT_TRUE(popover->showsColourRow()) << "folder with every type";

    // A swatch sets the colour, the clear button shows and clears it.
    EXPECT_FALSE(popover->clearColourButton()->isVisibleTo(popover));
    ColorSwatchStrip* strip = popover->colourStrip();
    ASSERT_NE(strip->swatch(DominantColorName::blue), nullptr);
    strip->swatch(DominantColorName::blue)->click();
    EXPECT_EQ(rig.search->activeColor(), DominantColorName::blue);
    EXPECT_EQ(strip->selected(), DominantColorName::blue);
    EXPECT_TRUE(lit(popover->rowLabel(QStringLiteral("Color"))));
    ASSERT_TRUE(popover->clearColourButton()->isVisibleTo(popover));
    EXPECT_EQ(popover->clearColourButton()->toolTip(), words("Clear color filter"));
    popover->clearColourButton()->click();
    EXPECT_EQ(rig.search->activeColor(), std::nullopt);
}

TEST(StudioHeaderPopover, LocationAndSourceChoicesPassNoneForTheirFirstEntry)
{
    TempFolder outside;
    AppSettings settings;
    settings.roots = {QStringLiteral("/srv/photos"), QStringLiteral("/srv/music")};
    HeaderRig rig({}, settings);
    rig.search->browse(StudioNavSection::folder(outside.path()));
    StudioFilterPopover* popover = openPopover(rig);
    EXPECT_EQ(entries(popover->locationPicker()),
              (QStringList{words("All Indexed Folders"), QStringLiteral("—"), QDir(outside.path()).dirName(),
                           QStringLiteral("photos"), QStringLiteral("music")}));
    EXPECT_TRUE(lit(popover->rowLabel(QStringLiteral("Location"))));
    choose(popover->locationPicker(), words("All Indexed Folders"));
    EXPECT_EQ(rig.search->effectiveSearchFolder(), std::nullopt);
    EXPECT_FALSE(lit(popover->rowLabel(QStringLiteral("Location"))));
    choose(popover->locationPicker(), QStringLiteral("music"));
    EXPECT_EQ(rig.search->effectiveSearchFolder(), QStringLiteral("/srv/music"));

    choose(popover->sourcePicker(), QStringLiteral("GitHub"));
    EXPECT_EQ(rig.search->activeSource(), QStringLiteral("github"));
    EXPECT_TRUE(lit(popover->rowLabel(QStringLiteral("Source"))));
    choose(popover->sourcePicker(), words("Any Source"));
    EXPECT_EQ(rig.search->activeSource(), std::nullopt);

    choose(popover->datePicker(), QStringLiteral("Past 7 Days"));
    EXPECT_EQ(rig.search->activeDate(), SearchDateFilter::past7Days);
    choose(popover->sizePicker(), QStringLiteral("1 \u2013 50 MB"));
    EXPECT_EQ(rig.search->activeSize(), SearchSizeFilter::medium);
    EXPECT_TRUE(lit(popover->rowLabel(QStringLiteral("Size"))));
}

// An active row's label, Reset and Save keep the accent's hue, yet read as
// small text must on the popover's card, in both looks.
TEST(StudioHeaderPopover, AccentWordsReadOnTheCardInBothLooks)
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        SCOPED_TRACE(appearance == Appearance::light ? "light" : "dark");
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        HeaderRig rig;
        rig.search->setQuery(QStringLiteral("harbour"));
        StudioFilterPopover* popover = openPopover(rig);
        choose(popover->datePicker(), QStringLiteral("Past 7 Days"));
        QLabel* date = popover->rowLabel(QStringLiteral("Date"));
        ASSERT_TRUE(lit(date));
        const QColor card = Tokens::finderCardBackground().resolve(appearance);
        const QColor accent = SystemColors::accent().resolve(appearance);
        std::vector<QWidget*> words{date};
        for (QPushButton* button : popover->findChildren<QPushButton*>())
            if (button->isVisibleTo(popover) && !button->text().isEmpty()) words.push_back(button);
        EXPECT_GE(words.size(), 3u) << "the label, Reset and Save";
        for (QWidget* word : words) {
            word->ensurePolished();
            const QColor ink = word->palette().color(word->foregroundRole());
            EXPECT_GE(TextContrast::ratio(ink, card), TextContrast::minimumRatio) << ink.name().toStdString();
            EXPECT_NEAR(ink.hslHueF(), accent.hslHueF(), 0.03) << ink.name().toStdString();
        }
    }
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
