// The content area: which page each section gets, pages kept across payload
// changes only, and the callbacks every page closes, toggles and chooses
// folders with.
#include "StudioWindowRig.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/TactileButton.h"
#include "onboarding/FeatureGuideView.h"
#include "studio/window/StudioCentreView.h"
#include "studio/window/StudioContentArea.h"
#include "media/MomentStudioView.h"
#include "workflows/duplicates/DuplicateCleanerView.h"
#include "workflows/stale/StaleCleanerView.h"
#include "studio/window/StudioToolPageFrame.h"
#include "workflows/organizer/SmartOrganizerView.h"
#include "workflows/vault/SecretVaultPage.h"

#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Runs after a section change so that checks see only the pages that survive it. The
// DeferredDelete events are sent by name because processEvents() alone does not deliver them, and
// the null receiver covers the objects of the whole thread. Without this call a replaced page
// would still be alive, and a QPointer to it would not yet be null.
void deleteLeftPages()
{
    // Pages left behind are deleted on the next turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A second pass for ordinary events, including those the deletions themselves have posted.
    QCoreApplication::processEvents();
}

} // namespace

// Walks one area through nine browsing sections and then eight workflow sections. Because the area
// is reused, each row after the first also tests the switch away from the row before it.
TEST(StudioContentArea, EachSectionGetsItsPage)
{
    using S = StudioNavSection;
    struct Case {
        S section;
        // False means the current page must be the centre view itself; true means the centre view
        // must be absent or hidden.
        bool workflow;
        // Compared only for a page that sits in a StudioToolPageFrame, which here means settings,
        // sources and secretVault.
        QString title;
    };
    const std::vector<Case> cases = {
        {S::library(), false, {}},
        {S::library(ResultGroupKind::video), false, {}},
        {S::timeline(StudioTimelineFilter::past7Days), false, {}},
        {S::bin(QUuid::createUuid()), false, {}},
        {S::smartBin(QUuid::createUuid()), false, {}},
        {S::folder(QStringLiteral("/tmp")), false, {}},
        {S::tag(QStringLiteral("Red")), false, {}},
        {S::applications(), false, {}},
        {S::recent(), false, {}},
        {S::staleAssets(StaleCleanerTab::downloads), true, QStringLiteral("Clean Up")},
        {S::settings(SettingsTab::folders), true, QStringLiteral("Settings")},
        {S::sources(QStringLiteral("photos")), true, QStringLiteral("Origins")},
        {S::smartOrganizer(), true, QStringLiteral("Smart Organizer")},
        {S::findDuplicates(), true, QStringLiteral("Duplicate Cleaner")},
        {S::secretVault(), true, QStringLiteral("Private Collection")},
        {S::featureGuide(), true, {}},
        {S::momentStudio(), true, QStringLiteral("Moment Studio")},
    };
    StudioWindowRig rig;
    // Declared after the rig because it works on the rig's context; reverse destruction then takes
    // the area down first.
    StudioContentArea area(*rig.context);
    area.resize(800, 600);
    for (const Case& c : cases) {
        // Only the shared search state is told about the section. The area has to follow it by
        // itself.
        rig.search->browse(c.section);
        deleteLeftPages();
        QWidget* page = area.currentPage();
        ASSERT_NE(page, nullptr) << c.section.pageID().toStdString();
        // The feature guide has its own page; the body pages sit in the tool frame.
        const bool guide = c.section == S::featureGuide();
        // The cast is compared with a flag rather than just required, so the check works both
        // ways: a guide shown for some other section fails too. The four view checks after it use
        // the same pattern.
        EXPECT_EQ(qobject_cast<FeatureGuideView*>(page) != nullptr, guide) << c.section.pageID().toStdString();
        // The duplicate cleaner has its own page too.
        const bool duplicates = c.section == S::findDuplicates();
        EXPECT_EQ(qobject_cast<DuplicateCleanerView*>(page) != nullptr, duplicates) << c.section.pageID().toStdString();
        // And the moment studio.
        const bool studio = c.section == S::momentStudio();
        EXPECT_EQ(qobject_cast<MomentStudioView*>(page) != nullptr, studio) << c.section.pageID().toStdString();
        // So does the smart organizer.
        const bool organizer = c.section == S::smartOrganizer();
        EXPECT_EQ(qobject_cast<SmartOrganizerView*>(page) != nullptr, organizer) << c.section.pageID().toStdString();
        // So has the stale downloads and screenshots cleaner.
        const bool stale = c.section.kind() == S::Kind::staleAssets;
        EXPECT_EQ(qobject_cast<StaleCleanerView*>(page) != nullptr, stale) << c.section.pageID().toStdString();
        auto* frame = qobject_cast<StudioToolPageFrame*>(page);
        // The frame is the remainder: workflow sections without a view of their own. For settings,
        // workflow is true and the five flags are false, so a frame is expected; for
        // findDuplicates its flag is true, so none is; for library, workflow is already false.
        EXPECT_EQ(frame != nullptr, c.workflow && !guide && !duplicates && !studio && !organizer && !stale)
            << c.section.pageID().toStdString();
        if (frame) {
            EXPECT_EQ(StudioToolPageFrame::title(c.section), c.title);
            EXPECT_EQ(frame->section(), c.section);
        }
        if (c.workflow) {
            // isVisibleTo() is asked because this area is never shown: plain isVisible() would be
            // false whatever page was current.
            EXPECT_FALSE(area.centreView() && area.centreView()->isVisibleTo(&area));
        } else {
            EXPECT_EQ(page, area.centreView());
        }
    }
}

// Both the frame and the page in its body could supply a header, so the test counts the bars that
// would show and then checks that the one left belongs to the body.
TEST(StudioContentArea, ThePrivateCollectionShowsOneHeader)
{
    StudioWindowRig rig;
    StudioContentArea area(*rig.context);
    area.resize(900, 600);
    area.show();
    rig.search->browse(StudioNavSection::secretVault());
    deleteLeftPages();
    auto* frame = qobject_cast<StudioToolPageFrame*>(area.currentPage());
    ASSERT_NE(frame, nullptr);
    auto* page = qobject_cast<SecretVaultPage*>(frame->body());
    ASSERT_NE(page, nullptr);
    QList<StudioWorkflowTopBar*> shown;
    // findChildren() searches the whole tree, so bars nested inside the body are counted along
    // with any of the frame's own.
    for (StudioWorkflowTopBar* bar : frame->findChildren<StudioWorkflowTopBar*>())
        if (bar->isVisibleTo(frame)) shown << bar;
    // Must stop the test on failure, since first() on an empty list is invalid.
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first(), page->topBar());
    EXPECT_EQ(shown.first()->content().title, QStringLiteral("Private Collection"));
    // The bar has the window's sidebar toggle; the frame's plain Close button is not shown.
    EXPECT_NE(shown.first()->sidebarToggle(), nullptr);
    EXPECT_FALSE(frame->closeButton()->isVisibleTo(frame));
    // The click is made on the page's bar but read back from the search state, which proves that
    // the two are connected.
    shown.first()->sidebarToggle()->click();
    EXPECT_FALSE(rig.search->showsSidebar());
}

TEST(StudioContentArea, APageIsKeptWhileOnlyItsPayloadChanges)
{
    StudioWindowRig rig;
    StudioContentArea area(*rig.context);
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    deleteLeftPages();
    // QPointer turns null when its widget is deleted. A raw pointer could wrongly match a new page
    // allocated at the same address.
    QPointer<QWidget> browsing = area.currentPage();
    rig.search->browse(StudioNavSection::recent());
    deleteLeftPages();
    EXPECT_EQ(area.currentPage(), browsing.data()) << "one browsing view for every browsing section";

    rig.search->browse(StudioNavSection::settings(SettingsTab::general));
    deleteLeftPages();
    QPointer<QWidget> settings = area.currentPage();
    // Keeping the page is only half of the rule: the same frame must also take the new payload, so
    // its section() is expected to move from general to privacy.
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    deleteLeftPages();
    EXPECT_EQ(area.currentPage(), settings.data());
    auto* frame = qobject_cast<StudioToolPageFrame*>(area.currentPage());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->section(), StudioNavSection::settings(SettingsTab::privacy));

    rig.search->browse(StudioNavSection::findDuplicates());
    deleteLeftPages();
    // Depends on the deleteLeftPages() just before; until then the old page would only be waiting
    // for deletion.
    EXPECT_TRUE(settings.isNull()) << "another section drops the page";
    rig.search->browse(StudioNavSection::settings(SettingsTab::general));
    deleteLeftPages();
    EXPECT_NE(area.currentPage(), nullptr);
    // The rebuilt page takes its payload from the new section, general, and not from privacy,
    // which the deleted page showed last.
    EXPECT_EQ(qobject_cast<StudioToolPageFrame*>(area.currentPage())->section(),
              StudioNavSection::settings(SettingsTab::general));
}

// Each case has its own rig, so the navigation stacks of one cannot leak into the other.
TEST(StudioContentArea, CloseGoesBackOrHome)
{
    // A fresh window: the back stack is empty, Close shows the library home.
    {
        StudioWindowRig rig;
        StudioContentArea area(*rig.context);
        // applyNavigation() is used instead of browse() to arrive without a history entry; the
        // assertion that follows confirms the empty stack this case depends on.
        rig.search->applyNavigation(StudioNavSection::secretVault());
        ASSERT_TRUE(rig.search->backStack().isEmpty());
        deleteLeftPages();
        auto* page = qobject_cast<StudioToolPageFrame*>(area.currentPage());
        ASSERT_NE(page, nullptr);
        page->closeButton()->click();
        EXPECT_EQ(rig.search->navSection(), StudioNavSection::library());
    }
    // Reached from a folder: Close returns there and the page can be gone forward to.
    {
        StudioWindowRig rig;
        StudioContentArea area(*rig.context);
        rig.search->browse(StudioNavSection::tag(QStringLiteral("Work")));
        // The second browse() leaves the tag section on the back stack. Close then returns to that
        // tag and puts momentStudio at the end of the forward stack.
        rig.search->browse(StudioNavSection::momentStudio());
        deleteLeftPages();
        // Moment studio is not wrapped in the tool frame, so the callback is called directly
        // instead of through the frame's Close button.
        area.callbacks().onClose();
        EXPECT_EQ(rig.search->navSection(), StudioNavSection::tag(QStringLiteral("Work")));
        EXPECT_TRUE(rig.search->canGoForward());
        EXPECT_EQ(rig.search->forwardStack().last(), StudioNavSection::momentStudio());
    }
}

TEST(StudioContentArea, PageCallbacksToggleTheSidebarStoreTheInnerBackAndChooseFolders)
{
    StudioWindowRig rig;
    StudioContentArea area(*rig.context);
    rig.search->browse(StudioNavSection::smartOrganizer());
    deleteLeftPages();
    auto* page = qobject_cast<SmartOrganizerView*>(area.currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->topBar()->sidebarToggle(), nullptr);
    // The sidebar choice is kept in the search state and not in the page, which is why it can
    // still be read after goBack() has left the organizer.
    page->topBar()->sidebarToggle()->click();
    EXPECT_FALSE(rig.search->showsSidebar());
    rig.search->goBack();
    EXPECT_FALSE(rig.search->showsSidebar()) << "the choice outlives the page";

    int innerBacks = 0;
    // The callback stores the handler in workflowInnerBack, where the test can invoke it. The
    // handler captures a local by reference, so it must not be called after this test ends.
    area.callbacks().onInnerBackChange([&] { ++innerBacks; });
    ASSERT_TRUE(bool(rig.search->workflowInnerBack));
    rig.search->workflowInnerBack();
    EXPECT_EQ(innerBacks, 1);
    // An empty handler is how a page withdraws its inner back step; the stored function then
    // converts to false.
    area.callbacks().onInnerBackChange({});
    EXPECT_FALSE(bool(rig.search->workflowInnerBack));

    // The chooser cancelled: nothing added; two folders: both, in order.
    area.callbacks().onChooseFolder();
    // pickedFolders has not been set yet, which stands for a cancelled chooser. The prompt list is
    // compared here, while it holds only this first request.
    EXPECT_EQ(rig.app.pickPrompts, QStringList{QStringLiteral("Choose Folder to Index")});
    EXPECT_TRUE(rig.app.addedFolders.isEmpty());
    // Given out of alphabetical order on purpose: b before a would come back reversed if the
    // folders were sorted on the way.
    rig.app.pickedFolders = {QStringLiteral("/data/b"), QStringLiteral("/data/a")};
    area.callbacks().onChooseFolder();
    EXPECT_EQ(rig.app.addedFolders, (QStringList{QStringLiteral("/data/b"), QStringLiteral("/data/a")}));
}

// The cleaner's model lives with the window: its undo stack survives
// leaving the page, and another tab is handed to the same page.
TEST(StudioContentArea, TheStaleCleanerKeepsOneModelForTheWindow)
{
    StudioWindowRig rig;
    StudioContentArea area(*rig.context);
    area.resize(900, 600);
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::screenshots));
    deleteLeftPages();
    auto* page = qobject_cast<StaleCleanerView*>(area.currentPage());
    ASSERT_NE(page, nullptr);
    // Fetched from the area and not from the page, since it has to remain valid when the page
    // goes.
    StaleCleanerModel* model = area.staleCleanerModel();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->activeTab(), StaleCleanerTab::screenshots);
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads));
    deleteLeftPages();
    // A change of tab is a change of payload only, so the page pointer must stay the same while
    // the model's active tab moves from screenshots to downloads.
    EXPECT_EQ(area.currentPage(), page);
    EXPECT_EQ(model->activeTab(), StaleCleanerTab::downloads);
    // Leaves the cleaner, so the page pointer must not be used from here on; only the model is
    // compared after the return.
    rig.search->browse(StudioNavSection::recent());
    deleteLeftPages();
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads));
    deleteLeftPages();
    EXPECT_EQ(area.staleCleanerModel(), model);
}
