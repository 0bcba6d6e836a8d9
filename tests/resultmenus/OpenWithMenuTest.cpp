// The "Open With" submenu: its items from the desktop's associations (sorted
// by name, the default marked in its place, the placeholder when nothing
// opens the file), which files an application opens, the lookup kept off
// the GUI thread, and "Other…" opening and recording only when a choice is made.
#include "files/OpenWithMenu.h"

#include "files/FileMenuActions.h"
#include "panel/PanelTestSupport.h"
#include "shelf/RecentlyOpenedStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using Application = MimeApplications::Application;
using Role = OpenWithMenu::Item::Role;

// The id is the file name of `path`: "/apps/zed.desktop" gives "zed.desktop", and so does
// "/apps/./zed.desktop".
Application app(const char* name, const char* path)
{
    return {QFileInfo(QString::fromUtf8(path)).fileName(), QString::fromUtf8(path), QString::fromUtf8(name),
            QStringLiteral("true %F"), QString()};
}

// "title|enabled" for each item, "-" for a divider.
QStringList dump(const std::vector<OpenWithMenu::Item>& items)
{
    QStringList out;
    for (const auto& item : items)
        out << (item.role == Role::separator ? QStringLiteral("-")
                                             : item.title + (item.enabled ? QString() : QStringLiteral("|disabled")));
    return out;
}

// The same notation as dump, read from a live menu, so what fill builds can be compared like what
// items returns.
QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator() ? QStringLiteral("-")
                                      : action->text() + (action->isEnabled() ? QString() : QStringLiteral("|disabled")));
    return out;
}

// The first action with exactly this title, or null. The tests trigger the result unchecked, so a
// title must be given in full, with a suffix such as " (default)".
QAction* actionTitled(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

TEST(OpenWithMenuItemsTest, sortedByNameWithTheDefaultMarkedInItsPlace)
{
    // The capital Z and small a are deliberate: by character code "Zed" (90) would come before
    // "alpha Viewer" (97), so the expected lists hold only if case is ignored.
    const Application zed = app("Zed", "/apps/zed.desktop");
    const Application alpha = app("alpha Viewer", "/apps/alpha.desktop");
    const Application upper = app("Notes", "/apps/notes-upper.desktop");
    const Application lower = app("notes", "/apps/notes-lower.desktop");
    struct Case {
        const char* name;
        OpenWithMenu::Lookup lookup;
        QStringList expected;
    };
    // In the second case the default's path is spelled "/apps/./zed.desktop", so comparing the two
    // paths as plain text would leave Zed unmarked. The last two cases swap "Notes" and "notes" in
    // the input and expect the swap in the output, which needs a sort that keeps equal names in
    // their given order.
    const Case cases[] = {
        {"nothing opens the file", {}, {"No Compatible Applications|disabled", "-", "Other…"}},
        {"the default keeps its alphabetical place",
         {{zed, alpha}, Application{app("Zed", "/apps/./zed.desktop")}},
         {"alpha Viewer", "Zed (default)", "-", "Other…"}},
        {"no default marks nothing", {{zed, alpha}, std::nullopt}, {"alpha Viewer", "Zed", "-", "Other…"}},
        {"a default that is not listed marks nothing",
         {{zed}, app("Other", "/apps/other.desktop")}, {"Zed", "-", "Other…"}},
        {"names that differ in case keep the desktop's order", {{upper, zed, lower}, std::nullopt},
         {"Notes", "notes", "Zed", "-", "Other…"}},
        {"the same names the other way round", {{lower, zed, upper}, std::nullopt},
         {"notes", "Notes", "Zed", "-", "Other…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dump(OpenWithMenu::items(c.lookup)), c.expected);
    }
}

TEST(OpenWithMenuItemsTest, anItemOpensTheSelectionOnlyWhenTheClickedFileIsInIt)
{
    const QString a = QStringLiteral("/f/a.png"), b = QStringLiteral("/f/b.png"), c = QStringLiteral("/f/c.png");
    struct Case {
        const char* name;
        QString clicked;
        QStringList selection;
        QStringList expected;
    };
    // The first case clicks b, the middle file, and expects a, b, c: the selection's own order is
    // kept and the clicked file is not moved to the front.
    const Case cases[] = {
        {"one of three selected opens all three", b, {a, b, c}, {a, b, c}},
        {"a file outside the selection opens alone", QStringLiteral("/f/d.png"), {a, b, c}, {QStringLiteral("/f/d.png")}},
        {"a selection of the file alone", a, {a}, {a}},
        {"no selection", a, {}, {a}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        EXPECT_EQ(OpenWithMenu::openTargets(item.clicked, item.selection), item.expected);
    }
}

// Desktop entries in a private data folder, the environment pointing at them
// while the test runs, and the actions recording what they would start.
class OpenWithMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        isolateUserFolders();
        // The file type: one that no desktop of a test machine claims.
        file = temp.write(QStringLiteral("files/scene.blend"), "BLENDER-v300");
        // Asked before the environment changes below, so this is the machine's own answer; a test
        // can skip itself on it.
        types = MimeApplications::mimeTypesOf(file);
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
            saved.emplace_back(name, qgetenv(name));
        // The old values must be saved by now. From here on lookups see the scratch folders first,
        // and no-config is a folder the fixture never fills.
        qputenv("XDG_DATA_HOME", temp.file(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", temp.file(QStringLiteral("config")).toUtf8());
        qputenv("XDG_CONFIG_DIRS", temp.file(QStringLiteral("no-config")).toUtf8());
        // The system's folders stay behind ours: the MIME database lives there.
        const QString system = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
        // `system` was read before this overwrites the variable. With it unset, the result is the
        // scratch folder followed by ":/usr/local/share:/usr/share".
        qputenv("XDG_DATA_DIRS", (temp.file(QStringLiteral("system")) + u':' + system).toUtf8());
        // Two entries lie in the user's data folder and one in a system folder, so a full list
        // needs both places searched. The Exec codes differ too: %F takes many paths, %f a single
        // one, %U many URLs.
        entry(QStringLiteral("data/applications/zed.desktop"), "Zed", "zed %F");
        entry(QStringLiteral("data/applications/alpha.desktop"), "alpha Viewer", "alpha %f");
        entry(QStringLiteral("system/applications/studio.desktop"), "Blend Studio", "studio --open %U");
        // Makes Blend Studio the default, the one entry that comes from the system folder.
        temp.write(QStringLiteral("config/mimeapps.list"),
                   "[Default Applications]\napplication/x-blender=studio.desktop;\n");

        recents = std::make_unique<RecentlyOpenedStore>(temp.file(QStringLiteral("recents")));
        FileMenuActions::Services services;
        services.recents = recents.get();
        // Nothing is really launched: program and arguments are joined into one list per launch,
        // and true reports success to the caller.
        services.start = [this](const QString& program, const QStringList& arguments, const QString&) {
            started << QStringList{program} + arguments;
            return true;
        };
        actions = std::make_unique<FileMenuActions>(services);
    }

    void TearDown() override
    {
        // A null value means the variable was unset, an empty one that it was set to nothing; each
        // is put back as it was. This also runs after a skipped test or a failed ASSERT.
        for (const auto& [name, value] : saved) {
            if (value.isNull()) qunsetenv(name);
            else qputenv(name, value);
        }
    }

    void entry(const QString& relative, const char* name, const char* exec)
    {
        temp.write(relative, QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" + exec +
                                 "\nMimeType=application/x-blender;\n");
    }

    QStringList recorded() const
    {
        QStringList out;
        for (const auto& item : recents->items()) out << item.filePath;
        return out;
    }

    // The lookup is the real one, wrapped to note the thread it runs on. It captures the fixture,
    // so a test that calls fill has to wait for the lookup to end before it returns.
    OpenWithMenu::Services services(std::function<std::optional<QString>(QWidget*, const QString&)> choose = {})
    {
        OpenWithMenu::Services out;
        out.actions = actions.get();
        out.lookUp = [this](const QString& path) {
            lookupThread = QThread::currentThread();
            return OpenWithMenu::lookUp(path);
        };
        out.chooseApplication = std::move(choose);
        return out;
    }

    // Members are destroyed from the last to the first: `actions` goes before the `recents` it
    // points to, and the scratch folder goes last.
    TempFolder temp;
    QString file;
    QStringList types;
    std::vector<std::pair<const char*, QByteArray>> saved;
    std::unique_ptr<RecentlyOpenedStore> recents;
    std::unique_ptr<FileMenuActions> actions;
    QList<QStringList> started;
    QThread* lookupThread = nullptr;
};

TEST_F(OpenWithMenuTest, listsTheDesktopsApplicationsAndOpensTheSelectionWithOne)
{
    // value(0) yields an empty string when the list is empty, so that case skips as well.
    if (types.value(0) != QLatin1String("application/x-blender")) GTEST_SKIP() << "no MIME type for .blend here";
    const QString other = temp.write(QStringLiteral("files/b.blend"), "x");
    const QString third = temp.write(QStringLiteral("files/c.blend"), "x");
    QMenu menu;
    // The clicked file stands in the middle of the selection, so the launch below shows both that
    // all three open and in which order.
    OpenWithMenu::fill(menu, file, {other, file, third}, nullptr, services());
    // The menu is up at once; the desktop is asked on a worker thread.
    EXPECT_EQ(titles(menu), (QStringList{"Looking for Applications…|disabled", "-", "Other…"}));
    ASSERT_TRUE(waitFor([&] { return !menu.property(OpenWithMenu::lookingUpProperty).toBool(); }));
    EXPECT_NE(lookupThread, QThread::currentThread());
    EXPECT_EQ(titles(menu), (QStringList{"alpha Viewer", "Blend Studio (default)", "Zed", "-", "Other…"}));

    actionTitled(menu, QStringLiteral("Blend Studio (default)"))->trigger();
    // The entry's %U asks for URLs, so the arguments are encoded file URLs and not paths. One
    // launch carries all three.
    const auto uri = [](const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); };
    EXPECT_EQ(started, (QList<QStringList>{{"studio", "--open", uri(other), uri(file), uri(third)}}));
    // The count and the membership checks together mean each file is recorded once, in whatever
    // order.
    EXPECT_EQ(recorded().size(), 3);
    for (const QString& path : {other, file, third}) EXPECT_TRUE(recorded().contains(path)) << path.toStdString();
}

TEST_F(OpenWithMenuTest, otherOpensWithTheChosenApplicationAndCancellingDoesNothing)
{
    QString asked;
    // Empty stands for a cancelled dialog. The callback captures it by reference, so each later
    // assignment changes what the same menu's next "Other…" receives.
    std::optional<QString> answer;
    QMenu menu;
    OpenWithMenu::fill(menu, file, {file}, nullptr, services([&](QWidget*, const QString& message) {
                           asked = message;
                           return answer;
                       }));
    ASSERT_TRUE(waitFor([&] { return !menu.property(OpenWithMenu::lookingUpProperty).toBool(); }));

    actionTitled(menu, QStringLiteral("Other…"))->trigger();
    EXPECT_EQ(asked, QStringLiteral("Choose an application to open “scene.blend”"));
    // Lets a launch that was merely queued come through before the checks that nothing started.
    QCoreApplication::processEvents();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(recorded().isEmpty());

    // A program chosen from disk (a name with blanks and a dollar sign)
    // opens the file as one argument, through no shell.
    const QString program = temp.write(QStringLiteral("bin/my $tool"), "#!/bin/sh\n");
    // The execute permission marks the file as a program; notes.txt, used at the end, is not given
    // it.
    QFile(program).setPermissions(QFile::permissions(program) | QFile::ExeOwner);
    answer = program;
    actionTitled(menu, QStringLiteral("Other…"))->trigger();
    ASSERT_TRUE(waitFor([&] { return !started.isEmpty(); }));
    // The list has two entries, so the blank in "my $tool" did not split the path and "$tool" was
    // not expanded.
    EXPECT_EQ(started, (QList<QStringList>{{program, file}}));
    EXPECT_EQ(recorded(), QStringList{file});

    // A chosen desktop entry opens as its Exec line says; a file that is
    // neither opens nothing.
    answer = temp.file(QStringLiteral("data/applications/alpha.desktop"));
    actionTitled(menu, QStringLiteral("Other…"))->trigger();
    // `started` keeps the earlier launch, so the second one makes the size 2. "alpha %f" then
    // becomes "alpha" and the file's path.
    ASSERT_TRUE(waitFor([&] { return started.size() == 2; }));
    EXPECT_EQ(started.last(), (QStringList{"alpha", file}));
    answer = temp.write(QStringLiteral("files/notes.txt"), "plain");
    actionTitled(menu, QStringLiteral("Other…"))->trigger();
    // There is no event to wait for when nothing should happen, so the full 200 ms pass; a late
    // launch would raise the count to 3.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(started.size(), 2);
}

} // namespace
