// The browsing window's header over a real window model: placeholder,
// chips, navigation buttons, inset, Clear, tooltips and the query pills.
#include "StudioHeaderTestSupport.h"

#include "components/StringTable.h"
#include "components/TactileButton.h"
#include "studio/window/StudioDrawerRules.h"
#include "studio/window/StudioHeaderRules.h"
#include "studio/window/StudioViewOptionsMenu.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioViewModePicker.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

namespace {

// The name ends the row's path, and it is what the similarity chip quotes: "dune.png" gives
// "Similar to “dune.png”".
ResultRow rowNamed(const QString& name)
{
    ResultRow row = ResultRow::fromFile(QStringLiteral("/srv/photos/") + name, FileKind::image);
    return row;
}

// Filled at once, because a new QImage starts with undefined pixels.
QImage smallPicture()
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

// Table test: each case arranges its own fresh rig, so no scope or filter leaks into the next one.
// The text is checked on the field and on the rule function, which must agree.
TEST(StudioHeaderView, PlaceholderFollowsFilterFolderAndTimeline)
{
    HeaderRig rig;
    TempFolder folder;
    // The last part of the temporary path, needed because the expected placeholder carries the
    // folder's name.
    const QString name = QDir(folder.path()).dirName();
    QLineEdit* field = rig.header->searchField();
    struct Case {
        const char* what;
        std::function<void(SearchModel&)> arrange;
        QString expected;
    };
    // The lambdas that browse the folder capture it by reference, so it has to outlive this table.
    const std::vector<Case> cases{
        {"library", [](SearchModel&) {}, words("Search your files…")},
        {"folder section", [&](SearchModel& s) { s.browse(StudioNavSection::folder(folder.path())); },
         QStringLiteral("Search in ") + name + QStringLiteral("…")},
        {"code filter wins in a folder",
         [&](SearchModel& s) {
             // The folder stays browsed when the filter is set, so the case shows which of the two
             // decides the wording.
             s.browse(StudioNavSection::folder(folder.path()));
             s.setFilter(ResultGroupKind::code);
         },
         words("Search code…")},
        {"timeline added", [](SearchModel& s) { s.browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days)); },
         words("Search recent files…")},
        {"timeline opened",
         [](SearchModel& s) {
             s.browse(StudioNavSection::timeline(StudioTimelineFilter::past7Days));
             s.setTimelineRecentScope(TimelineRecentScope::opened);
         },
         words("Search recently opened files…")},
    };
    for (const Case& c : cases) {
        HeaderRig fresh;
        c.arrange(*fresh.search);
        EXPECT_EQ(fresh.header->searchField()->placeholderText(), c.expected) << c.what;
        EXPECT_EQ(StudioHeaderRules::placeholder(*fresh.search), c.expected) << c.what;
    }
    // A query picture asks for a refinement instead.
    rig.search->setQueryImageThumbnail(smallPicture());
    // This rig has browsed nothing; the thumbnail alone, without a file path, is enough to change
    // the placeholder.
    EXPECT_EQ(field->placeholderText(), words("Refine visual query (or ↩ to match)"));
    // Compares addresses: the model points at this very line edit.
    EXPECT_EQ(rig.search->field.data(), field);
}

TEST(StudioHeaderView, FolderChipAppearsWithTheFirstCharacterAndClearsTheScope)
{
    HeaderRig rig;
    TempFolder folder;
    const QString name = QDir(folder.path()).dirName();
    rig.search->browse(StudioNavSection::folder(folder.path()));
    EXPECT_TRUE(rig.header->chips().isEmpty()) << "browsing alone shows no scope chip";

    // Typing goes through the field, as the user's edits do.
    QLineEdit* field = rig.header->searchField();
    field->setFocus();
    // The edit starts in the field, not in the model, so the next check proves that the text
    // travels from field to model.
    field->insert(QStringLiteral("b"));
    EXPECT_EQ(rig.search->query(), QStringLiteral("b"));
    ASSERT_EQ(rig.header->chips().size(), 1);
    // A chip is read as a pair: its kind, which also finds its close button, and its title.
    EXPECT_EQ(rig.header->chips().front(), std::make_pair(QStringLiteral("folder"), name));
    EXPECT_TRUE(rig.header->clearButton()->isVisibleTo(rig.header.get()));

    // Closing the chip drops the folder scope itself, not just the chip: the model has no search
    // folder left and the placeholder returns to the library's.
    clickWidget(rig.header->chipCloseButton(QStringLiteral("folder")));
    EXPECT_TRUE(rig.header->chips().isEmpty());
    EXPECT_FALSE(rig.search->effectiveSearchFolder().has_value());
    EXPECT_EQ(field->placeholderText(), words("Search your files…"));
}

// One rig is carried through four states: picture with a file, picture without one, picture under
// the privacy shield, and similarity search. Each step builds on what the one before left set.
TEST(StudioHeaderView, SimilarityChipBeatsVisualChipAndCloakedVisualChipHidesThePicture)
{
    HeaderRig rig;
    rig.search->setQueryImageURL(QStringLiteral("/srv/photos/beach.jpg"));
    rig.search->setQueryImageThumbnail(smallPicture());
    // The path and the thumbnail are both set, yet they make one chip between them.
    ASSERT_EQ(rig.header->chips().size(), 1);
    EXPECT_EQ(rig.header->chips().front(), std::make_pair(QStringLiteral("visual"), QStringLiteral("beach.jpg")));
    EXPECT_NE(rig.header->findChild<QWidget*>(QStringLiteral("chipPicture")), nullptr);

    // The thumbnail stays, so the chip stays too; only its title falls back to the general words.
    rig.search->setQueryImageURL(std::nullopt);
    EXPECT_EQ(rig.header->chips().front().second, words("Visual Query")) << "a picture without a file";

    // The title is cloaked with both switches on. They are set before the new path arrives, so the
    // file name has to be kept out of the chip from the start.
    PrivacyShieldStore::shared().setHideVisualSearchPreviews(true);
    PrivacyShieldStore::shared().setIsActive(true);
    rig.search->setQueryImageURL(QStringLiteral("/srv/photos/secret-beach.jpg"));
    ASSERT_EQ(rig.header->chips().size(), 1);
    EXPECT_EQ(rig.header->chips().front().second, words("Visual Query (Cloaked)"));
    // Holds whether the chip has no picture widget at all or has one that is hidden.
    for (QWidget* picture : rig.header->findChildren<QWidget*>(QStringLiteral("chipPicture")))
        EXPECT_FALSE(picture->isVisible()) << "the picture never shows under the shield";
    // Turned off before the similarity step, so that the chip there is checked without the shield.
    PrivacyShieldStore::shared().setIsActive(false);

    // The query picture and its path are still set, so a single similarity chip shows that it
    // takes the place of the visual one.
    rig.search->setIsSimilaritySearch(true);
    rig.search->setSimilaritySourceRow(rowNamed(QStringLiteral("dune.png")));
    ASSERT_EQ(rig.header->chips().size(), 1);
    EXPECT_EQ(rig.header->chips().front(),
              std::make_pair(QStringLiteral("similarity"), QStringLiteral("Similar to “dune.png”")));
}

// isVisibleTo(header) asks whether a button would show if the header did, so the answer doesn't
// depend on the window itself.
TEST(StudioHeaderView, BackForwardAndUpFollowTheModel)
{
    HeaderRig rig;
    QWidget* header = rig.header.get();
    EXPECT_FALSE(rig.header->backButton()->isEnabled());
    EXPECT_FALSE(rig.header->forwardButton()->isEnabled());
    EXPECT_FALSE(rig.header->upButton()->isVisibleTo(header)) << "library without a folder filter";

    // The history is put in directly, without browsing: one entry behind and none ahead, so only
    // Back is enabled.
    rig.search->setBackStack({StudioNavSection::library(ResultGroupKind::images)});
    EXPECT_TRUE(rig.header->backButton()->isEnabled());
    EXPECT_FALSE(rig.header->forwardButton()->isEnabled());

    // The back button steps the model back.
    clickWidget(rig.header->backButton());
    // The step moves the single entry out of the back history and puts the section just left
    // ahead, so the two buttons swap states.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::library(ResultGroupKind::images));
    EXPECT_TRUE(rig.header->forwardButton()->isEnabled());
    EXPECT_FALSE(rig.header->backButton()->isEnabled());

    TempFolder folder;
    rig.search->browse(StudioNavSection::folder(folder.path()));
    EXPECT_TRUE(rig.header->upButton()->isVisibleTo(header)) << "folder section";
    rig.search->browse(StudioNavSection::applications());
    EXPECT_TRUE(rig.header->upButton()->isVisibleTo(header)) << "applications section";
    // Back to the plain library first, so that the folder filter set next is the only reason for
    // the Up button to return.
    rig.search->browse(StudioNavSection::library());
    EXPECT_FALSE(rig.header->upButton()->isVisibleTo(header));
    rig.search->setSelectedFolderFilter(folder.path());
    EXPECT_TRUE(rig.header->upButton()->isVisibleTo(header)) << "active folder filter";
}

TEST(StudioHeaderView, ToolbarInsetSidebarSwitchClearAndFieldFocus)
{
    HeaderRig rig;
    EXPECT_EQ(rig.header->toolbarRow()->height(), 52);
    EXPECT_EQ(rig.header->toolbarLeadingInset(), 0) << "sidebar shown";
    // The click hides the sidebar, which takes the inset from 0 to 64. Full screen then brings it
    // back to 0 with the sidebar still hidden, so both conditions count.
    clickWidget(rig.header->sidebarButton());
    EXPECT_FALSE(rig.search->showsSidebar());
    EXPECT_EQ(rig.header->toolbarLeadingInset(), 64) << "sidebar hidden in a normal window";
    rig.search->setIsFullScreen(true);
    EXPECT_EQ(rig.header->toolbarLeadingInset(), 0) << "full screen";

    QWidget* capsule = rig.header->searchCapsule();
    EXPECT_EQ(capsule->height(), 32);
    // The rig makes the header 1200 wide; the capsule must still keep between 240 and 480.
    EXPECT_GE(capsule->width(), 240);
    EXPECT_LE(capsule->width(), 480);

    // The Clear button comes and goes with the query, however it changes.
    EXPECT_FALSE(rig.header->clearButton()->isVisibleTo(rig.header.get()));
    // Set on the model this time, so this covers the way from model to field, the reverse of
    // typing.
    rig.search->setQuery(QStringLiteral("x"));
    EXPECT_TRUE(rig.header->clearButton()->isVisibleTo(rig.header.get()));
    EXPECT_EQ(rig.header->searchField()->text(), QStringLiteral("x"));
    clickWidget(rig.header->clearButton());
    EXPECT_EQ(rig.search->query(), QString());
    EXPECT_FALSE(rig.header->clearButton()->isVisibleTo(rig.header.get()));

    rig.header->activateWindow();
    rig.header->searchField()->setFocus(Qt::OtherFocusReason);
    // The focus events are sent by hand, so the result doesn't depend on the platform making this
    // window the active one.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(rig.header->searchField(), &in);
    EXPECT_TRUE(rig.state->fieldFocused());
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(rig.header->searchField(), &out);
    EXPECT_FALSE(rig.state->fieldFocused());
}

TEST(StudioHeaderView, ViewOptionsTooltipAndFace)
{
    HeaderRig rig;
    StudioViewOptionsMenu* menu = rig.header->viewOptions();
    EXPECT_EQ(menu->face()->toolTip(), words("View Options, Sort & Tools")) << "relevance";
    for (const StudioSortOrder order : StudioSortOrders::all) {
        // Relevance has the general tooltip, checked above, and no order in brackets.
        if (order == StudioSortOrder::relevance) continue;
        rig.search->setSortOrder(order);
        EXPECT_EQ(menu->face()->toolTip(),
                  QStringLiteral("View Options & Sort (") + StudioSortOrders::shortLabel(order) + u')');
    }
    // The launchpad keeps the general tooltip whatever the order.
    rig.search->setSortOrder(StudioSortOrder::sizeDesc);
    rig.makeLaunchpadPossible();
    // The checks below mean something only on the launchpad, so the test stops if the rig didn't
    // reach it.
    ASSERT_TRUE(StudioDrawerRules::isHomeLaunchpad(*rig.context));
    EXPECT_EQ(menu->face()->toolTip(), words("View Options, Sort & Tools"));
    EXPECT_FALSE(rig.header->viewModePicker()->isVisibleTo(rig.header.get()));
    EXPECT_FALSE(rig.header->previewButton()->isVisibleTo(rig.header.get()));
    EXPECT_EQ(menu->face()->accessibleName(), words("View options and workspace tools"));
}

// The row is compared with the model's own list of pills, before and after a removal, so the test
// doesn't fix how many pills the query makes.
TEST(StudioHeaderView, PillRowListsPillsAndRemovesThem)
{
    HeaderRig rig;
    EXPECT_FALSE(rig.header->pillRow()->isVisibleTo(rig.header.get()));
    rig.search->setQuery(QStringLiteral("beach tag:work"));
    // Ends the test on an empty list, since front() below needs at least one pill.
    ASSERT_FALSE(rig.search->activePills().isEmpty()) << "the query parser made no pill";
    EXPECT_TRUE(rig.header->pillRow()->isVisibleTo(rig.header.get()));
    const QList<QWidget*> removes = rig.header->pillRemoveButtons();
    ASSERT_EQ(removes.size(), rig.search->activePills().size());
    // Kept as a copy, so the pill can still be looked up after the click has taken it out of the
    // model.
    const QueryPill first = rig.search->activePills().front();
    EXPECT_EQ(removes.front()->accessibleName(), QStringLiteral("Remove ") + first.accessibleDescription());
    clickWidget(removes.front());
    EXPECT_FALSE(rig.search->activePills().contains(first));
    // The buttons are asked for again: the list taken before the click describes the row as it
    // was.
    EXPECT_EQ(rig.header->pillRemoveButtons().size(), rig.search->activePills().size());
}
