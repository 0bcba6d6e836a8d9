// Which base folder and which columns the column browser gets for a folder
// section: chosen folders, the places of home (its standard folders, the
// desktop's user folders, home itself), mounted volumes, the applications
// folders and the folder itself, with HOME and the user folders' settings in
// a temporary folder and real symbolic links.
#include "studio/views/columns/MillerNavigationPath.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // The initialisers read the old value before the body overwrites it. qgetenv returns an empty
    // array both for an unset variable and for an empty one, so m_had keeps the two apart. The
    // name is held as a bare pointer and must outlive the object, as the string literals used here
    // do.
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        // A variable that did not exist before is removed again, not left behind as an empty one.
        if (m_had) qputenv(m_name, m_old);
        else qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had;
};

// The declaration order of the members matters: top needs temp, home needs top, and the variables
// need both paths. Destruction runs the other way, so the environment is put back while the
// temporary folder object still exists.
class MillerNavigationPathTest : public ::testing::Test {
protected:
    // The canonical path is taken because the temporary folder may itself lie behind a symbolic
    // link. The expected paths are built from top and compared as text, so an unresolved prefix
    // would make them differ from resolved results.
    MillerNavigationPathTest()
        : top(QFileInfo(temp.path()).canonicalFilePath()), home(top + QStringLiteral("/home")),
          homeVariable("HOME", QFile::encodeName(home)),
          configVariable("XDG_CONFIG_HOME", QFile::encodeName(top + QStringLiteral("/config"))),
          userVariable("USER", "tester")
    {
        // mkpath also makes the parents, so home/Documents/Work/A/B gives four levels below home.
        // home/Doc is there as a real folder whose name is only the beginning of Documents.
        for (const char* folder : {"home/Desktop/a/b", "home/Documents/Work/A/B", "home/Library/Caches",
                                   "home/Bilder/2024", "home/Doc", "home/Documents/x", "elsewhere/Scans/old",
                                   "outside/deep/er", "config"})
            QDir().mkpath(top + u'/' + QString::fromLatin1(folder));
        // The desktop's user folders: pictures under a name of their own,
        // the desktop folder switched off (home), documents kept outside.
        temp.write(QStringLiteral("config/user-dirs.dirs"),
                   "XDG_DESKTOP_DIR=\"$HOME/\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
                   "XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(top) + "/elsewhere/Scans\"\n");
        // One link holds an absolute target, the other the bare text "Documents", which is
        // resolved against the folder the link lies in, here home.
        QFile::link(home + QStringLiteral("/Documents/Work"), home + QStringLiteral("/work-link"));
        QFile::link(QStringLiteral("Documents"), home + QStringLiteral("/docs-relative"));
    }

    // "~" stands for home, "@" for the temporary folder.
    QString expand(const QString& path) const
    {
        // At most one mark is replaced: once "~" has become home the text begins with a slash, so
        // the "@" test cannot match. "~/Desktop" becomes top + "/home/Desktop", while "/usr" comes
        // back unchanged.
        QString text = path;
        if (text.startsWith(u'~')) text = home + text.mid(1);
        if (text.startsWith(u'@')) text = top + text.mid(1);
        return text;
    }
    QStringList expand(const QStringList& paths) const
    {
        QStringList texts;
        for (const QString& path : paths) texts << expand(path);
        return texts;
    }

    TempFolder temp;
    const QString top;
    const QString home;
    ScopedVariable homeVariable;
    ScopedVariable configVariable;
    ScopedVariable userVariable;
};

TEST_F(MillerNavigationPathTest, onlyAFolderSectionHasAPath)
{
    // home is passed as a root for each section, so an empty result comes from the kind of section
    // and not from a lack of roots.
    const StudioNavSection others[] = {
        StudioNavSection::library(), StudioNavSection::library(ResultGroupKind::images), StudioNavSection::timeline(StudioTimelineFilter::all),
        StudioNavSection::bin(QUuid::createUuid()), StudioNavSection::tag(QStringLiteral("Red")), StudioNavSection::recent(),
        StudioNavSection::applications(), StudioNavSection::smartOrganizer(),
    };
    for (const StudioNavSection& section : others)
        EXPECT_FALSE(MillerNavigationPath::resolve(section, {home})) << section.pageID().toStdString();
}

TEST_F(MillerNavigationPathTest, baseAndColumnsForEachKindOfPlace)
{
    // All paths in a row use the "~" and "@" shorthand and are expanded in the loop below. An
    // empty roots list leaves the choice of base to the known places alone.
    struct Case {
        const char* name;
        QString folder;
        QStringList roots;
        QString base;
        QStringList columns;
    };
    const QString work = QStringLiteral("~/Documents/Work");
    // Chosen roots are tried in both orders, so the deepest must win whatever its position: for
    // Work/A/B both ~/Documents and Work hold the folder, and Work gives the columns A and A/B. A
    // folder that no root or place holds becomes its own base with no columns. The media rows rest
    // on USER being "tester": /media/tester/USB is a base for what lies in it. Links are resolved
    // before matching, so ~/work-link/A appears under ~/Documents as Work and Work/A.
    const std::vector<Case> cases = {
        {"deepest root wins", "~/Documents/Work/A/B", {"~/Documents", work}, work, {work + "/A", work + "/A/B"}},
        {"in either order", "~/Documents/Work/A/B", {work, "~/Documents"}, work, {work + "/A", work + "/A/B"}},
        {"the root itself", work, {"~/Documents", work}, work, {}},
        {"a whole component only", "~/Documents/x", {"~/Doc"}, "~/Documents", {"~/Documents/x"}},
        {"slash holds everything", "/usr", {"/"}, "/", {"/usr"}},
        {"deeper than slash", "~/Library/Caches", {"/", "~/Library"}, "~/Library", {"~/Library/Caches"}},
        {"duplicate roots", work, {"~/work-link", work}, work, {}},
        {"desktop", "~/Desktop/a/b", {}, "~/Desktop", {"~/Desktop/a", "~/Desktop/a/b"}},
        {"desktop itself", "~/Desktop", {}, "~/Desktop", {}},
        {"home", "~", {}, "~", {}},
        {"library under home", "~/Library/Caches", {}, "~", {"~/Library", "~/Library/Caches"}},
        {"a user folder of its own name", "~/Bilder/2024", {}, "~/Bilder", {"~/Bilder/2024"}},
        {"a user folder outside home", "@/elsewhere/Scans/old", {}, "@/elsewhere/Scans", {"@/elsewhere/Scans/old"}},
        {"a volume", "/Volumes/Backup/Photos/2020", {}, "/Volumes/Backup",
         {"/Volumes/Backup/Photos", "/Volumes/Backup/Photos/2020"}},
        {"the volumes folder", "/Volumes", {}, "/Volumes", {}},
        {"removable media", "/media/tester/USB/Photos", {}, "/media/tester/USB", {"/media/tester/USB/Photos"}},
        {"another user's media", "/media/someone/USB", {}, "/media/someone/USB", {}},
        {"run media", "/run/media/tester/Disk/a", {}, "/run/media/tester/Disk", {"/run/media/tester/Disk/a"}},
        {"mnt", "/mnt/data/x/y", {}, "/mnt/data", {"/mnt/data/x", "/mnt/data/x/y"}},
        {"applications", "/Applications/Utilities", {}, "/Applications", {"/Applications/Utilities"}},
        {"system applications", "/System/Applications/Utilities", {}, "/System/Applications",
         {"/System/Applications/Utilities"}},
        {"not inside applications", "/ApplicationsOld/x", {}, "/ApplicationsOld/x", {}},
        {"anywhere else", "@/outside/deep/er", {}, "@/outside/deep/er", {}},
        {"through a link", "~/work-link/A", {"~/Documents"}, "~/Documents", {work, work + "/A"}},
        {"through a relative link", "~/docs-relative/Work", {}, "~/Documents", {work}},
        {"a root through a link", "~/Documents/Work/A/B", {"~/work-link"}, work, {work + "/A", work + "/A/B"}},
        {"dots", "~/Documents/./Work/../Work/A", {"~/Documents"}, "~/Documents", {work, work + "/A"}},
        {"a missing folder keeps its text", "~/Documents/Work/new/deeper", {work}, work,
         {work + "/new", work + "/new/deeper"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MillerNavigationPath> path =
            MillerNavigationPath::resolve(StudioNavSection::folder(expand(c.folder)), expand(c.roots));
        // The assertion ends the test on an empty result, because the next lines dereference it.
        ASSERT_TRUE(path);
        EXPECT_EQ(path->baseRoot, expand(c.base));
        // The columns run from the folder just below the base down to the folder itself, so the
        // list is empty when the two are the same.
        EXPECT_EQ(path->columnPath, expand(c.columns));
    }
}

TEST_F(MillerNavigationPathTest, aPlaceCountsOnlyByWholeComponents)
{
    // A place holds itself and whatever lies below it. "/ab" starts with the text "/a" but is a
    // different component, and letter case counts, so "/A/b" is not inside "/a".
    EXPECT_TRUE(MillerNavigationPath::isSameOrInside(QStringLiteral("/a/b"), QStringLiteral("/a")));
    EXPECT_TRUE(MillerNavigationPath::isSameOrInside(QStringLiteral("/a"), QStringLiteral("/a")));
    EXPECT_TRUE(MillerNavigationPath::isSameOrInside(QStringLiteral("/a"), QStringLiteral("/")));
    EXPECT_FALSE(MillerNavigationPath::isSameOrInside(QStringLiteral("/ab"), QStringLiteral("/a")));
    EXPECT_FALSE(MillerNavigationPath::isSameOrInside(QStringLiteral("/A/b"), QStringLiteral("/a")));
    // The desktop folder switched off is no place; the others are normalised.
    const QStringList places = MillerNavigationPath::userFolders();
    // The settings file gives the desktop folder as "$HOME/", which is home with a trailing slash.
    // It must not be listed as a place, in either case leaving home to be handled on its own.
    EXPECT_FALSE(places.contains(home));
    EXPECT_TRUE(places.contains(home + QStringLiteral("/Bilder")));
    EXPECT_TRUE(places.contains(top + QStringLiteral("/elsewhere/Scans")));
}

} // namespace
