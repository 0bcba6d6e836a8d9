// The column browser: its state rules (trimming, renames, root rows and
// titles, inspector width), the folder listing of a column on real folders,
// clicks, going left, entering folders, scroll serialisation and the
// re-reading of folders while the index's count keeps changing.
#include "studio/views/columns/MillerColumn.h"
#include "studio/views/columns/MillerColumnModel.h"
#include "studio/views/columns/MillerColumnState.h"
#include "studio/views/columns/MillerDirectoryColumn.h"
#include "studio/views/inspector/StudioColumnInspectorView.h"
#include "studio/views/columns/StudioMillerColumnView.h"
#include "appcore/StudioNotifications.h"
#include "studiowindow/StudioWindowRig.h"

#include "components/ApplicationAppearance.h"
#include "components/StringTable.h"
#include "components/PlatformFlags.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "Platform/NotificationCenter.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QListView>
#include <QApplication>
#include <QMouseEvent>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <utime.h>

namespace {

// The closing true is what sets isFolder; the kind stays doc. The rename test relies on the flag
// surviving a rewrite of the path.
ResultRow folderRow(const QString& path)
{
    return ResultRow::fromFile(path, FileKind::doc, std::nullopt, std::nullopt, std::nullopt, true);
}

// The path need not exist on disk: several tests pass made-up ones such as /r/one.txt to check
// rules that read no folder.
ResultRow columnRow(const QString& path, FileKind kind = FileKind::doc)
{
    return ResultRow::fromFile(path, kind);
}

// Keeps the order of the rows, so comparing two of these lists checks sorting as well as content.
QStringList urls(const std::vector<ResultRow>& rows)
{
    QStringList list;
    for (const ResultRow& row : rows) list << row.url;
    return list;
}

// Lists the column numbers that have an entry. The tests compare with ascending lists, so the
// container must iterate in key order.
std::vector<int> keys(const auto& map)
{
    std::vector<int> list;
    for (const auto& entry : map) list.push_back(entry.first);
    return list;
}

// The age matters because a column sorts files newest first. A failed ASSERT leaves this helper
// but not the test that called it.
void touch(const QString& path, qint64 secondsAgo = 0)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    // Closed before the times are set: data flushed afterwards would move the modification time
    // back to now.
    file.close();
    const time_t when = time(nullptr) - secondsAgo;
    utimbuf times{when, when};
    ::utime(QFile::encodeName(path).constData(), &times);
}

void makeDir(const QString& path)
{
    ASSERT_TRUE(QDir().mkpath(path));
}

// A press and release (and for a double click a second press as a double
// click and its release) at `at` of `widget`, as the window system sends them.
void sendClick(QWidget* widget, const QPoint& at, Qt::KeyboardModifiers modifiers, bool twice = false)
{
    const QPointF local(at);
    // Both positions come from the same point, so a handler gets the same answer whether it reads
    // local or global coordinates.
    const QPointF global(widget->mapToGlobal(at));
    const auto send = [&](QEvent::Type type) {
        // A mouse event reports the buttons held after it happened. On release the left button is
        // still named as the cause but is no longer held.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, local, global, Qt::LeftButton, held, modifiers);
        // sendEvent delivers before it returns, so the event can live on the stack and the handler
        // has run by the next line.
        QApplication::sendEvent(widget, &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    if (!twice) return;
    // The double click event takes the place of the second press, giving press, release, double
    // click, release.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
}

} // namespace

// ---- state rules ----

TEST(MillerColumnState, TrimKeepsColumnsOnThePath)
{
    MillerColumnState state;
    // Column 0 lists the root and column k + 1 lists columnPath[k]. One open folder therefore
    // leaves columns 0 and 1, and trim() must drop 2 and 3.
    state.columnPath = {"/r/A"};
    for (int k = 0; k <= 3; ++k) {
        state.columnRows[k] = {columnRow(QStringLiteral("/r/f%1").arg(k))};
        state.columnSelections[k] = columnRow(QStringLiteral("/r/f%1").arg(k));
    }
    state.trim();
    EXPECT_EQ(keys(state.columnRows), (std::vector<int>{0, 1}));
    EXPECT_EQ(keys(state.columnSelections), (std::vector<int>{0, 1}));
}

// Each case starts from the same fresh state, applies one rename and compares the path, the rows
// of column 2 and its selection. Renaming /x/A to /x/B, for example, turns /x/A/App/f.txt into
// /x/B/App/f.txt.
TEST(MillerColumnState, RenamesRewritePathsRowsAndSelections)
{
    struct Case {
        const char* name;
        QString from, to;
        QStringList path;
        QStringList rows2;
        QString selection2;
    };
    const std::vector<Case> cases = {
        {"folder on the path", "/x/A", "/x/B", {"/x/B", "/x/B/App"}, {"/x/B/App/f.txt", "/x/B/App/g.txt"},
         "/x/B/App/f.txt"},
        // A sibling sharing the prefix stays: the match needs a whole component.
        {"prefix sibling", "/x/Pro", "/x/Done", {"/x/A", "/x/A/App"}, {"/x/A/App/f.txt", "/x/A/App/g.txt"},
         "/x/A/App/f.txt"},
        {"selected file", "/x/A/App/f.txt", "/x/A/App/h.txt", {"/x/A", "/x/A/App"},
         {"/x/A/App/h.txt", "/x/A/App/g.txt"}, "/x/A/App/h.txt"},
        {"unrelated", "/elsewhere/q", "/elsewhere/r", {"/x/A", "/x/A/App"}, {"/x/A/App/f.txt", "/x/A/App/g.txt"},
         "/x/A/App/f.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MillerColumnState state;
        state.baseRootFolder = QStringLiteral("/x");
        state.columnPath = {"/x/A", "/x/A/App"};
        state.columnRows[0] = {folderRow("/x/A"), folderRow("/x/Projects"), folderRow("/x/Pro")};
        // Column 1 has no entry, so the rename also has to cope with a column whose rows have not
        // arrived.
        state.columnRows[2] = {columnRow("/x/A/App/f.txt"), columnRow("/x/A/App/g.txt")};
        state.columnSelections[2] = columnRow("/x/A/App/f.txt");
        state.applyRenamedPath(c.from, c.to);
        EXPECT_EQ(state.columnPath, c.path);
        EXPECT_EQ(urls(state.columnRows[2]), c.rows2);
        EXPECT_EQ(state.columnSelections[2].url, c.selection2);
        // The name is held apart from the url and has to follow it: when f.txt becomes h.txt, a
        // row with only its url rewritten would still show the old name.
        EXPECT_EQ(state.columnSelections[2].name, QFileInfo(c.selection2).fileName());
        // In the sibling case a plain prefix match on /x/Pro would turn this row into /x/Doneects.
        EXPECT_EQ(state.columnRows[0][1].url, QStringLiteral("/x/Projects"));
        // The revision goes from 0 to 1 in each case, even for the rename that touches no path
        // here.
        EXPECT_EQ(state.directoryRevision, 1);
        EXPECT_EQ(*state.baseRootFolder, QStringLiteral("/x"));
        // In the first case this row is the renamed folder itself, so rewriting it must keep the
        // folder flag.
        EXPECT_TRUE(state.columnRows[0][0].isFolder);
    }
}

TEST(MillerColumnRules, InspectorWidth)
{
    // Two open folders make three columns. The result fits columns of 250 with a hairline of 0.5
    // each: 1200 - 3 * 250.5 = 448.5.
    EXPECT_DOUBLE_EQ(StudioMillerColumnView::inspectorWidth(1200, 2), 448.5);
    // Seven columns need more than the 1200 there is, so the lower limit of 340 applies.
    EXPECT_DOUBLE_EQ(StudioMillerColumnView::inspectorWidth(1200, 6), 340);
    // One column would leave 590 - 250.5 = 339.5, just under the limit, so this checks its edge.
    EXPECT_DOUBLE_EQ(StudioMillerColumnView::inspectorWidth(590, 0), 340);
}

TEST(MillerColumnRules, RootTitlesAndRows)
{
    StudioWindowRig rig;
    SearchModel& search = *rig.search;
    const std::vector<ResultRow> feed = {columnRow("/f/new.txt"), columnRow("/f/old.txt")};
    search.setAllRecentRows(feed);
    ResultSet results;
    results.ranked = {columnRow("/r/one.txt")};
    results.weaker = {columnRow("/r/two.txt")};

    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Files"));
    // The root folder's name, from the string table.
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, QStringLiteral("/")),
              StringTable::localized(QStringLiteral("Macintosh HD")));
    // A root folder passed in gives the title through its last path component, here "Work".
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, QStringLiteral("/home/me/Work")), QStringLiteral("Work"));
    search.setNavSection(StudioNavSection::library(ResultGroupKind::screenshots));
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Screenshots"));
    search.setNavSection(StudioNavSection::library(ResultGroupKind::images));
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Pictures"));
    search.setNavSection(StudioNavSection::folder("/home/me/Notes"));
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Notes"));
    search.setNavSection(StudioNavSection::recent());
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Files"));

    // Results with an empty query and no picture: the feed, not the results.
    search.setResults(results);
    search.setHasResults(true);
    // Having results is not enough to change the title; that takes a query text or a query
    // picture.
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Files"));
    // Compared with the model's sorted rows and not with the feed as given, because the order is
    // the model's to decide.
    EXPECT_EQ(urls(StudioMillerColumnView::rootRows(search)), urls(search.sortedRecentRows()));

    // The pixels are never filled in: the presence of a picture is what switches the title.
    search.setQueryImageThumbnail(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Similar Items"));
    // Taken away before the query is set, so that the next title can come from the text alone.
    search.setQueryImageThumbnail(std::nullopt);
    search.setQuery(QStringLiteral("one"));
    // Given again after setQuery, so the check does not depend on what a changed query does to
    // earlier results.
    search.setResults(results);
    search.setHasResults(true);
    EXPECT_EQ(StudioMillerColumnView::rootColumnTitle(search, std::nullopt), QStringLiteral("Search Results"));
    search.setShowWeaker(true);
    // The weaker rows follow the ranked ones; with the switch off they are left out altogether.
    EXPECT_EQ(urls(StudioMillerColumnView::rootRows(search)), (QStringList{"/r/one.txt", "/r/two.txt"}));
    search.setShowWeaker(false);
    EXPECT_EQ(urls(StudioMillerColumnView::rootRows(search)), (QStringList{"/r/one.txt"}));
}

// ---- folder listing of one column ----

class MillerListing : public ::testing::Test {
protected:
    // The shield store is shared by the process. Resetting it in the destructor also works when an
    // ASSERT has ended a test early.
    ~MillerListing() override
    {
        PrivacyShieldStore::shared().setIsActive(false);
        PrivacyShieldStore::shared().setCloakedFolderPaths({});
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Lists `folder` and waits for the rows.
    std::vector<ResultRow> list(const QString& folder)
    {
        // The constructor starts the listing and the column already counts as loading when it
        // returns. The rows arrive while spinUntil runs events.
        MillerDirectoryColumn column(folder, 0, *rig.search);
        EXPECT_TRUE(column.isLoading());
        EXPECT_TRUE(StudioWindowRig::spinUntil([&] { return !column.isLoading(); }));
        // Handed back by value because the column is destroyed at the end of this function.
        return column.rows();
    }
    // Declared before the rig, so the rig is destroyed first and the folder is still there while
    // it shuts down.
    TempFolder dir;
    StudioWindowRig rig;
};

TEST_F(MillerListing, ListingTable)
{
    makeDir(path("tree/b"));
    // Sorting by character code would put B2 before a and b; ignoring case gives a, b, B2.
    makeDir(path("tree/B2"));
    makeDir(path("tree/a"));
    // This and x.app are both directories on disk, but the bundle must list as a folder and the
    // other as an application.
    makeDir(path("tree/y.bundle"));
    makeDir(path("tree/x.app"));
    makeDir(path("tree/hidden"));
    touch(path("tree/hidden/.one"));
    touch(path("tree/hidden/.two"));
    // With ages of 500 and 10 seconds, a-new.txt must come before z-old.txt.
    touch(path("tree/z-old.txt"), 500);
    touch(path("tree/a-new.txt"), 10);
    touch(path("tree/.secret"));
    makeDir(path("tree/vault"));

    struct Case {
        const char* name;
        bool shield;
        QStringList names;
    };
    const std::vector<Case> cases = {
        // Folders by name (letter case ignored), then applications, then
        // files newest first; hidden entries never show.
        {"shield off", false, {"a", "b", "B2", "hidden", "vault", "y.bundle", "x.app", "a-new.txt", "z-old.txt"}},
        {"cloaked folder", true, {"a", "b", "B2", "hidden", "y.bundle", "x.app", "a-new.txt", "z-old.txt"}},
    };
    // The path is cloaked in both cases and the active flag alone changes, so the first case shows
    // that a listed path hides nothing while the shield is off.
    PrivacyShieldStore::shared().setCloakedFolderPaths({path("tree/vault")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrivacyShieldStore::shared().setIsActive(c.shield);
        const std::vector<ResultRow> rows = list(path("tree"));
        QStringList names;
        for (const ResultRow& row : rows) names << row.name;
        EXPECT_EQ(names, c.names);
        for (const ResultRow& row : rows) {
            SCOPED_TRACE(row.name.toStdString());
            // The expected flag follows from the names used here: "vault" has no dot and is a
            // folder, "y.bundle" is the exception with one, and "x.app" must not count as a
            // folder.
            EXPECT_EQ(row.isFolder, !row.name.contains(u'.') || row.name.endsWith(QLatin1String(".bundle")));
            // The two dot files are counted here although the listing of that folder, checked
            // below, comes out empty.
            if (row.name == QLatin1String("hidden")) EXPECT_EQ(row.info.value(QStringLiteral("items")), "2");
            if (row.name == QLatin1String("x.app")) EXPECT_TRUE(row.isApplication());
        }
    }
    EXPECT_TRUE(list(path("tree/hidden")).empty());
    // A folder that does not exist has to finish loading with no rows; list() would report a
    // failure if it stayed in the loading state.
    EXPECT_TRUE(list(path("missing")).empty());
}

// Starts two requests and answers them in reverse order. The second must fill the column, and the
// late answer to the first must be dropped.
TEST_F(MillerListing, OnlyTheNewestRequestApplies)
{
    // A lister whose answers the test releases in its own order.
    std::mutex lock;
    // The lister uses the lock, this condition and the set by reference, so they are declared
    // before the column and outlive it.
    std::condition_variable turn;
    QSet<QString> released;
    // The stop token is ignored, so the replaced request still returns a hit and the column itself
    // has to throw it away.
    auto lister = [&](const QString& folder, std::stop_token) {
        std::unique_lock hold(lock);
        // The predicate is checked before sleeping, so a release that comes before the worker gets
        // here is not missed.
        turn.wait(hold, [&] { return released.contains(folder); });
        SearchHit hit;
        hit.path = folder + QStringLiteral("/inside.txt");
        return std::vector<SearchHit>{hit};
    };
    MillerDirectoryColumn column(QStringLiteral("/first"), 0, *rig.search, lister);
    column.setFolder(QStringLiteral("/second"));
    // The identity joins the folder and the revision, which is still 0 here.
    EXPECT_EQ(column.taskIdentity(), QStringLiteral("/second:0"));
    int reports = 0;
    // Connecting this late loses no report, since both requests are still held in the lister.
    QObject::connect(&column, &MillerDirectoryColumn::loaded, [&] { ++reports; });
    {
        std::lock_guard hold(lock);
        released.insert(QStringLiteral("/second"));
    }
    turn.notify_all();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !column.isLoading(); }));
    {
        std::lock_guard hold(lock);
        released.insert(QStringLiteral("/first"));
    }
    turn.notify_all();
    // Once the pool is idle the first request has given its answer, and processEvents delivers
    // whatever it queued. Checking sooner could pass simply because the late answer had not
    // arrived.
    QThreadPool::globalInstance()->waitForDone(10'000);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
    ASSERT_EQ(column.rows().size(), 1u);
    EXPECT_EQ(column.rows()[0].url, QStringLiteral("/second/inside.txt"));
}

TEST_F(MillerListing, ReloadClearsAVanishedSelectionOnlyForItsOwnFolder)
{
    makeDir(path("f"));
    // The ages put gone.txt, the newer file, in front of keep.txt, which is why rows[0] below is
    // the one to delete.
    touch(path("f/keep.txt"), 20);
    touch(path("f/gone.txt"));
    SearchModel& search = *rig.search;
    MillerDirectoryColumn column(path("f"), 0, search);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return !column.isLoading(); }));
    const std::vector<ResultRow> rows = column.rows();
    const ResultRow gone = rows[0];
    ASSERT_EQ(gone.name, QStringLiteral("gone.txt"));

    // A navigation list from another folder is left alone.
    const std::vector<ResultRow> other = {columnRow("/other/x.txt")};
    search.setColumnNavigationRows(other);
    search.setSelection(gone.id);
    // The model keeps the current row and the set of selected rows separately, so both are filled
    // here and both are checked at the end.
    search.setSelectedIDs({gone.id});
    ASSERT_TRUE(QFile::remove(path("f/gone.txt")));
    // A new revision makes the column read the same folder again.
    column.setRevision(1);
    EXPECT_FALSE(column.isLoading());  // rows stay on screen while it reads again
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return column.rows().size() == 1; }));
    EXPECT_EQ(urls(*search.columnNavigationRows()), urls(other));
    // The deleted file stays selected, because the navigation rows belong to /other and this
    // column must not act on them.
    EXPECT_EQ(search.selection(), gone.id);

    // Its own listing follows, and the vanished selection is cleared.
    search.setColumnNavigationRows(rows);
    // The navigation rows are now the first listing of this folder, still with gone.txt in it, so
    // this reload has something to replace.
    column.setRevision(2);
    // The row count is 1 before and after this reload and could not show that it finished. Loads
    // are counted instead: the first one, revision 1 and revision 2 make three.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return column.completedLoads() == 3; }));
    EXPECT_EQ(urls(*search.columnNavigationRows()), (QStringList{path("f/keep.txt")}));
    EXPECT_FALSE(search.selection());
    EXPECT_TRUE(search.selectedIDs().isEmpty());
}

// ---- the view ----

class MillerView : public ::testing::Test {
protected:
    // The rig is built from settings that name the temporary folder as root, so dir has to be
    // constructed before it.
    MillerView()
        : rig({}, settingsWithRoot()), view(*rig.context)
    {
        makeTree();
        // The window model reads the browser's navigation rows in this mode.
        rig.search->setViewMode(StudioViewMode::columns);
        view.resize(1200, 600);
    }
    AppSettings settingsWithRoot()
    {
        AppSettings settings;
        settings.roots = {dir.path()};
        return settings;
    }
    void makeTree()
    {
        // mkpath creates missing parents, so "A/B/C" also makes A and A/B.
        for (const char* folder : {"A/B/C", "A/B2", "D"}) makeDir(path(folder));
        touch(path("A/a.txt"));
        touch(path("A/B/b.txt"));
        touch(path("A/B/C/c.txt"));
        touch(path("D/d.png"));
    }
    QString path(const QString& name) const { return dir.path() + u'/' + name; }
    // Shows the root folder as the folder section and waits for its listing.
    void showRoot()
    {
        rig.search->setNavSection(StudioNavSection::folder(dir.path()));
        view.show();
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled(); }));
    }
    // Refreshes the view on each poll, so that pending changes are taken in before the loaders are
    // asked. Useful as a condition for spinUntil, not as a mere query.
    bool settled()
    {
        view.refresh();
        // The upper bound is included because n open folders make n + 1 columns. A column without
        // a loader, as in a feed, has nothing to wait for.
        for (int k = 0; k <= view.folderColumnCount(); ++k)
            if (view.loader(k) && view.loader(k)->isLoading()) return false;
        return true;
    }
    // ASSERT cannot be used in a function that returns a value. A missing name is recorded as a
    // failure and an empty row goes back to the caller.
    ResultRow rowNamed(int column, const QString& name)
    {
        for (const ResultRow& row : view.column(column)->rows())
            if (row.name == name) return row;
        ADD_FAILURE() << "no row " << name.toStdString() << " in column " << column;
        return {};
    }
    // Calls the view's click handler directly with the rows the column shows, then waits for any
    // column it opened. Real mouse events are left to sendClick.
    void click(int column, const QString& name)
    {
        const ResultRow row = rowNamed(column, name);
        view.handleRowClick(row, view.column(column)->rows(), column);
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled(); }));
    }
    // Paths relative to the temporary folder let the tests write "A/B" whatever that folder is
    // called.
    QStringList relativePath() const
    {
        QStringList list;
        for (const QString& folder : view.state().columnPath) list << QDir(dir.path()).relativeFilePath(folder);
        return list;
    }

    // The order of these members matters: the rig's settings need the folder, and the view holds
    // on to the rig's context, so they are destroyed in the reverse order.
    TempFolder dir;
    StudioWindowRig rig;
    StudioMillerColumnView view;
};

TEST_F(MillerView, ClicksOpenFoldersAndTrimTheColumns)
{
    showRoot();
    // A folder section gives the browser a root folder; the feed test below shows the case without
    // one.
    ASSERT_EQ(view.state().baseRootFolder, dir.path());
    EXPECT_EQ(view.column(0)->title(), QFileInfo(dir.path()).fileName());
    click(0, "A");
    click(1, "B");
    click(2, "C");
    EXPECT_EQ(relativePath(), (QStringList{"A", "A/B", "A/B/C"}));
    // Three open folders give four columns, numbered from 0.
    EXPECT_EQ(keys(view.state().columnRows), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(view.column(3)->countText(), QStringLiteral("1"));
    // Each column marks the folder opened after it; the last the selection.
    EXPECT_EQ(view.column(0)->model()->selectedURL(), path("A"));
    EXPECT_EQ(view.column(1)->model()->selectedURL(), path("A/B"));
    // Opening C adds a column, but the selection stays on the row of C in column 2 and does not
    // move into the new one.
    EXPECT_EQ(rig.search->selectedRow()->url, path("A/B/C"));

    // A file in column 2 shortens the path to two folders.
    click(2, "b.txt");
    // A click in column k keeps the first k folders of the path. Here k is 2, so A and A/B stay
    // and C closes.
    EXPECT_EQ(relativePath(), (QStringList{"A", "A/B"}));
    EXPECT_EQ(rig.search->selectedRow()->url, path("A/B/b.txt"));
    EXPECT_EQ(urls(*rig.search->columnNavigationRows()), urls(view.column(2)->rows()));

    // A folder in column 0 leaves only that folder.
    click(0, "D");
    EXPECT_EQ(relativePath(), (QStringList{"D"}));
    EXPECT_EQ(keys(view.state().columnRows), (std::vector<int>{0, 1}));
    // A path of one folder keeps entries up to column 1, the same rule as in the trim test.
    EXPECT_EQ(keys(view.state().columnSelections), (std::vector<int>{0, 1}));
    EXPECT_EQ(view.folderColumnCount(), 1);
}

TEST_F(MillerView, PointerClicksIgnoreModifiersAndDoubleClicksKeepFoldersInTheBrowser)
{
    showRoot();
    QListView* list = view.column(0)->list();
    const QModelIndex a = view.column(0)->model()->indexOfURL(path("A"));
    const QModelIndex d = view.column(0)->model()->indexOfURL(path("D"));
    ASSERT_TRUE(a.isValid() && d.isValid());
    // Item views receive mouse events through their viewport, and visualRect() gives positions in
    // its coordinates.
    sendClick(list->viewport(), list->visualRect(a).center(), Qt::NoModifier);
    // In an ordinary list Shift would extend the selection from A to D. The browser must end up
    // with D alone.
    sendClick(list->viewport(), list->visualRect(d).center(), Qt::ShiftModifier);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled(); }));
    EXPECT_EQ(rig.search->selectedIDs().size(), 1);
    EXPECT_EQ(rig.search->selectedRow()->url, path("D"));
    EXPECT_EQ(relativePath(), (QStringList{"D"}));

    // Starts while D is open, so the path shows whether the double click really opened A.
    sendClick(list->viewport(), list->visualRect(a).center(), Qt::NoModifier, true);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled(); }));
    EXPECT_EQ(relativePath(), (QStringList{"A"}));
    // The section is unchanged: a double click opens the folder as a column and does not make it
    // the new root.
    EXPECT_EQ(rig.search->navSection(), StudioNavSection::folder(dir.path()));
}

TEST_F(MillerView, GoLeftFallbacks)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    showRoot();
    // An empty path: nothing happens.
    center.post(StudioNotifications::millerColumnGoLeft);
    // With no folder open there is nothing to close, and the path must stay empty.
    EXPECT_TRUE(view.state().columnPath.isEmpty());

    // The closed folder's row in the column that listed it.
    click(0, "A");
    click(1, "B");
    center.post(StudioNotifications::millerColumnGoLeft);
    // Going left removes the last folder from the path and selects that folder's row, here A/B in
    // column 1.
    EXPECT_EQ(relativePath(), (QStringList{"A"}));
    EXPECT_EQ(rig.search->selectedRow()->url, path("A/B"));
    // The navigation rows return to column 1 as well, so that the next key moves among the
    // neighbours of A/B.
    EXPECT_EQ(urls(*rig.search->columnNavigationRows()), urls(view.state().columnRows.at(1)));

    // The folder is gone from A's new listing: the row chosen in column 1.
    click(1, "B");
    // Removed on disk while it is still open in the browser. The wait below ends when the fresh
    // listing of A no longer has it.
    ASSERT_TRUE(QDir(path("A/B")).removeRecursively());
    view.refreshFeed();
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        return settled() && !urls(view.state().columnRows.at(1)).contains(path("A/B"));
    }));
    // Selecting through the model leaves the path alone, whereas click() on a file in column 1
    // would already have closed A/B.
    rig.search->select(rowNamed(1, "a.txt"), Qt::NoModifier);
    center.post(StudioNotifications::millerColumnGoLeft);
    EXPECT_EQ(relativePath(), (QStringList{"A"}));
    // Checked through the selection's id, which is the path for these rows, because the new
    // listing has no such row. The choice remembered for column 1 is used, not a.txt.
    EXPECT_EQ(rig.search->selection(), path("A/B"));
}

TEST_F(MillerView, GoLeftInAFeedSelectsAmongTheWindowsRows)
{
    // No folder section is set, so column 0 shows these recent rows instead of a directory.
    rig.search->setAllRecentRows({columnRow(path("A/a.txt")), folderRow(path("D"))});
    view.show();
    // Column 0 may have no loader here, and settled() alone could be true too early; the row count
    // shows that the feed has arrived.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled() && view.column(0)->rows().size() == 2; }));
    EXPECT_FALSE(view.state().baseRootFolder);
    click(0, "D");
    EXPECT_EQ(relativePath(), (QStringList{"D"}));
    ASSERT_TRUE(rig.search->columnNavigationRows());
    NotificationCenter::defaultCenter().post(StudioNotifications::millerColumnGoLeft);
    EXPECT_TRUE(view.state().columnPath.isEmpty());
    EXPECT_EQ(rig.search->selectedRow()->url, path("D"));
    // Back at the feed there are no navigation rows, so keys work on the window's own rows again.
    EXPECT_FALSE(rig.search->columnNavigationRows());
}

TEST_F(MillerView, EnterFolderGuards)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    const auto enter = [&](const QVariant& object) {
        // The row travels as a QVariant under objectKey. The calls below vary that value to reach
        // each guard.
        center.post(StudioNotifications::millerColumnEnterFolder, {{CoreNotifications::objectKey, object}});
    };
    showRoot();
    click(0, "A");
    enter(QVariant::fromValue(rowNamed(1, "a.txt")));  // a file
    enter(QVariant::fromValue(folderRow(path("A"))));  // already on the path
    enter(QVariant(path("A/B")));                      // not a row
    EXPECT_EQ(relativePath(), (QStringList{"A"}));
    // The window passes its selected row, a row of the last column.
    click(1, "a.txt");
    const ResultRow b = rowNamed(1, "B");
    // B is a folder, is not yet on the path and belongs to the last column, so this request passes
    // where the earlier three were refused.
    enter(QVariant::fromValue(b));
    EXPECT_EQ(relativePath(), (QStringList{"A", "A/B"}));
    // The remembered choice in column 1 moves from a.txt to B, which keeps the column's mark on
    // the folder just entered.
    EXPECT_EQ(view.state().columnSelections.at(1).url, b.url);
    EXPECT_EQ(rig.search->selectedRow()->url, b.url);
}

TEST_F(MillerView, OnlyTheBrowserOnScreenFollowsTheKeys)
{
    // The window holds a browser in its result area and one on its canvas.
    StudioMillerColumnView hidden(*rig.context);
    // Shows the fixture's view alone. The other one shares its context and the notification centre
    // but is never shown.
    showRoot();
    click(0, "A");
    click(1, "a.txt");
    NotificationCenter::defaultCenter().post(StudioNotifications::millerColumnEnterFolder,
                                             {{CoreNotifications::objectKey, QVariant::fromValue(rowNamed(1, "B"))}});
    EXPECT_EQ(relativePath(), (QStringList{"A", "A/B"}));
    EXPECT_TRUE(hidden.state().columnPath.isEmpty());
    // Not even a selection may be recorded; otherwise the hidden browser would carry on from a
    // stale place when it is shown.
    EXPECT_TRUE(hidden.state().columnSelections.empty());
}

TEST_F(MillerView, RenameNotifications)
{
    NotificationCenter& center = NotificationCenter::defaultCenter();
    showRoot();
    click(0, "A");
    click(1, "B");
    // Kept as a baseline, since the checks below are about the change and not the absolute number.
    const int revision = view.state().directoryRevision;
    // Without "newURL" nothing changes.
    center.post(StudioNotifications::fileWasRenamed,
                {{CoreNotifications::objectKey, QVariantMap{{StudioNotifications::oldURLKey, path("A")}}}});
    EXPECT_EQ(view.state().directoryRevision, revision);

    // The folder is renamed on disk before the notification, because the columns read their new
    // paths again and would find nothing under Z otherwise.
    ASSERT_TRUE(QDir().rename(path("A"), path("Z")));
    // This notification carries the old and the new path as a list of two; the one named
    // fileWasRenamed carries a map with two keys.
    center.post(CoreNotifications::didMoveOrRenameFile,
                {{CoreNotifications::objectKey, QStringList{path("A"), path("Z")}}});
    EXPECT_EQ(relativePath(), (QStringList{"Z", "Z/B"}));
    // One rename raises the revision once, however many columns it rewrites.
    EXPECT_EQ(view.state().directoryRevision, revision + 1);
    EXPECT_EQ(view.folderColumnCount(), 2);
    // C comes before b.txt because folders are listed first.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        return settled() && urls(view.column(2)->rows()) == QStringList{path("Z/B/C"), path("Z/B/b.txt")};
    }));
    EXPECT_EQ(view.column(1)->title(), QStringLiteral("Z"));
    // The three rows are B, B2 and a.txt.
    EXPECT_EQ(view.column(1)->rows().size(), 3u);

    // Here the values are file URLs instead of plain paths. The disk still says Z, so the check is
    // on the rewritten path and not on a listing.
    center.post(StudioNotifications::fileWasRenamed,
                {{CoreNotifications::objectKey, QVariantMap{{StudioNotifications::oldURLKey, QUrl::fromLocalFile(path("Z"))},
                                                            {StudioNotifications::newURLKey, QUrl::fromLocalFile(path("Y"))}}}});
    EXPECT_EQ(relativePath(), (QStringList{"Y", "Y/B"}));

    // Renamed outside the application: the index reports the file moves
    // with the folder's own pair after them.
    ASSERT_TRUE(QDir().rename(path("Z"), path("X")));
    // The two lists run in parallel: entry 0 is the moved file and entry 1 its folder. The
    // browser's path has to follow the folder pair, from Y to X.
    center.post(CoreNotifications::filesMovedOutside,
                {{CoreNotifications::oldPathKey, QStringList{path("Y/B/b.txt"), path("Y")}},
                 {CoreNotifications::newPathKey, QStringList{path("X/B/b.txt"), path("X")}}});
    // Waits for the result, as the move need not be applied by the time post() returns.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return relativePath() == QStringList{"X", "X/B"}; }));
    EXPECT_EQ(view.column(1)->title(), QStringLiteral("X"));
}

TEST_F(MillerView, ScrollRequestsCollapseAndAimAtWhatMatters)
{
    showRoot();
    // Lets scrolls still queued from showing the root run first, so the two counters below are a
    // clean starting point.
    QCoreApplication::processEvents();
    const int scrolls = view.scrollsPerformed();
    const int generation = view.scrollGeneration();
    view.scheduleHorizontalScroll();
    view.scheduleHorizontalScroll();
    view.scheduleHorizontalScroll();
    QCoreApplication::processEvents();
    // Three requests in a row end in one scroll, while the generation counts each of them and
    // rises by three.
    EXPECT_EQ(view.scrollsPerformed(), scrolls + 1);
    EXPECT_EQ(view.scrollGeneration(), generation + 3);
    // With no folder open the target is the start of column 0.
    EXPECT_EQ(view.lastScrollTarget(), QStringLiteral("miller-column-0 leading"));

    click(0, "A");
    click(1, "B");
    QCoreApplication::processEvents();
    // Two open folders make column 2 the last one, and its trailing edge is brought into view.
    EXPECT_EQ(view.lastScrollTarget(), QStringLiteral("miller-column-2 trailing"));

    // Preview off: moving the selection does not scroll.
    const int before = view.scrollsPerformed();
    // Selected through the model, so the path and the number of columns stay the same and a scroll
    // could come from the selection alone.
    rig.search->select(rowNamed(1, "a.txt"), Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.scrollsPerformed(), before);
    // Preview on: the inspector comes in at the trailing edge, as wide as
    // the columns leave it.
    rig.search->setShowsPreview(true);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return view.scrollsPerformed() > before; }));
    EXPECT_EQ(view.lastScrollTarget(), QStringLiteral("miller-column-inspector trailing"));
    // An ASSERT, because the pointer is used on the following lines.
    ASSERT_TRUE(view.inspector());
    EXPECT_EQ(view.inspector()->row().url, path("A/a.txt"));
    // On screen each hairline takes a whole pixel instead of half a point.
    EXPECT_NEAR(view.inspector()->width(), StudioMillerColumnView::inspectorWidth(view.width(), 2), 0.5 * 3);
    // A selected folder never opens the inspector.
    rig.search->select(rowNamed(1, "B"), Qt::NoModifier);
    // Applies the new selection at once, so the next check need not wait for events.
    view.refresh();
    EXPECT_FALSE(view.inspector());
}

TEST_F(MillerView, SearchableTicksRereadFoldersAtMostOncePerInterval)
{
    showRoot();
    click(0, "A");
    // Waits a little longer than the interval, so that listings made while opening the folders
    // cannot hold back the first tick.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < StudioMillerColumnView::searchableRelistInterval + 50) QCoreApplication::processEvents();
    // Listings started so far; the limits below apply to the difference.
    const int rootBefore = view.loader(0)->listingsStarted();
    const int folderBefore = view.loader(1)->listingsStarted();
    // Indexing raises the count ten times in quick succession.
    for (int tick = 1; tick <= 10; ++tick) {
        // Each tick gets its own pass of the event loop, so the view sees ten separate changes
        // rather than one.
        rig.appModel->editStatus([tick](IndexStatus& status) { status.searchable = tick; });
        QCoreApplication::processEvents();
    }
    view.refresh();
    const int first = view.loader(1)->listingsStarted() - folderBefore;
    // The first tick may start a listing right away; the other nine have to wait for the interval.
    EXPECT_LE(first, 1);
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        view.refresh();
        // The revision is the count taken in plus the directory revision. Reaching 10 here proves
        // that the last tick was delayed and not lost.
        return view.folderRevision() == 10 + view.state().directoryRevision;
    }, 5'000));
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return settled(); }));
    // At most two listings for ten ticks: one at the start and one later that covers the rest.
    EXPECT_LE(view.loader(1)->listingsStarted() - folderBefore, 2);
    EXPECT_LE(view.loader(0)->listingsStarted() - rootBefore, 2);
    EXPECT_EQ(view.folderColumnCount(), 1);  // no column closes
}

TEST_F(MillerView, DebugLineNamesRowsOfEveryColumn)
{
    showRoot();
    click(0, "A");
    const QString line = view.positionsLine();
    EXPECT_TRUE(line.startsWith(QStringLiteral("debug: studio columns: "))) << line.toStdString();
    // D is a row of column 0 and a.txt one of column 1, so the line must cover both. The text
    // after @ is left unchecked.
    EXPECT_TRUE(line.contains(QStringLiteral("D@"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("a.txt@"))) << line.toStdString();
}

// ---- pictures ----

// Draws the browser with two folders open and a file inspected, light and
// dark; when TALLOWMERE_SHOTS names a folder the pictures are written there
// as columns-A-B-<look>.png for a look by eye.
TEST_F(MillerView, ShotsTwoFoldersOpen)
{
    // The extra entries are made before showRoot(), so the first listing already includes them.
    for (const char* folder : {"A/B/Drafts", "A/B/Letters", "A/Notes"}) makeDir(path(folder));
    touch(path("A/B/harbour minutes.txt"), 30);
    touch(path("A/B/walnut bread.txt"), 300);
    touch(path("A/B/receipt 1042.pdf"), 3000);
    touch(path("A/plan.md"), 40);
    // The inspector shows the file's times: one time for all while pictures
    // are taken (the ages above count only for the order of a plain run).
    dir.settleTimes();
    // Switched on before the clicks, so that choosing the text file at the end brings up the
    // inspector.
    rig.search->setShowsPreview(true);
    showRoot();
    click(0, "A");
    click(1, "B");
    click(2, "harbour minutes.txt");
    const QByteArray outDir = qgetenv("TALLOWMERE_SHOTS");
    for (const auto& [appearance, look] : {std::pair{Appearance::light, "light"}, std::pair{Appearance::dark, "dark"}}) {
        PlatformFlags::shared().setAppearance(appearance);
        ApplicationAppearance::apply(appearance);
        // The same view is drawn in both looks, so it is refreshed after the switch and given time
        // to settle before the picture.
        view.refresh();
        StudioWindowRig::spinUntil([] { return false; }, 400);
        const QImage shot = view.grab().toImage();
        // Asks only that a picture was produced; its content is for the eye.
        EXPECT_FALSE(shot.isNull());
        if (!outDir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(outDir));
            shot.save(QString::fromLocal8Bit(outDir) + QStringLiteral("/columns-A-B-%1.png").arg(QLatin1String(look)));
        }
    }
    // Puts back the process-wide appearance, which the last pass left dark.
    PlatformFlags::shared().setChosenAppearance(std::nullopt);
    ApplicationAppearance::apply(Appearance::light);
}
