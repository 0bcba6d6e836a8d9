/*
 * Covers searching, scanning and launching of installed applications. The search tests run on
 * entries built in memory, while the scan and launch tests write desktop files to temporary
 * folders and let a catalogue read them. The remaining tests check how an entry becomes a search
 * hit and how an Exec line is split into arguments.
 */
#include "search/ApplicationCatalog.h"

#include "Platform/DesktopEntry.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The translated name and the second group are traps: a reader that mixes up keys or groups would
// report "Anders" or "Other". The extra text goes before the action group so that a line like
// NoDisplay=true belongs to the main entry. All three values are filled in by one arg() call, so a
// percent sign inside one is not taken for a place marker.
QByteArray entry(const QString& name, const QString& exec = "true", const QString& extra = "") {
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nName[de]=Anders\nExec=%2\n%3\n[Desktop Action x]\nName=Other\n")
        .arg(name, exec, extra)
        .toUtf8();
}

// The default date and size are not zero because the filters treat zero as unknown. An empty id
// becomes nullopt.
ApplicationCatalog::AppEntry app(const QString& name, const QString& id = QString(), double modified = 10,
                                 qint64 size = 100) {
    return {name, "/apps/" + name + ".desktop", id.isEmpty() ? std::nullopt : std::optional<QString>(id),
            std::nullopt, modified, size};
}

QStringList appNames(const QList<SearchHit>& hits) {
    QStringList result;
    // "/apps/Notes Helper.desktop" gives "Notes Helper". The name is cut at its first dot, so test
    // names must not contain one.
    for (const SearchHit& hit : hits) result << hit.path.section('/', -1).section('.', 0, 0);
    return result;
}

TEST(ApplicationCatalog, tiersAndLimit) {
    const QList<ApplicationCatalog::AppEntry> entries{app("Sticky Notes"), app("Notes Helper"), app("Notes"),
                                                      app("Calculator")};
    const QueryFilters none;
    // An exact name comes first, then a name that starts with the query, then one with the word
    // further in; the input order is the reverse. The limit applies after ranking, so with 2
    // "Sticky Notes" drops out although it is listed first.
    EXPECT_EQ(appNames(ApplicationCatalog::searchEntries(entries, " notes ", none, std::nullopt, 3)),
              QStringList({"Notes", "Notes Helper", "Sticky Notes"}));
    EXPECT_EQ(appNames(ApplicationCatalog::searchEntries(entries, "notes", none, std::nullopt, 2)),
              QStringList({"Notes", "Notes Helper"}));
    EXPECT_TRUE(ApplicationCatalog::searchEntries(entries, "   ", none, std::nullopt, 3).isEmpty());
    EXPECT_TRUE(ApplicationCatalog::searchEntries(entries, "notes", none, std::nullopt, 0).isEmpty());
}

TEST(ApplicationCatalog, filtersAndNegativeWords) {
    const QList<ApplicationCatalog::AppEntry> entries{app("Notes", "org.vendor.Notes.desktop"),
                                                      app("Notes Dated", "", 0, 100), app("Notes Empty", "", 10, 0)};
    // A colour filter can't be met by an application and removes all of them.
    QueryFilters color;
    color.color = DominantColorName::red;
    EXPECT_TRUE(ApplicationCatalog::searchEntries(entries, "notes", color, std::nullopt, 3).isEmpty());
    QueryFilters image;
    image.kinds = QSet<FileKind>{FileKind::image};
    EXPECT_TRUE(ApplicationCatalog::searchEntries(entries, "notes", image, std::nullopt, 3).isEmpty());
    QueryFilters docs;
    // Applications count as documents, so a set of kinds lets them through as soon as it contains
    // doc.
    docs.kinds = QSet<FileKind>{FileKind::doc, FileKind::pdf};
    EXPECT_EQ(ApplicationCatalog::searchEntries(entries, "notes", docs, std::nullopt, 3).size(), 3);
    QueryFilters dated;
    // The bound is far above any date used here, yet "Notes Dated" goes: its date 0 is unknown and
    // fails any date filter.
    dated.maxModified = 1e12;
    EXPECT_EQ(appNames(ApplicationCatalog::searchEntries(entries, "notes", dated, std::nullopt, 3)),
              QStringList({"Notes", "Notes Empty"}));
    QueryFilters sized;
    // Likewise a minimum of 0 removes "Notes Empty", whose size is 0.
    sized.minSize = 0;
    EXPECT_EQ(ApplicationCatalog::searchEntries(entries, "notes", sized, std::nullopt, 3).size(), 2);
    // A word found only in the identifier removes the application.
    EXPECT_EQ(appNames(ApplicationCatalog::searchEntries(entries, "notes", QueryFilters(), QString("VENDOR"), 3)),
              QStringList({"Notes Dated", "Notes Empty"}));
}

TEST(ApplicationCatalog, hitShape) {
    ApplicationCatalog::AppEntry entry = app("Notes", "org.vendor.Notes.desktop");
    entry.version = "2.1";
    const SearchHit hit = entry.toSearchHit(1.0);
    EXPECT_EQ(hit.path, "/apps/Notes.desktop");
    EXPECT_EQ(hit.kind, FileKind::doc);
    EXPECT_EQ(hit.keywordRank, 1);
    EXPECT_EQ(hit.segment, SegmentKind::name);
    EXPECT_FALSE(hit.z || hit.cosine || hit.loc || hit.excerpt || hit.focus);
    EXPECT_EQ(hit.info, (QMap<QString, QString>{{"isApp", "true"}, {"version", "2.1"},
                                                {"bundleID", "org.vendor.Notes.desktop"}}));
}

TEST(ApplicationCatalog, scanReadsDesktopEntriesAndCaches) {
    TempFolder user;
    TempFolder system;
    user.write("org.example.Editor.desktop", entry("Editor"));
    // Same file name as in the user folder. The folder given first wins, so this name must not
    // appear.
    system.write("org.example.Editor.desktop", entry("Shadowed Editor"));
    system.write("calc.desktop", entry("Calculator"));
    // From here on nothing may be listed: an entry marked NoDisplay, a link, an entry in a
    // subfolder and a file without the .desktop suffix.
    system.write("helper.desktop", entry("Helper", "true", "NoDisplay=true"));
    system.write("link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
    system.write("sub/deep.desktop", entry("Deep"));
    system.write("readme.txt", "not an entry");
    ApplicationCatalog catalog({user.path(), system.path()});
    const auto apps = catalog.applications();
    QStringList found;
    for (const auto& a : apps) found << a.name;
    EXPECT_EQ(found, QStringList({"Calculator", "Editor"}));
    // The identifier is the file name with its suffix, not the displayed name.
    EXPECT_EQ(apps[1].bundleIdentifier, QString("org.example.Editor.desktop"));
    EXPECT_GT(apps[1].size, 0);
    EXPECT_GT(apps[1].modified, 0);
    // Served from the cache, so the count stays 1; passing true forces a new scan.
    catalog.applications();
    EXPECT_EQ(catalog.scanCount(), 1);
    catalog.applications(true);
    EXPECT_EQ(catalog.scanCount(), 2);

    ApplicationCatalog empty({user.file("missing")});
    empty.applications();
    empty.applications();
    EXPECT_EQ(empty.scanCount(), 2);  // an empty catalogue is never served from the cache
}

TEST(ApplicationCatalog, isApplication) {
    EXPECT_TRUE(ApplicationCatalog::isApplication("/x/Thing.desktop"));
    EXPECT_TRUE(ApplicationCatalog::isApplication("/x/Thing.DESKTOP"));
    EXPECT_FALSE(ApplicationCatalog::isApplication("/x/Thing.desktop.zip"));
}

TEST(ApplicationCatalog, execLineBecomesAnArgumentList) {
    // Quotes keep "A B" together, and %c is filled in within its argument, so a name with a blank
    // does not split it. %U vanishes as there are no files to open, %i becomes the two arguments
    // --icon and icon, %k the entry's path, and %% a single percent sign.
    const auto args = DesktopEntry::execArguments(R"(env "A B" run --name=%c %U %i --file %k "x\"y" 100%%)",
                                                  "/a/b.desktop", "My App", "icon");
    ASSERT_TRUE(args);
    EXPECT_EQ(*args, QStringList({"env", "A B", "run", "--name=My App", "--icon", "icon", "--file", "/a/b.desktop",
                                  "x\"y", "100%"}));
    // An unclosed quote or a blank line gives no list at all instead of a partial one.
    EXPECT_FALSE(DesktopEntry::execArguments("\"unterminated", "", "", ""));
    EXPECT_FALSE(DesktopEntry::execArguments("  ", "", "", ""));
}

TEST(ApplicationCatalog, launchNeverHandsTheNameToAShell) {
    TempFolder folder;
    const QString marker = folder.file("started");
    const QString injected = folder.file("injected");
    // The path stands unquoted in the Exec line, so the temporary folder's path must not contain
    // blanks.
    folder.write("touch.desktop", entry("Toucher", "touch " + marker));
    ApplicationCatalog catalog({folder.path()});
    // A name with shell syntax matches no application and runs nothing.
    EXPECT_FALSE(catalog.launch("Toucher; touch " + injected));
    EXPECT_TRUE(catalog.launch(" toucher "));
    // launch() may return before the program has done its work, so the marker is polled for up to
    // 30 seconds (3000 times 10 ms).
    for (int i = 0; i < 3000 && !QFile::exists(marker); ++i) QThread::msleep(10);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_FALSE(QFile::exists(injected));
    EXPECT_FALSE(catalog.launch("Nothing Here"));
}

} // namespace
