/*
 * Drives a locations section built on a window rig and checks how its rows, menus, clicks and
 * drops show up in the rig's recorded app calls, the search page and the toasts. The fixture makes
 * folders on disk, start() builds a rig from the chosen roots and then a section on its context,
 * and helpers look rows up by path. Folder diagnoses arrive asynchronously, so the tests spin the
 * event loop on a condition before they read a diagnosis or a call that depends on one. The
 * privacy shield store is shared by the whole process, so the fixture resets it before and after
 * each test.
 */
#include "studio/sidebar/SidebarDropOutline.h"
#include "studio/sidebar/SidebarItemRow.h"
#include "studio/sidebar/SidebarLocationsProbe.h"
#include "studio/sidebar/SidebarLocationsSection.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/FolderDiagnostic.h"
#include "appcore/FolderHealth.h"
#include "Platform/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Sends the key through the string table, so expectations compare with the text a user sees, which
// can differ from the key: "Reveal in Finder" comes out as "Show in File Manager".
QString words(const char* text) { return StringTable::localized(QString::fromUtf8(text)); }

// Collects toast messages for as long as it lives. The lambda captures this and the connection has
// no receiver object to end it, so the destructor must disconnect; otherwise the shared toast
// manager would call into a dead object.
struct ToastLog {
    ToastLog()
    {
        connection = QObject::connect(&ToastManager::shared(), &ToastManager::announced,
                                      [this](const QString& message) { messages << message; });
    }
    ~ToastLog() { QObject::disconnect(connection); }
    QStringList messages;
    QMetaObject::Connection connection;
};

// A separator becomes an empty string, so one list comparison covers the entries, their order and
// their grouping.
QStringList menuTexts(QMenu& menu)
{
    QStringList texts;
    for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QString() : action->text());
    return texts;
}

// Returns the first action with exactly this text, or null when the menu has none. Pass text that
// went through words() where the menu shows localized text.
QAction* menuAction(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions())
        if (action->text() == text) return action;
    return nullptr;
}

// Folders made for the test (each test its own, so the shared folder-health
// answers of one test never meet another's) and a window rig choosing them.
class SidebarLocations : public ::testing::Test {
protected:
    // Shield off, ghost hiding on, nothing cloaked. The tests rely on hiding being on already: the
    // first one cloaks folders and turns the shield on without setting it.
    void SetUp() override
    {
        PrivacyShieldStore& shield = PrivacyShieldStore::shared();
        shield.setIsActive(false);
        shield.setHideGhostFolders(true);
        shield.setCloakedFolderPaths({});
    }
    // The same reset keeps cloaked paths of this test's temporary folder from reaching later tests
    // in the process. It runs before the fixture's members are destroyed, so a living section
    // still sees the change.
    void TearDown() override { SetUp(); }

    // Creates the folder on disk. A test that needs a missing folder takes the path from
    // folders.file() alone and never creates it.
    QString makeFolder(const QString& name)
    {
        const QString path = folders.file(name);
        QDir().mkpath(path);
        return path;
    }
    // Builds the rig before the section, because the section works on the rig's context. A second
    // call in one test replaces both, so row pointers from before it must not be used again.
    void start(const QStringList& roots)
    {
        AppSettings settings;
        settings.roots = roots;
        rig = std::make_unique<StudioWindowRig>(std::function<void(UserDefaults&)>{}, settings);
        section = std::make_unique<SidebarLocationsSection>(*rig->context);
        section->resize(260, 400);
    }
    // Plays the indexer's part by editing the status. The list is replaced whole, so folders named
    // in an earlier call are no longer reported.
    void markUnreadable(const QStringList& roots)
    {
        rig->appModel->editStatus([&](IndexStatus& status) { status.unreadableRoots = roots; });
    }
    // The pointer leads into the section's own list; look the row up again after a change instead
    // of keeping it. Null means the folder has no row, for example because it is hidden.
    const SidebarLocationsSection::FolderRow* row(const QString& path) const
    {
        for (const auto& spec : section->folderRows())
            if (spec.path == path) return &spec;
        return nullptr;
    }
    // Relies on folderRows() and rows() running in parallel: the spec at index i describes the
    // widget at index i.
    SidebarItemRow* rowWidget(const QString& path) const
    {
        const auto& specs = section->folderRows();
        for (std::size_t i = 0; i < specs.size(); ++i)
            if (specs[i].path == path) return section->rows()[i];
        return nullptr;
    }
    // Looks the row up anew on each poll, since the list may change while events run. A row that
    // is not there counts as not yet, not as a failure.
    bool waitForStatus(const QString& path, SidebarFolderStatus status)
    {
        return StudioWindowRig::spinUntil([&] {
            const auto* spec = row(path);
            return spec && spec->status == status;
        });
    }

    // The order of these members matters: they are destroyed in reverse, so the section goes
    // before the rig whose context it uses, and the folders on disk go last.
    TempFolder folders;
    std::unique_ptr<StudioWindowRig> rig;
    std::unique_ptr<SidebarLocationsSection> section;
};

} // namespace

TEST_F(SidebarLocations, WithoutListedFoldersOnlyTheAddRowShows)
{
    start({});
    ASSERT_NE(section->addRow(), nullptr);
    EXPECT_TRUE(section->rows().empty());
    EXPECT_EQ(section->addRow()->title(), words("Add Folder to Index…"));
    EXPECT_EQ(section->addRow()->iconName(), QStringLiteral("plus.circle"));
    EXPECT_FALSE(section->addRow()->isSelected());
    // The rig's app counts the request, so the click can be checked without a folder dialog.
    section->addRow()->click();
    EXPECT_EQ(rig->app.chooseFolderCount, 1);

    // Every chosen folder cloaked while the shield hides ghost folders: the
    // same, and back to rows when the shield goes off.
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("b"));
    start({a, b});
    EXPECT_EQ(section->rows().size(), 2u);
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setCloakedFolderPaths({a, b});
    // Hiding needs all three: the path cloaked, ghost hiding on (from SetUp) and the shield
    // active. The expectations follow without spinning, so the section has to react to the store
    // at once.
    shield.setIsActive(true);
    EXPECT_TRUE(section->rows().empty());
    EXPECT_NE(section->addRow(), nullptr);
    shield.setIsActive(false);
    EXPECT_EQ(section->rows().size(), 2u);
    // The add row stands in only while no folder row is visible; with two rows back it is null
    // again.
    EXPECT_EQ(section->addRow(), nullptr);
    // With the shield off a cloaked folder keeps its row, and only its icon and tooltip tell that
    // it is cloaked.
    EXPECT_EQ(rowWidget(a)->iconName(), QStringLiteral("eye.slash"));
    EXPECT_EQ(rowWidget(a)->toolTip(), QStringLiteral("a: hidden by Privacy Shield"));
}

TEST_F(SidebarLocations, UnavailableFoldersShowTheirDiagnosisFoundOffTheGuiThread)
{
    const QString fine = makeFolder(QStringLiteral("Music"));
    const QString unreadable = makeFolder(QStringLiteral("locked"));
    // Only a path is formed here and nothing is created, which is what leads to "Folder not
    // found".
    const QString missing = folders.file(QStringLiteral("gone"));
    // A random name directly under a mount root stands for a drive that is not there, so the
    // diagnosis is a missing drive and not a missing folder. The last part, "Work", is the name
    // the row shows.
    const QString unplugged = FolderDiagnostic::mountRoots().first() + QStringLiteral("no-drive-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("/Work");
    start({fine, unreadable, missing, unplugged});
    // The indexer could not read this one, though it can be listed now.
    markUnreadable({unreadable});

    ASSERT_TRUE(waitForStatus(missing, SidebarFolderStatus::folderNotFound));
    ASSERT_TRUE(waitForStatus(unplugged, SidebarFolderStatus::driveNotConnected));
    ASSERT_TRUE(waitForStatus(unreadable, SidebarFolderStatus::needsAccess));
    // Nothing is expected to change for this folder, so its status is read after the other three
    // answers have come in, not waited for.
    EXPECT_EQ(row(fine)->status, SidebarFolderStatus::ordinary);

    // An ordinary row has its full path as tooltip and an icon that can depend on the folder, here
    // "music.note" for "Music". A problem row has "name: problem" and the icon of its problem.
    const struct {
        QString path;
        const char* symbol;
        QString tooltip;
    } cases[] = {
        {fine, "music.note", fine},
        {unreadable, "lock.triangle.fill", QStringLiteral("locked: Needs access")},
        {missing, "folder.badge.questionmark", QStringLiteral("gone: Folder not found")},
        {unplugged, "externaldrive.badge.xmark", QStringLiteral("Work: Drive not connected")},
    };
    for (const auto& c : cases) {
        SidebarItemRow* widget = rowWidget(c.path);
        ASSERT_NE(widget, nullptr) << c.symbol;
        EXPECT_EQ(widget->iconName(), QString::fromUtf8(c.symbol));
        EXPECT_EQ(widget->toolTip(), c.tooltip);
        EXPECT_EQ(widget->title(), SidebarLocationsRules::folderName(c.path));
        EXPECT_EQ(widget->count(), std::nullopt);
    }
}

TEST_F(SidebarLocations, ClicksOpenAFolderOrDiagnoseItAgain)
{
    const QString fine = makeFolder(QStringLiteral("fine"));
    const QString unreadable = makeFolder(QStringLiteral("locked"));
    const QString missing = folders.file(QStringLiteral("gone"));
    start({fine, unreadable, missing});
    markUnreadable({unreadable});
    ASSERT_TRUE(waitForStatus(missing, SidebarFolderStatus::folderNotFound));
    ASSERT_TRUE(waitForStatus(unreadable, SidebarFolderStatus::needsAccess));
    // Taken after the diagnoses have arrived, so that row builds on the way there do not count
    // against the clicks below.
    const int builds = section->rowBuilds();

    // An ordinary folder opens within the click itself, so no spinning is needed. The two problem
    // rows below are diagnosed again first, and their result comes later.
    rowWidget(fine)->click();
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::folder(fine));
    EXPECT_TRUE(rowWidget(fine)->isSelected());
    EXPECT_FALSE(rowWidget(missing)->isSelected());
    EXPECT_TRUE(rig->app.unlockedFolders.isEmpty());

    // A folder that can be listed but is still reported unreadable asks for access.
    rowWidget(unreadable)->click();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig->app.unlockedFolders.isEmpty(); }));
    EXPECT_EQ(rig->app.unlockedFolders, QStringList{unreadable});
    rowWidget(missing)->click();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig->app.locatedFolders.isEmpty(); }));
    EXPECT_EQ(rig->app.locatedFolders, QStringList{missing});
    // Clicks on problem rows do not navigate: the page is still the one the first click opened.
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::folder(fine));
    // Neither the page change nor the clicks made the rows anew.
    EXPECT_EQ(section->rowBuilds(), builds);
}

TEST_F(SidebarLocations, AClickOnAHungFolderActsOnTheLastDiagnosisAfterTheTimeOut)
{
    const QString missing = folders.file(QStringLiteral("gone"));
    start({missing});
    ASSERT_TRUE(waitForStatus(missing, SidebarFolderStatus::folderNotFound));
    // A check still under way could answer the click early, so it has to finish before the starter
    // is replaced by one that does nothing.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !FolderHealth::shared().isChecking(missing); }));
    // From now on no check comes back, as on a mount that stopped answering.
    section->probe().setCheckStarter([](const QStringList&) {});
    QElapsedTimer clock;
    clock.start();
    rowWidget(missing)->click();
    // One pass over the pending events shows that click() returned without an answer and that
    // nothing was decided at once.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig->app.locatedFolders.isEmpty()) << "the click must not wait on the GUI thread";
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig->app.locatedFolders.isEmpty(); }));
    // Answered by the time-out (a coarse timer may fire a little early), not at once.
    EXPECT_GE(clock.elapsed(), SidebarLocationsProbe::clickTimeoutMs / 2);
    // The last known diagnosis was folderNotFound, so the time-out leads to locating the folder
    // and not to asking for access.
    EXPECT_EQ(rig->app.locatedFolders, QStringList{missing});
    EXPECT_TRUE(rig->app.unlockedFolders.isEmpty());
}

TEST_F(SidebarLocations, MenusOfOrdinaryAndProblemRows)
{
    const QString fine = makeFolder(QStringLiteral("fine"));
    const QString missing = folders.file(QStringLiteral("gone"));
    start({fine, missing});
    ASSERT_TRUE(waitForStatus(missing, SidebarFolderStatus::folderNotFound));
    QStringList revealed;
    // Records the paths in place of the rig's reveal action. The lambda refers to a local list
    // that the rig outlives, so nothing may trigger a reveal after the test body ends.
    rig->search->desktop.reveal = [&](const QStringList& paths) { revealed << paths; };

    QMenu ordinary;
    // Fills a menu the test owns and never pops up, so its actions can be read and triggered
    // directly.
    section->fillFolderMenu(ordinary, fine);
    EXPECT_EQ(menuTexts(ordinary), (QStringList{words("Cloak in Privacy Shield (Ghost Folder)"), QString(),
                                                words("Reveal in Finder"), QString(), words("Remove from Index")}));
    EXPECT_EQ(words("Reveal in Finder"), QStringLiteral("Show in File Manager"));
    menuAction(ordinary, words("Reveal in Finder"))->trigger();
    EXPECT_EQ(revealed, QStringList{fine});
    menuAction(ordinary, words("Remove from Index"))->trigger();
    EXPECT_EQ(rig->app.removedFolders, QStringList{fine});

    QMenu problem;
    section->fillFolderMenu(problem, missing);
    // A folder with a problem gets neither the cloak nor the reveal entry; the repair entries take
    // their place, and removal stays last in both menus.
    EXPECT_EQ(menuTexts(problem),
              (QStringList{words("Grant Access (1-Click)…"), words("Locate Moved Folder…"), words("System Settings…"),
                           QString(), words("Remove from Index")}));
    menuAction(problem, words("Grant Access (1-Click)…"))->trigger();
    menuAction(problem, words("Locate Moved Folder…"))->trigger();
    menuAction(problem, words("System Settings…"))->trigger();
    menuAction(problem, words("Remove from Index"))->trigger();
    EXPECT_EQ(rig->app.unlockedFolders, QStringList{missing});
    EXPECT_EQ(rig->app.locatedFolders, QStringList{missing});
    EXPECT_EQ(rig->app.permissionAssistantCount, 1);
    // The rig's list grows over the whole test, so it still holds the folder removed through the
    // ordinary menu, in order of removal.
    EXPECT_EQ(rig->app.removedFolders, (QStringList{fine, missing}));
}

TEST_F(SidebarLocations, CloakingTheOpenFolderUnderTheShieldGoesHomeFirst)
{
    const QString photos = makeFolder(QStringLiteral("Photos"));
    const QString other = makeFolder(QStringLiteral("other"));
    start({photos, other});
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    shield.setIsActive(true);
    shield.setHideGhostFolders(true);
    rig->search->browse(StudioNavSection::folder(photos), true);
    // Created after the setup, so message 0 belongs to the cloaking and message 1 to the
    // uncloaking. value() yields an empty string for a missing message, which fails the comparison
    // instead of ending the run.
    ToastLog toasts;

    QMenu menu;
    section->fillFolderMenu(menu, photos);
    // Photos is the open page, and with the shield on cloaking hides it, so the page has to change
    // to the library.
    menuAction(menu, words("Cloak in Privacy Shield (Ghost Folder)"))->trigger();
    EXPECT_TRUE(shield.isCloaked(photos));
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::library());
    EXPECT_EQ(toasts.messages.value(0), QStringLiteral("Cloaked Photos (Hidden when Privacy Shield is on)"));
    // The folder is now hidden from the section.
    ASSERT_EQ(section->folderRows().size(), 1u);
    EXPECT_EQ(section->folderRows().front().path, other);

    // Uncloaking with the shield off stays on the page shown.
    shield.setIsActive(false);
    // The cloaking above moved the page to the library, so the folder is opened again before its
    // menu is used.
    rig->search->browse(StudioNavSection::folder(photos), true);
    QMenu again;
    section->fillFolderMenu(again, photos);
    menuAction(again, words("Uncloak from Privacy Shield"))->trigger();
    EXPECT_FALSE(shield.isCloaked(photos));
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::folder(photos));
    EXPECT_EQ(toasts.messages.value(1), QStringLiteral("Uncloaked Photos"));

    // Cloaking another folder than the open one leaves the page alone.
    shield.setIsActive(true);
    // Photos is open and no longer cloaked, so hiding the other folder must not touch the page
    // even with the shield on.
    section->toggleCloak(other, false);
    EXPECT_EQ(rig->search->navSection(), StudioNavSection::folder(photos));
}

namespace {

// Sends a drag over the section and drops it; whether the drop was taken.
bool dropOn(QWidget& target, const QList<QUrl>& urls)
{
    // The events only point to this data, so it must outlive both of them.
    auto mime = std::make_unique<QMimeData>();
    // For an empty list no URLs are set at all, which gives a drag without anything to add.
    if (!urls.isEmpty()) mime->setUrls(urls);
    const QPoint at(20, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // The enter comes first, as in a real drag; a drop is meant for a widget that has already
    // taken the enter.
    QApplication::sendEvent(&target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

} // namespace

TEST_F(SidebarLocations, DroppedFoldersAreAddedFilesAndEmptyDropsAreNot)
{
    start({});
    const QString first = makeFolder(QStringLiteral("first"));
    const QString second = makeFolder(QStringLiteral("second"));
    const QString file = folders.file(QStringLiteral("note.txt"));
    {
        // The inner scope closes the file, so it is complete on disk before it is dropped.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("x");
    }

    EXPECT_FALSE(dropOn(*section, {}));
    // Accepted only means that the drop carried URLs. Whether a path is a folder shows later in
    // addedFolders, so a file and a path that does not exist are taken too but add nothing.
    EXPECT_TRUE(dropOn(*section, {QUrl::fromLocalFile(file)}));
    EXPECT_TRUE(dropOn(*section, {QUrl::fromLocalFile(folders.file(QStringLiteral("nowhere")))}));
    // Of several folders in one drop only the first is added, so the final list holds "first" and
    // not "second".
    EXPECT_TRUE(dropOn(*section, {QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)}));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !rig->app.addedFolders.isEmpty(); }));
    // Give a wrongly added file or second folder its chance to arrive.
    StudioWindowRig::spinUntil([] { return false; }, 300);
    EXPECT_EQ(rig->app.addedFolders, QStringList{first});
    EXPECT_FALSE(section->isDropTarget());
}

TEST_F(SidebarLocations, TheOutlineFollowsAHoveringDrag)
{
    start({makeFolder(QStringLiteral("a"))});
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(folders.path())});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(section.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(section->isDropTarget());
    EXPECT_TRUE(section->dropOutline()->isShown());
    // With this attribute mouse events pass through the outline to the widgets beneath it.
    EXPECT_TRUE(section->dropOutline()->testAttribute(Qt::WA_TransparentForMouseEvents));
    QDragLeaveEvent leave;
    QApplication::sendEvent(section.get(), &leave);
    EXPECT_FALSE(section->isDropTarget());
    EXPECT_FALSE(section->dropOutline()->isShown());
}

TEST_F(SidebarLocations, StatusTicksAndPageChangesNeverRebuildTheRows)
{
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("b"));
    start({a, b});
    // A condition that is never true turns spinUntil into a plain wait of 200 ms with events
    // running.
    StudioWindowRig::spinUntil([] { return false; }, 200);  // the first health answers
    const int builds = section->rowBuilds();
    // Kept to compare addresses later: the same widget must still be in front, whatever the build
    // counter says.
    SidebarItemRow* first = section->rows().front();
    // Each of the 20 ticks stores a different file count, so each is a real status change and not
    // a repeat that could be ignored.
    for (int tick = 1; tick <= 20; ++tick)
        rig->appModel->editStatus([&](IndexStatus& status) { status.files = tick; });
    rig->search->browse(StudioNavSection::folder(b), true);
    rig->search->browse(StudioNavSection::applications(), true);
    EXPECT_EQ(section->rowBuilds(), builds);
    EXPECT_EQ(section->rows().front(), first);

    // A new chosen folder does.
    rig->appModel->editSettings([&](AppSettings& settings) { settings.roots << makeFolder(QStringLiteral("c")); });
    EXPECT_EQ(section->rows().size(), 3u);
    // Asks only for more builds than before, not for exactly one, since a new folder may cause
    // several.
    EXPECT_GT(section->rowBuilds(), builds);
}

TEST_F(SidebarLocations, EverySymbolTheSectionNamesIsBundled)
{
    start({});
    // This list is kept by hand, so an icon newly used by the section has to be added here to be
    // covered.
    for (const char* symbol :
         {"app.dashed", "laptopcomputer", "arrow.down.circle", "doc.text", "photo.on.rectangle.angled", "film",
          "music.note", "hammer", "externaldrive", "house", "folder", "eye.slash", "lock.triangle.fill",
          "externaldrive.badge.xmark", "folder.badge.questionmark", "plus", "plus.circle", "eye", "eye.slash.fill"})
        EXPECT_TRUE(SymbolIcons::has(QString::fromUtf8(symbol))) << symbol;
}
