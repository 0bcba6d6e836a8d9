// The sidebar frame: the stored order on screen, the headers' menus and
// folds, hiding, the collections rule, the footer's settings button, and
// that hovering lays nothing out again.
#include "studio/sidebar/StudioSidebar.h"

#include "collections/CollectionsStore.h"
#include "appcore/AppSettings.h"
#include "studio/sidebar/SidebarCollapsibleSectionHeader.h"
#include "studio/sidebar/SidebarIndexingCard.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarLibrarySection.h"
#include "studio/sidebar/SidebarSectionTitleButton.h"
#include "studio/sidebar/SidebarSectionView.h"
#include "studiowindow/StudioWindowRig.h"
#include "Platform/TempFolder.h"
#include "support/EventLoopWaits.h"

#include <QAccessible>
#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Section = SidebarSection;
namespace SectionOrder = SidebarSectionOrder;

std::function<void(UserDefaults&)> storedOrder(const char* text)
{
    return [text](UserDefaults& d) { d.setText(SectionOrder::orderKey, QString::fromUtf8(text)); };
}

QStringList markedMenuTexts(QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-")
                                           : action->text() + (action->isEnabled() ? "" : " (off)"));
    return texts;
}

TEST(StudioSidebar, ShowsTheStoredOrderWithTheHiddenSectionsLeftOut)
{
    struct Case {
        const char* stored;
        std::vector<Section> shown;
    };
    // The store is empty here, so the collections section stays out.
    const Case cases[] = {
        {"", {Section::library, Section::workflows, Section::locations, Section::tags}},
        {"tags,library", {Section::tags, Section::library, Section::workflows, Section::locations}},
        {"locations,tags", {Section::locations, Section::tags, Section::library, Section::workflows}},
        {"Library, tags", {Section::library, Section::workflows, Section::locations, Section::tags}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StudioWindowRig rig(storedOrder(c.stored));
        StudioSidebar sidebar(*rig.context);
        EXPECT_EQ(sidebar.shownSections(), c.shown);
        EXPECT_FALSE(sidebar.isShown(Section::collections));
    }
}

TEST(StudioSidebar, HeaderMenusMoveResetAndHide)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    QMenu library;
    sidebar.header(Section::library)->fillContextMenu(library);
    EXPECT_EQ(markedMenuTexts(library), (QStringList{"Move Section Up (off)", "Move Section Down", "-", "Reset Sections Order"}));
    QMenu tags;
    sidebar.header(Section::tags)->fillContextMenu(tags);
    EXPECT_EQ(markedMenuTexts(tags), (QStringList{"Move Section Up", "Move Section Down (off)", "-", "Reset Sections Order",
                                            "-", "Hide Tags from Sidebar"}));
    QMenu workflows;
    sidebar.header(Section::workflows)->fillContextMenu(workflows);
    EXPECT_EQ(workflows.actions().last()->text(), QStringLiteral("Hide Workflows from Sidebar"));

    // Locations up from the standard order stores all five names.
    QMenu locations;
    sidebar.header(Section::locations)->fillContextMenu(locations);
    locations.actions()[0]->trigger();
    EXPECT_EQ(rig.defaults->text(SectionOrder::orderKey), QStringLiteral("library,collections,locations,workflows,tags"));
    EXPECT_EQ(sidebar.shownSections(), (std::vector<Section>{Section::library, Section::locations, Section::workflows, Section::tags}));

    // The first visible section still moves up when a hidden one (the empty
    // collections section) lies above it: it swaps with the hidden one and
    // nothing moves on screen.
    rig.defaults->setText(SectionOrder::orderKey, QStringLiteral("collections,library"));
    QMenu first;
    sidebar.header(Section::library)->fillContextMenu(first);
    EXPECT_TRUE(first.actions()[0]->isEnabled());
    first.actions()[0]->trigger();
    EXPECT_EQ(rig.defaults->text(SectionOrder::orderKey), QStringLiteral("library,collections,workflows,locations,tags"));

    QMenu reset;
    sidebar.header(Section::tags)->fillContextMenu(reset);
    reset.actions()[3]->trigger();
    EXPECT_EQ(rig.defaults->text(SectionOrder::orderKey), SectionOrder::resetOrderText);
    EXPECT_EQ(sidebar.orderedSections(), (std::vector<Section>{Section::library, Section::collections, Section::workflows, Section::locations, Section::tags}));

    // Hiding the tags turns the setting off in the model and in the settings' store.
    QMenu hide;
    sidebar.header(Section::tags)->fillContextMenu(hide);
    hide.actions().last()->trigger();
    EXPECT_FALSE(rig.appModel->settings().showSidebarTags);
    EXPECT_EQ(AppSettings::defaults().boolValue(QStringLiteral("showSidebarTags")), false);
    EXPECT_FALSE(sidebar.isShown(Section::tags));
    // Turned on again elsewhere, the section comes back with its fold as it was.
    sidebar.setExpanded(Section::tags, false);
    rig.appModel->editSettings([](AppSettings& s) { s.showSidebarTags = true; });
    EXPECT_TRUE(sidebar.isShown(Section::tags));
    EXPECT_FALSE(sidebar.isExpanded(Section::tags));
    AppSettings::defaults().remove(QStringLiteral("showSidebarTags"));
}

TEST(StudioSidebar, FoldsPersistAndBothControlsToggle)
{
    StudioWindowRig rig;
    {
        StudioSidebar sidebar(*rig.context);
        SidebarCollapsibleSectionHeader* header = sidebar.header(Section::library);
        SidebarSectionTitleButton* title = header->titleButton();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(title);
        EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Library"));
        EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Expanded"));
        EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Collapses the section"));
        title->click();
        EXPECT_EQ(rig.defaults->boolValue(QStringLiteral("sidebarLibraryExpanded")), false);
        EXPECT_FALSE(sidebar.librarySection()->isVisibleTo(&sidebar));
        EXPECT_EQ(face->text(QAccessible::Value), QStringLiteral("Collapsed"));
        EXPECT_EQ(face->text(QAccessible::Description), QStringLiteral("Expands the section"));
        EXPECT_EQ(header->chevronHelp(), QStringLiteral("Expand section"));
    }
    // A new sidebar (a relaunch) keeps the fold.
    StudioSidebar again(*rig.context);
    EXPECT_FALSE(again.isExpanded(Section::library));
    EXPECT_FALSE(again.librarySection()->isVisibleTo(&again));
    // A write of the key from elsewhere is followed.
    rig.defaults->setBool(QStringLiteral("sidebarLibraryExpanded"), true);
    EXPECT_TRUE(again.librarySection()->isVisibleTo(&again));
    // The chevron does the same as the title, once the pointer is over the header.
    again.resize(272, 700);
    again.show();
    SidebarCollapsibleSectionHeader* header = again.header(Section::tags);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(header, &enter);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return header->hoverControlsOpacity() >= 1.0; }));
    const QPoint chevron = header->chevronRect().center();
    QMouseEvent press(QEvent::MouseButtonPress, chevron, header->mapToGlobal(chevron), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, chevron, header->mapToGlobal(chevron), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(header, &press);
    QApplication::sendEvent(header, &release);
    EXPECT_FALSE(again.isExpanded(Section::tags));
}

TEST(StudioSidebar, CollectionsAppearWithTheFirstCollection)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    EXPECT_FALSE(sidebar.isShown(Section::collections));
    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection trip = store.createCollection(QStringLiteral("Trip"));
    EXPECT_TRUE(sidebar.isShown(Section::collections));
    EXPECT_EQ(sidebar.shownSections().at(1), Section::collections);
    store.deleteCollection(trip.id);
    EXPECT_FALSE(sidebar.isShown(Section::collections));
}

TEST(StudioSidebar, SettingsButtonBrowsesAndIsMarkedForEveryTab)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    SidebarItemRow* settings = sidebar.settingsButton();
    EXPECT_EQ(settings->title(), QStringLiteral("Settings"));
    EXPECT_EQ(settings->iconName(), QStringLiteral("gearshape"));
    EXPECT_FALSE(settings->isSelected());
    settings->click();
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::settings(SettingsTab::general));
    EXPECT_EQ(rig.search->backStack(), QList<StudioNavSection>{StudioNavSection::library()});
    rig.search->browse(StudioNavSection::settings(SettingsTab::privacy));
    EXPECT_TRUE(settings->isSelected());
    rig.search->browse(StudioNavSection::library());
    EXPECT_FALSE(settings->isSelected());
    EXPECT_FALSE(sidebar.isIndexingCardShown());
}

TEST(StudioSidebar, HoveringLaysNothingOutAgain)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    sidebar.resize(272, 800);
    sidebar.show();
    const int passes = sidebar.layoutPassCount();
    QList<QWidget*> targets;
    for (QWidget* row : sidebar.findChildren<SidebarItemRow*>()) targets.append(row);
    for (QWidget* header : sidebar.findChildren<SidebarCollapsibleSectionHeader*>()) targets.append(header);
    ASSERT_GT(targets.size(), 15);
    int layoutRequests = 0;
    struct Counter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::LayoutRequest) ++*count;
            return false;
        }
    } counter;
    counter.count = &layoutRequests;
    for (QWidget* w : sidebar.findChildren<QWidget*>()) w->installEventFilter(&counter);
    QApplication::processEvents();
    layoutRequests = 0;
    for (QWidget* target : targets) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(target, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(target, &leave);
    }
    StudioWindowRig::spinUntil([] { return false; }, 300);
    EXPECT_EQ(sidebar.layoutPassCount(), passes);
    EXPECT_EQ(layoutRequests, 0);
}

} // namespace

// While files index, the card itself is on screen in the shown sidebar, not
// only the slot around it.
TEST(StudioSidebar, TheIndexingCardIsVisibleWhileFilesIndex)
{
    TempFolder scratch;
    AppSettings settings;
    settings.roots = {scratch.path()};
    StudioWindowRig rig({}, settings);
    DownloadState ready;
    ready.phase = DownloadState::Phase::ready;
    rig.appModel->setDownload(ready);
    rig.search->browse(StudioNavSection::library(ResultGroupKind::images));
    StudioSidebar sidebar(*rig.context);
    sidebar.resize(272, 800);
    sidebar.show();
    IndexStatus status;
    status.activity = IndexActivity::indexing(109, 1500);
    rig.appModel->setStatus(status);
    ASSERT_TRUE(sidebar.isIndexingCardShown());
    EXPECT_TRUE(sidebar.indexingCard()->isVisible());
    EXPECT_GT(sidebar.indexingCard()->height(), 0);
}

// A wheel scroll moves the rows away from a pointer that stays still: the
// row that was under it no longer looks hovered.
TEST(StudioSidebar, AScrollClearsTheHoverOfARowThePointerNoLongerCovers)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    sidebar.resize(272, 260);
    sidebar.show();
    QScrollBar* bar = sidebar.findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    SidebarItemRow* row = sidebar.findChildren<SidebarItemRow*>().front();
    QCursor::setPos(row->mapToGlobal(row->rect().center()));
    const QPointF centre = QRectF(row->rect()).center();
    QEnterEvent enter(centre, centre, row->mapToGlobal(centre));
    QCoreApplication::sendEvent(row, &enter);
    ASSERT_TRUE(row->isHovered());
    bar->setValue(bar->maximum());
    if (row->rect().contains(row->mapFromGlobal(QCursor::pos()))) GTEST_SKIP() << "the pointer is still over the row";
    EXPECT_FALSE(row->isHovered());
}

TEST(StudioSidebar, APageOpenedElsewhereScrollsItsRowIntoView)
{
    // Pages picked from the menu bar or by a key can be marked on a row
    // below the fold of a short window; the last row of the workflows is one.
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    sidebar.resize(272, 260);
    QScrollArea* scroll = sidebar.findChild<QScrollArea*>();
    const auto rowShown = [&] {
        for (SidebarItemRow* row : sidebar.findChildren<SidebarItemRow*>()) {
            if (!row->isSelected() || row == sidebar.settingsButton()) continue;
            const QRect onViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
            return scroll->viewport()->rect().contains(onViewport);
        }
        return false;
    };
    // Opened before the window shows, as a link or a saved page opens it.
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads), true);
    QCoreApplication::processEvents();
    sidebar.show();
    EXPECT_TRUE(waitForEvents(rowShown, 5000)) << "the marked row stays below the fold";
    rig.search->browse(StudioNavSection::library(), true);
    EXPECT_TRUE(waitForEvents(rowShown, 5000)) << "the marked row stays above the fold";
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads), true);
    EXPECT_TRUE(waitForEvents(rowShown, 5000)) << "the marked row stays below the fold";
    rig.search->browse(StudioNavSection::library(), true);
    EXPECT_TRUE(waitForEvents(rowShown, 5000)) << "the marked row stays above the fold";
}

// A window shows before it has its size: a row revealed while the sidebar
// was still short is revealed again for the height it gets, so the sidebar
// does not stay scrolled past its first section's title. A scroll the user
// made is left alone.
TEST(StudioSidebar, ARowRevealedWhileTheSidebarWasShortIsRevealedAgainForItsHeight)
{
    StudioWindowRig rig;
    StudioSidebar sidebar(*rig.context);
    QScrollBar* bar = sidebar.findChild<QScrollArea*>()->verticalScrollBar();
    sidebar.resize(272, 260);
    rig.search->browse(StudioNavSection::staleAssets(StaleCleanerTab::downloads), true);
    QCoreApplication::processEvents();
    sidebar.show();
    ASSERT_TRUE(waitForEvents([&] { return bar->value() > 0; }, 5000)) << "the short sidebar never revealed its row";
    sidebar.resize(272, 900);
    EXPECT_TRUE(waitForEvents([&] { return bar->value() == 0; }, 5000)) << "still scrolled by " << bar->value();

    sidebar.resize(272, 400);
    processEventTurns(10);
    bar->setValue(40);
    sidebar.resize(272, 380);
    processEventTurns(10);
    EXPECT_EQ(bar->value(), 40);
}
