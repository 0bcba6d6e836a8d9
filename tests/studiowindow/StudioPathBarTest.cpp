// The path bar: its segments for places under home and elsewhere, the
// shield's notice without menu, segment clicks and menu entries (browse,
// terminal, editor, reveal), and the path copies with their toasts and the
// concealed marker; and the window model's copy and open-folder operations
// that take a location.
#include "StudioWindowRig.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/Pasteboard.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "studio/window/StudioPathBar.h"
#include "Platform/TempFolder.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QMutex>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Segments = std::vector<StudioPathSegment>;

// Shortens the expected values; the order is title, icon name, then the path the segment leads to.
StudioPathSegment seg(const char* title, const char* icon, const char* target)
{
    return {QString::fromUtf8(title), QString::fromUtf8(icon), QString::fromUtf8(target)};
}

// The folders a test pretends exist.
std::function<bool(const QString&)> folders(QStringList existing)
{
    // Stands in for the disk check. The list is captured by value, so the result may outlive the
    // argument, and paths are compared as exact strings: "/home/ada/Docs/" would not match
    // "/home/ada/Docs".
    return [existing](const QString& path) { return existing.contains(path); };
}

// Separators are written as "-", so a comparison covers the grouping of the menu as well as its
// entries.
QStringList titles(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
}

// Searches depth first and compares an entry's own title before its submenu's entries. The result
// still belongs to its menu and is null when no title matches, so a caller that triggers it
// directly must name an existing entry.
QAction* actionTitled(QMenu* menu, const QString& title)
{
    for (QAction* action : menu->actions()) {
        if (action->text() == title) return action;
        if (action->menu())
            if (QAction* inner = actionTitled(action->menu(), title)) return inner;
    }
    return nullptr;
}

} // namespace

TEST(StudioPathBarSegments, UnderHomeAndElsewhere)
{
    const QString home = QStringLiteral("/home/ada");
    const auto none = folders({});
    // Home itself is one "~" segment, not a root followed by folders.
    EXPECT_EQ(StudioPathBar::segmentsFor(home, home, folders({home})),
              (Segments{seg("~", "house.fill", "/home/ada")}));
    // Nothing exists here, yet A and B are shown as folders: a component with something after it
    // must be one. The folder check matters for the last component, and f.txt fails it and gets
    // the document icon.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/home/ada/A/B/f.txt"), home, none),
              (Segments{seg("~", "house.fill", "/home/ada"), seg("A", "folder.fill", "/home/ada/A"),
                        seg("B", "folder.fill", "/home/ada/A/B"), seg("f.txt", "doc.fill", "/home/ada/A/B/f.txt")}));
    // Standardised first: a trailing slash and "." change nothing.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/home/ada/./Docs/"), home + u'/',
                                         folders({QStringLiteral("/home/ada/Docs")})),
              (Segments{seg("~", "house.fill", "/home/ada"), seg("Docs", "folder.fill", "/home/ada/Docs")}));
    // A bundle folder in the middle, by its name alone.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/home/ada/Tools/Paint.APP/Contents"), home,
                                         folders({QStringLiteral("/home/ada/Tools/Paint.APP/Contents")})),
              (Segments{seg("~", "house.fill", "/home/ada"), seg("Tools", "folder.fill", "/home/ada/Tools"),
                        seg("Paint.APP", "app.dashed", "/home/ada/Tools/Paint.APP"),
                        seg("Contents", "folder.fill", "/home/ada/Tools/Paint.APP/Contents")}));
    // A neighbour whose name starts like home is not under home.
    const Segments neighbour = StudioPathBar::segmentsFor(QStringLiteral("/home/adam/x"), home, none);
    // A bare prefix test would take "/home/adam/x" as home plus "m/x". The whole component has to
    // match, so the path starts at the root: root, home, adam and x make four.
    ASSERT_EQ(neighbour.size(), 4u);
    EXPECT_EQ(neighbour[0], (StudioPathSegment{StringTable::localized("Macintosh HD"), "internaldrive", "/"}));

    const QString root = StringTable::localized("Macintosh HD");
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/media/ada/Stick/Shots"), home,
                                         folders({QStringLiteral("/media/ada/Stick/Shots")})),
              (Segments{{root, "internaldrive", "/"}, seg("media", "folder.fill", "/media"),
                        seg("ada", "folder.fill", "/media/ada"), seg("Stick", "folder.fill", "/media/ada/Stick"),
                        seg("Shots", "folder.fill", "/media/ada/Stick/Shots")}));
    // Viewer.app is not among the existing folders, but as a middle component its name is enough
    // for the bundle icon. The last component, run, is not a folder and so is a document.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/opt/Viewer.app/run"), home, none),
              (Segments{{root, "internaldrive", "/"}, seg("opt", "folder.fill", "/opt"),
                        seg("Viewer.app", "app.dashed", "/opt/Viewer.app"), seg("run", "doc.fill", "/opt/Viewer.app/run")}));
    // At the end of a path a bundle is confirmed as a folder, and its name then picks the bundle
    // icon over the plain folder one.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/srv/Site.app"), home, folders({QStringLiteral("/srv/Site.app")})).back(),
              seg("Site.app", "app.dashed", "/srv/Site.app"));
    // The root has no components after it, so it must not produce an extra segment with an empty
    // title.
    EXPECT_EQ(StudioPathBar::segmentsFor(QStringLiteral("/"), home, folders({QStringLiteral("/")})),
              (Segments{{root, "internaldrive", "/"}}));
}

// A path bar over a scratch tree: <dir>/Album/photo.jpg.
class StudioPathBarTest : public ::testing::Test {
protected:
    StudioPathBarTest() : bar(*rig.defaults)
    {
        // The shield is shared by the whole process, so it is switched off before each test and
        // again in the destructor; otherwise a test that turns it on would change the next one.
        PrivacyShieldStore::shared().setIsActive(false);
        album = dir.file(QStringLiteral("Album"));
        QDir().mkpath(album);
        photo = album + QStringLiteral("/photo one.jpg");
        QFile file(photo);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The hooks record instead of opening anything. The terminal and editor ones return the
        // name of the application, which the model puts into its toast, and they write under the
        // mutex because the tests wait for them to run later than the call.
        SearchModel::DesktopHooks hooks;
        hooks.reveal = [this](const QStringList& paths) { revealed << paths; };
        hooks.openInTerminal = [this](const QString& folder) {
            QMutexLocker lock(&mutex);
            terminals << folder;
            return QStringLiteral("xterm");
        };
        hooks.openInEditor = [this](const std::optional<QString>& id, const QString& folder) {
            QMutexLocker lock(&mutex);
            // Keeps the editor id and the path in one string, so that a test can check both. A
            // missing id is written out, which makes it differ from an empty one.
            editors << id.value_or(QStringLiteral("<none>")) + u'|' + folder;
            return QStringLiteral("Editor");
        };
        bar.setDesktop(hooks);
        bar.setOnSelectFolder([this](const QString& folder) { browsed << folder; });
        // The toast manager is shared and lives longer than the fixture, so the bar is given as
        // context: the connection ends when the bar is destroyed.
        QObject::connect(&ToastManager::shared(), &ToastManager::announced, &bar,
                         [this](const QString& message) { toasts << message; });
    }
    ~StudioPathBarTest() override { PrivacyShieldStore::shared().setIsActive(false); }

    // Sets the location and runs the event loop until the bar has its segments, because they are
    // not there at once. A failed assertion here leaves this helper but not the calling test.
    void show(const QString& path, bool redacted = false)
    {
        bar.setLocation(path, redacted);
        ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return bar.isReady(); }));
    }
    // Finds a segment by the path it leads to, so the tests need not know how deep the temporary
    // folder is. Gives -1 when no segment has that path.
    int indexOf(const QString& target) const
    {
        for (std::size_t i = 0; i < bar.segments().size(); ++i)
            if (bar.segments()[i].target == target) return int(i);
        return -1;
    }

    TempFolder dir;
    StudioWindowRig rig;
    StudioPathBar bar;
    QString album;
    QString photo;
    QStringList revealed, browsed, toasts;
    QMutex mutex;
    QStringList terminals, editors;
};

TEST_F(StudioPathBarTest, ClicksBrowseFoldersAndRevealFiles)
{
    show(photo);
    ASSERT_FALSE(bar.segments().empty());
    EXPECT_EQ(bar.segments().back(), (StudioPathSegment{QStringLiteral("photo one.jpg"), "doc.fill", photo}));
    EXPECT_EQ(StudioPathBar::segmentHelp(photo), photo + "\nClick to navigate · Right-click for Terminal & Editor");

    // Hovering a segment marks it; leaving clears the mark.
    QWidget* albumView = nullptr;
    // The validity check is needed because a missing property converts to 0, which would make an
    // unrelated child look like the first segment.
    for (QWidget* child : bar.findChildren<QWidget*>())
        if (child->property("segmentIndex").toInt() == indexOf(album) && child->property("segmentIndex").isValid())
            albumView = child;
    ASSERT_TRUE(albumView);
    EXPECT_EQ(albumView->toolTip(), StudioPathBar::segmentHelp(album));
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(albumView, &enter);
    EXPECT_EQ(bar.hoveredIndex(), indexOf(album));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(albumView, &leave);
    // The value -1 means that no segment is hovered.
    EXPECT_EQ(bar.hoveredIndex(), -1);

    // A file is revealed and a folder is browsed, so the two clicks must land in different lists.
    bar.click(indexOf(photo));
    EXPECT_EQ(revealed, QStringList{photo});
    bar.click(indexOf(album));
    EXPECT_EQ(browsed, QStringList{album});

    // Without a browse action a folder is revealed too, and "Open in Tallow" does nothing.
    bar.setOnSelectFolder({});
    // The second reveal is added to the first, so the expected list holds the photo and then the
    // album.
    bar.click(indexOf(album));
    EXPECT_EQ(revealed, (QStringList{photo, album}));
}

TEST_F(StudioPathBarTest, MenuOpensFoldersOnlyAndTerminalTakesAFilesParent)
{
    show(photo);
    const int file = indexOf(photo);
    // No parent is given, so the test owns the menu and has to delete it, which the unique_ptr
    // does.
    std::unique_ptr<QMenu> menu(bar.menuFor(file, nullptr));
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(menu.get()),
              (QStringList{"Open in Tallow", StringTable::localized("Open in Terminal (⌘T)"),
                           StringTable::localized("Open in Editor (⌘E)"), "-", "Copy Path",
                           StringTable::localized("Reveal in Finder")}));
    QAction* copy = actionTitled(menu.get(), QStringLiteral("Copy Path"));
    ASSERT_TRUE(copy && copy->menu());
    EXPECT_EQ(titles(copy->menu()),
              (QStringList{"POSIX Path", "Tilde Path (~)", "Terminal Escaped", "Markdown Link", "File URL"}));
    // The keys in the titles are plain text. The entries bind no shortcut of their own, which
    // leaves the window's key commands as the ones that answer.
    for (QAction* action : menu->actions()) EXPECT_TRUE(action->shortcut().isEmpty());

    // "Open in Tallow" refuses a file; a folder is browsed.
    actionTitled(menu.get(), QStringLiteral("Open in Tallow"))->trigger();
    EXPECT_TRUE(browsed.isEmpty());
    bar.openInTallow(indexOf(album));
    EXPECT_EQ(browsed, QStringList{album});

    // Set after the menu was made, so the editor has to be looked up when the entry is triggered
    // and not when the menu is built.
    rig.defaults->setText(QStringLiteral("codeEditor"), QStringLiteral("code.desktop"));
    actionTitled(menu.get(), StringTable::localized("Open in Terminal (⌘T)"))->trigger();
    actionTitled(menu.get(), StringTable::localized("Open in Editor (⌘E)"))->trigger();
    bar.openInTerminal(indexOf(album));
    // Waits for all three openings together: two terminals, one for the file and one for the
    // folder, and one editor.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        QMutexLocker lock(&mutex);
        return terminals.size() == 2 && editors.size() == 1;
    }));
    QMutexLocker lock(&mutex);
    // As a set, both terminal calls collapse into the album: the file gives its parent and the
    // folder gives itself. The editor differs, since it receives the file's own path.
    EXPECT_EQ(QSet<QString>(terminals.begin(), terminals.end()), QSet<QString>{album});
    EXPECT_EQ(editors, QStringList{"code.desktop|" + photo});
    // Neither says anything.
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(StudioPathBarTest, RedactedBarHasNoSegmentsNoMenuNoActions)
{
    show(photo, true);
    // No segments means that index 0 is already out of range. The calls below must ignore it
    // quietly and record nothing, so a hidden path cannot leave the bar by a menu, a click or a
    // copy.
    EXPECT_TRUE(bar.segments().empty());
    EXPECT_EQ(bar.menuFor(0, nullptr), nullptr);
    bar.click(0);
    bar.openInTallow(0);
    bar.copyPath(0, PathFormatStyle::posix);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_TRUE(browsed.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
    QWidget* notice = bar.findChild<QWidget*>(QStringLiteral("pathBarRedacted"));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->toolTip(), "Path details are hidden while Privacy Shield is active");

    // Unmasked again: the segments come back.
    show(photo, false);
    // Showing the same path again must rebuild the segments, even though only the masking changed.
    EXPECT_FALSE(bar.segments().empty());
}

TEST_F(StudioPathBarTest, CopiesInEveryFormWithTheShieldsMarker)
{
    show(photo);
    const int file = indexOf(photo);
    struct Case {
        PathFormatStyle style;
        QString text;
        const char* toast;
    };
    // The POSIX and terminal forms are spelled out; the terminal one is quoted, as the name has a
    // space in it. The others are compared with the formatter's own result, which checks that the
    // bar uses it but not what it writes.
    const std::vector<Case> cases{
        {PathFormatStyle::posix, photo, "Copied POSIX Path"},
        {PathFormatStyle::shellEscaped, u'\'' + photo + u'\'', "Copied Terminal Escaped"},
        {PathFormatStyle::fileURL, PathFormatter::format(photo, PathFormatStyle::fileURL), "Copied File URL"},
        {PathFormatStyle::markdown, PathFormatter::format(photo, PathFormatStyle::markdown), "Copied Markdown Link"},
        {PathFormatStyle::tilde, PathFormatter::format(photo, PathFormatStyle::tilde), "Copied Tilde Path (~)"},
    };
    for (const Case& c : cases) {
        bar.copyPath(file, c.style);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text);
        // The newest toast is read with value, which gives an empty string for a bad index, so a
        // missing toast fails the comparison instead of reading outside the list.
        EXPECT_EQ(toasts.value(toasts.size() - 1), QString::fromUtf8(c.toast));
        EXPECT_FALSE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    }

    // Shield on, path masking off: the bar still shows the path, and its
    // copy carries the concealed marker, with no suffix in the toast.
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    // The concealed marker depends on this setting as well as on the shield, so both are switched
    // on. The location was set without masking, which is why the file's index is still valid.
    shield.setTransientClipboard(true);
    shield.setIsActive(true);
    bar.copyPath(file, PathFormatStyle::posix);
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    EXPECT_EQ(toasts.value(toasts.size() - 1), "Copied POSIX Path");

    // The model's copy of a location says " (transient)" while the shield is on.
    rig.search->copyPathFormatted(photo, PathFormatStyle::posix);
    EXPECT_EQ(toasts.value(toasts.size() - 1), "Copied POSIX Path (transient)");
    EXPECT_TRUE(SafeClipboard::containsSensitiveMarkers(SystemPasteboard::general()));
    shield.setIsActive(false);
    // With the shield off again the suffix must go, which shows that it is decided for each copy.
    rig.search->copyPathFormatted(photo, PathFormatStyle::shellEscaped);
    EXPECT_EQ(toasts.value(toasts.size() - 1), "Copied Terminal Escaped");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u'\'' + photo + u'\'');
}

TEST_F(StudioPathBarTest, ModelOpensTheFolderByTheLocationsForm)
{
    QStringList opened;
    QMutex lockable;
    // Replaces the hook of the window's model, not the bar's. It captures locals by reference, so
    // the test must wait for all the calls before it ends.
    rig.search->desktop.openInTerminal = [&](const QString& folder) {
        QMutexLocker lock(&lockable);
        opened << folder;
        return QStringLiteral("xterm");
    };
    // The form of the path decides, not the disk: a file gives its parent, a trailing slash marks
    // the folder itself, and the album without one is treated like a file.
    rig.search->openFolderInTerminal(photo);
    rig.search->openFolderInTerminal(album + u'/');
    rig.search->openFolderInTerminal(album);  // a folder not written as one: its parent
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] {
        QMutexLocker lock(&lockable);
        return opened.size() == 3;
    }));
    QMutexLocker lock(&lockable);
    // The calls may finish in any order, so they are compared as a set and then counted: the album
    // twice, the scratch folder once.
    EXPECT_EQ(QSet<QString>(opened.begin(), opened.end()), (QSet<QString>{album, dir.path()}));
    EXPECT_EQ(opened.count(album), 2);
    // The toast arrives through the event loop after the hook has returned. All three hooks have
    // already run, so holding the lock during this wait blocks none of them.
    ASSERT_TRUE(StudioWindowRig::spinUntil([&] { return toasts.size() >= 1; }));
    EXPECT_EQ(toasts.back(), "Opened in xterm");
}

// A path longer than the bar scrolls so the item's end shows, and it stays
// in view when the status row later gives the bar less or more room.
TEST_F(StudioPathBarTest, ALongPathKeepsItsItemInViewAsTheBarResizes)
{
    const QString deep = dir.file(QStringLiteral("a rather long folder name/another long folder name/yet another one"));
    QDir().mkpath(deep);
    const QString item = deep + QStringLiteral("/harbour minutes.txt");
    QFile(item).open(QIODevice::WriteOnly);
    // The bar gets a size and is shown before the path is set, so that its layout is real and the
    // path is far too long for it.
    bar.resize(260, 20);
    bar.show();
    show(item);
    const auto itemView = [&]() -> QWidget* {
        for (QWidget* child : bar.findChildren<QWidget*>())
            if (child->property("segmentIndex").isValid() &&
                child->property("segmentIndex").toInt() == int(bar.segments().size()) - 1)
                return child;
        return nullptr;
    };
    // The widths go down, up and down again, because a scroll position that suits one width would
    // leave the item cut off or away from the edge at another.
    for (const int width : {260, 180, 320, 140}) {
        bar.resize(width, 20);
        QCoreApplication::processEvents();
        QWidget* view = itemView();
        ASSERT_TRUE(view);
        // The item's right edge in the bar's own coordinates. At width 180 it has to lie between
        // 176 and 180, so the item ends at the bar's edge with at most four pixels to spare.
        const int right = view->mapTo(&bar, QPoint(view->width(), 0)).x();
        EXPECT_LE(right, bar.width()) << "width " << width;
        EXPECT_GE(right, bar.width() - 4) << "width " << width;
        EXPECT_GE(view->mapTo(&bar, QPoint(0, 0)).x(), 0) << "the item itself is whole at width " << width;
    }
}

// A path wider than the bar shows "…" in place of its leading folders:
// every segment and chevron shown lies whole inside the bar, the "…"
// browses the last folder it stands for, and a bar wide enough shows the
// whole path again without it.
TEST_F(StudioPathBarTest, ANarrowBarShowsAnEllipsisForTheLeadingFolders)
{
    const QString deep = dir.file(QStringLiteral("a rather long folder name/another long folder name/yet another one"));
    QDir().mkpath(deep);
    const QString item = deep + QStringLiteral("/harbour minutes.txt");
    QFile(item).open(QIODevice::WriteOnly);
    bar.resize(260, 20);
    bar.show();
    show(item);
    // Searches anew on each call and knows the "…" by its accessible name, which screen readers
    // also use.
    const auto more = [&]() -> QWidget* {
        for (QWidget* child : bar.findChildren<QWidget*>())
            if (child->accessibleName() == QStringLiteral("\u2026")) return child;
        return nullptr;
    };
    // Lists what sticks out of the bar, by name, so that a failure tells which part it was. Qt's
    // own helper widgets and the row inside the scroll area are skipped: the row may be wider than
    // the bar, and what counts is its visible children.
    const auto shownOutside = [&] {
        QStringList outside;
        for (QWidget* child : bar.findChildren<QWidget*>()) {
            if (!child->isVisibleTo(&bar) || child->objectName().startsWith(QStringLiteral("qt_"))) continue;
            if (!child->parentWidget() || child->parentWidget()->objectName() == QStringLiteral("qt_scrollarea_viewport"))
                continue;  // the row itself
            const QRect box(child->mapTo(&bar, QPoint(0, 0)), child->size());
            if (!bar.rect().contains(box)) outside << (child->accessibleName().isEmpty() ? QStringLiteral("chevron") : child->accessibleName());
        }
        return outside;
    };
    for (const int width : {260, 180, 140, 90}) {
        bar.resize(width, 20);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownOutside(), QStringList()) << "width " << width;
        ASSERT_TRUE(more());
        EXPECT_TRUE(more()->isVisibleTo(&bar)) << "width " << width;
    }
    bar.resize(260, 20);
    QCoreApplication::processEvents();
    // The "…" carries the index of the last folder it replaces, so the segment with the next index
    // must be the first one shown. With index 3, for example, segment 4 is visible.
    const int index = more()->property("segmentIndex").toInt();
    ASSERT_GE(index, 0);
    QWidget* firstShown = nullptr;
    for (QWidget* child : bar.findChildren<QWidget*>())
        if (child != more() && child->property("segmentIndex").toInt() == index + 1 && child->property("segmentIndex").isValid())
            firstShown = child;
    ASSERT_TRUE(firstShown);
    EXPECT_TRUE(firstShown->isVisibleTo(&bar));
    // The click acts on the release of the button, which is the event sent here. No button is held
    // any more at that point, hence NoButton for the state.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), more()->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(more(), &press);
    EXPECT_EQ(browsed, QStringList{bar.segments()[std::size_t(index)].target});

    // Wide enough for the whole path, so the "…" must be hidden again while everything still fits
    // inside the bar.
    bar.resize(2000, 20);
    QCoreApplication::processEvents();
    EXPECT_FALSE(more()->isVisibleTo(&bar));
    EXPECT_EQ(shownOutside(), QStringList());
}
