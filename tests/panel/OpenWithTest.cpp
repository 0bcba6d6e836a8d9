// "Open With": Exec lines expanded into argument lists with no shell, and
// the applications the desktop's MIME associations name.
#include "files/ApplicationLauncher.h"

#include "Platform/DesktopEntry.h"
#include "Platform/MimeApplications.h"
#include "support/TestSupport.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using Launches = QList<QStringList>;

// Each row of the table goes through DesktopEntry::launchArguments, and its result is compared
// whole. The outer list holds one entry per launch and the inner list the program followed by its
// arguments, so a change in either the number of launches or the grouping of words shows up.
TEST(OpenWithTest, execLinesBecomeArgumentListsWithoutAShell) {
    // One name holds a blank, the other shell syntax and both kinds of quotes. Anything that split
    // or interpreted them would change the expected lists, where each file stays one argument.
    const QStringList two{QStringLiteral("/home/u/a b.txt"), QStringLiteral("/home/u/$(rm -rf ~);x\"y'.txt")};
    struct Case {
        const char* name;
        const char* exec;
        QStringList files;
        // No value means the line was refused. That differs from a launch without files, which is
        // still a list with one entry in it.
        std::optional<Launches> expected;
    };
    // Two layers of escapes are at work. In the row with \s, the value's escapes turn it into a
    // blank first, so the unquoted one parts "my" from "app" while the quoted one stays inside "a
    // b". %i grows into two arguments, "--icon" and "icon-name", and %d into none. In the sh row,
    // \\$ first becomes \$ and then, by the quoting rules, a plain $, while the %f inside the
    // quotes stays as text.
    const Case cases[] = {
        {"%F takes every file in one launch", "editor --new %F", two,
         Launches{{"editor", "--new", two[0], two[1]}}},
        {"%U takes every file as a URI", "viewer %U", two,
         Launches{{"viewer", "file:///home/u/a%20b.txt", "file:///home/u/$(rm%20-rf%20~);x%22y'.txt"}}},
        {"%f launches once per file", "player %f", two, Launches{{"player", two[0]}, {"player", two[1]}}},
        {"%u launches once per file as a URI", "player --uri=%u", {two[0]},
         Launches{{"player", "--uri=file:///home/u/a%20b.txt"}}},
        {"no file code opens no file", "settings-tool", two, Launches{{"settings-tool"}}},
        {"a file code without files goes", "editor %F", {}, Launches{{"editor"}}},
        {"quoted words are taken whole and never expanded", R"(sh -c "echo \"%f\" \\$HOME" %F)", {two[0]},
         Launches{{"sh", "-c", R"(echo "%f" $HOME)", two[0]}}},
        {"the value's own escapes come before the splitting", R"(my\sapp "a\sb" %%literal %c %k %i %d)", {},
         Launches{{"my", "app", "a b", "%literal", "Name", "/apps/x.desktop", "--icon", "icon-name"}}},
        {"broken quoting is refused", R"(editor "unclosed %F)", two, std::nullopt},
        {"an empty line is refused", "   ", two, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop file's path, the name and the icon are what %k, %c and %i expand to in the
        // table's expected values.
        const auto launches = DesktopEntry::launchArguments(QString::fromUtf8(c.exec), c.files,
                                                            QStringLiteral("/apps/x.desktop"), QStringLiteral("Name"),
                                                            QStringLiteral("icon-name"));
        EXPECT_EQ(launches, c.expected);
    }
    // The same expansion reached through the launcher: the application's own Exec line with %f and
    // two files has to give two separate commands.
    const MimeApplications::Application application{QStringLiteral("x.desktop"), QStringLiteral("/apps/x.desktop"),
                                                    QStringLiteral("X"), QStringLiteral("x-open %f"), QString()};
    EXPECT_EQ(ApplicationLauncher::commands(application, two), (Launches{{"x-open", two[0]}, {"x-open", two[1]}}));
}

TEST(OpenWithTest, associationsComeFromEntriesAndEveryMimeappsList) {
    TempFolder temp;
    const QString user = temp.file(QStringLiteral("data/applications"));
    const QString system = temp.file(QStringLiteral("system/applications"));
    // The folders are absolute paths under the temporary folder, so they are made relative to it
    // again for the write. The group header and the type are put in front here, which makes each
    // entry of this test an application.
    auto entry = [&](const QString& folder, const QString& id, const QString& body) {
        temp.write(QDir(temp.path()).relativeFilePath(folder + u'/' + id),
                   (QStringLiteral("[Desktop Entry]\nType=Application\n") + body).toUtf8());
    };
    entry(system, QStringLiteral("notes.desktop"), QStringLiteral("Name=Notes\nExec=notes %F\nMimeType=text/plain;\n"));
    entry(system, QStringLiteral("writer.desktop"), QStringLiteral("Name=Writer\nExec=writer %U\nMimeType=text/plain;\n"));
    // The MIME type matches, but TryExec names a program that does not exist, so the entry must
    // not be offered.
    entry(system, QStringLiteral("gone.desktop"),
          QStringLiteral("Name=Gone\nExec=gone %f\nTryExec=/nonexistent/gone\nMimeType=text/plain;\n"));
    // Hex declares no MIME type of its own. Just mimeapps.list ties it to text/plain, which shows
    // that the lists add to what the entries say.
    entry(system, QStringLiteral("hex.desktop"), QStringLiteral("Name=Hex\nExec=hex %f\n"));
    // An entry in a subfolder gets its ID by joining folder and file with a dash:
    // vendor/tool.desktop is vendor-tool.desktop, the form the removal below uses.
    entry(system, QStringLiteral("vendor/tool.desktop"), QStringLiteral("Name=Tool\nExec=tool %f\nMimeType=text/markdown;\n"));
    // The user's copy of Writer hides the system's one.
    entry(user, QStringLiteral("writer.desktop"), QStringLiteral("Name=Writer\nHidden=true\n"));
    // The first default has no entry in either folder, so the search for a default must go on to
    // the second, hex.desktop.
    temp.write(QStringLiteral("config/mimeapps.list"),
               "[Default Applications]\ntext/plain=missing.desktop;hex.desktop;\n"
               "[Added Associations]\ntext/plain=hex.desktop;\n"
               "[Removed Associations]\ntext/markdown=vendor-tool.desktop;\n");

    MimeApplications::Folders folders;
    folders.configFolders = {temp.file(QStringLiteral("config"))};
    folders.applicationFolders = {user, system};
    QStringList ids;
    // Markdown yields nothing, since its one entry is removed by the list. Plain text yields Hex
    // and then Notes, with Writer hidden and Gone unusable. Hex is named both as a default and as
    // an added association but appears once.
    for (const auto& application : MimeApplications::applicationsFor({"text/markdown", "text/plain"}, folders))
        ids << application.id;
    EXPECT_EQ(ids, (QStringList{"hex.desktop", "notes.desktop"}));
    const auto fallback = MimeApplications::defaultFor({"text/plain"}, folders);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->name, QStringLiteral("Hex"));
    EXPECT_EQ(MimeApplications::applicationsFor({"image/png"}, folders), QList<MimeApplications::Application>{});
    EXPECT_FALSE(MimeApplications::defaultFor({"image/png"}, folders));
}

// An entry named by its ID is the one the full listing of the folders holds
// under that ID: found in a vendor folder, hidden by a more important
// folder's copy, and left out when it is no usable application.
TEST(OpenWithTest, anEntryByItsIdIsTheOneTheListingHolds) {
    TempFolder temp;
    const QString user = temp.file(QStringLiteral("data/applications"));
    const QString system = temp.file(QStringLiteral("system/applications"));
    // Here the body is written as given, without a header put in front, because one of the entries
    // is a link and not an application.
    auto entry = [&](const QString& folder, const QString& file, const QString& body) {
        temp.write(QDir(temp.path()).relativeFilePath(folder + u'/' + file), body.toUtf8());
    };
    const QString app = QStringLiteral("[Desktop Entry]\nType=Application\n");
    entry(system, QStringLiteral("notes.desktop"), app + QStringLiteral("Name=Notes\nExec=notes %F\n"));
    entry(system, QStringLiteral("writer.desktop"), app + QStringLiteral("Name=Writer\nExec=writer %U\n"));
    entry(user, QStringLiteral("writer.desktop"), app + QStringLiteral("Name=Writer\nHidden=true\n"));
    entry(system, QStringLiteral("gone.desktop"), app + QStringLiteral("Name=Gone\nExec=gone\nTryExec=/nonexistent/gone\n"));
    entry(system, QStringLiteral("link.desktop"), QStringLiteral("[Desktop Entry]\nType=Link\nName=Link\nURL=https://example.com\n"));
    entry(system, QStringLiteral("bare.desktop"), app + QStringLiteral("Name=Bare\n"));
    // The file name has a dash of its own, so an ID cannot be turned back into a path by replacing
    // every dash: vendor-tool-kit could be vendor/tool-kit, vendor/tool/kit or a flat file.
    entry(system, QStringLiteral("vendor/tool-kit.desktop"), app + QStringLiteral("Name=Tool\nExec=tool %f\n"));
    entry(system, QStringLiteral("vendor-tool-kit.desktop"), app + QStringLiteral("Name=Flat Tool\nExec=flat %f\n"));
    entry(system, QStringLiteral("kde/editor.desktop"), app + QStringLiteral("Name=Editor\nExec=editor %f\n"));
    entry(system, QStringLiteral(".secret/hidden.desktop"), app + QStringLiteral("Name=Hidden\nExec=hidden %f\n"));
    // The name does not end in .desktop, so it is no entry, and it must not disturb the lookup of
    // notes.desktop either.
    entry(user, QStringLiteral("notes.desktop.bak"), app + QStringLiteral("Name=Backup\nExec=backup\n"));

    MimeApplications::Folders folders;
    // The order is the precedence: the user's folder comes first, which lets its hidden Writer win
    // over the system's copy.
    folders.applicationFolders = {user, system};
    struct Case {
        const char* id;
        const char* name;  // none: no usable entry
        const char* file;  // relative to the system folder
    };
    const Case cases[] = {
        {"notes.desktop", "Notes", "notes.desktop"},
        {"writer.desktop", nullptr, nullptr},  // the user's hidden copy hides the system's
        {"gone.desktop", nullptr, nullptr},    // its TryExec is missing
        {"link.desktop", nullptr, nullptr},    // no application
        {"bare.desktop", nullptr, nullptr},    // no Exec line
        {"kde-editor.desktop", "Editor", "kde/editor.desktop"},
        // Both files stand for the ID; the listing takes the first by name.
        {"vendor-tool-kit.desktop", "Flat Tool", "vendor-tool-kit.desktop"},
        {".secret-hidden.desktop", nullptr, nullptr},  // the listing skips hidden folders
        {"notes.desktop.bak", nullptr, nullptr},
        {"missing.desktop", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto found = MimeApplications::byID(QString::fromUtf8(c.id), folders);
        // Rows without a name have no file either, so they must leave the loop before the
        // comparisons below use both.
        if (!c.name) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(found->id, QString::fromUtf8(c.id));
        EXPECT_EQ(found->name, QString::fromUtf8(c.name));
        // Canonical paths are compared, so a link or a redundant step in the spelling of the path
        // makes no difference.
        EXPECT_EQ(QFileInfo(found->desktopPath).canonicalFilePath(), QFileInfo(system + u'/' + QString::fromUtf8(c.file)).canonicalFilePath());
    }
}

} // namespace
