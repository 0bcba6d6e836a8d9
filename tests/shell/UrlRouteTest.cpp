// The URL scheme's route table: hosts, query items, kinds, locations, and
// the file checks (absolute paths only; launching files need confirmation).
#include "shell/UrlRoute.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using A = UrlRoute::Action;

// Gives each test real files on disk, since the file routes are expected to be refused when the
// path names nothing. path() only builds a name inside the temporary folder, while make() also
// creates the file and returns the same path.
struct Files {
    TempFolder dir;
    QString path(const QString& name) const { return dir.file(name); }
    QString make(const QString& name, bool executable = false) const {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write("x");
        // Closing flushes the byte and releases the file before its permissions are changed or its
        // path is handed to the parser.
        file.close();
        // The execute bit is added to the permissions the file already has, so it stays readable
        // and writable by its owner.
        if (executable) file.setPermissions(file.permissions() | QFile::ExeOwner);
        return path(name);
    }
};

TEST(UrlRoute, RoutesWithoutFiles) {
    // What one address should parse to. An empty `{}` for query or kind means no value at all,
    // which is different from an empty string: `tallowmere:` expects the query "" and no kind.
    struct Case {
        const char* url;
        A action;
        std::optional<QString> query;
        std::optional<QString> kind;
        QString section;
        QString tab;
        bool front;
    };
    // Scheme and host match in either case, but item names do not: `?q=cats` fills the query while
    // `?Q=cats` leaves it unset. Blank or unknown values fall back, so `source=%20` gives plain
    // `sources` and `tab=privacy` gives `general`. Unknown hosts become a library search, where
    // the first of two `q` items wins: `q=a&q=b` searches for "a".
    const std::vector<Case> cases{
        {"tallowmere://onboarding", A::onboarding, {}, {}, {}, {}, true},
        {"TALLOWMERE://PANEL?q=cats", A::panel, QStringLiteral("cats"), {}, {}, {}, true},
        {"tallowmere://search?Q=cats", A::panel, std::nullopt, {}, {}, {}, true},
        {"tallowmere://window", A::window, {}, {}, {}, {}, true},
        {"tallowmere://vault", A::browse, {}, {}, QStringLiteral("secretVault"), {}, true},
        {"tallowmere://duplicates", A::browse, {}, {}, QStringLiteral("findDuplicates"), {}, true},
        {"tallowmere://organizer", A::browse, {}, {}, QStringLiteral("smartOrganizer"), {}, true},
        {"tallowmere://cleanup?tab=screenshots", A::browse, {}, {}, QStringLiteral("staleAssets:screenshots"), {}, true},
        {"tallowmere://cleanup", A::browse, {}, {}, QStringLiteral("staleAssets:downloads"), {}, true},
        {"tallowmere://origins", A::browse, {}, {}, QStringLiteral("sources"), {}, true},
        {"tallowmere://origins?source=example.org", A::browse, {}, {}, QStringLiteral("sources:example.org"), {}, true},
        {"tallowmere://origins?source=%20", A::browse, {}, {}, QStringLiteral("sources"), {}, true},
        {"tallowmere://settings?tab=roots", A::settings, {}, {}, {}, QStringLiteral("folders"), true},
        {"tallowmere://settings?tab=FOLDERS", A::settings, {}, {}, {}, QStringLiteral("folders"), true},
        {"tallowmere://settings?tab=code", A::settings, {}, {}, {}, QStringLiteral("code"), true},
        {"tallowmere://settings?tab=storage", A::settings, {}, {}, {}, QStringLiteral("storage"), true},
        {"tallowmere://settings", A::settings, {}, {}, {}, QStringLiteral("general"), true},
        {"tallowmere://settings?tab=privacy", A::settings, {}, {}, {}, QStringLiteral("general"), true},
        {"tallowmere:", A::library, QStringLiteral(""), std::nullopt, {}, {}, true},
        {"tallowmere://anything?q=tax&filter=Photos", A::library, QStringLiteral("tax"), QStringLiteral("images"), {}, {}, true},
        {"tallowmere://?filter=pdf&q=a&q=b", A::library, QStringLiteral("a"), QStringLiteral("documents"), {}, {}, true},
        {"tallowmere://x?filter=music", A::library, QStringLiteral(""), QStringLiteral("audio"), {}, {}, true},
        {"tallowmere://x?filter=nope", A::library, QStringLiteral(""), std::nullopt, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto route = UrlRoute::parse(QString::fromLatin1(c.url));
        // The checks below dereference the result, so a refused address has to stop the test here.
        // The trace above names the address that failed.
        ASSERT_TRUE(route.has_value());
        EXPECT_EQ(route->action, c.action);
        EXPECT_EQ(route->query, c.query);
        // The kind is compared for library routes only, because for the other actions this table
        // makes no statement about it.
        if (c.action == A::library) EXPECT_EQ(route->kind, c.kind);
        EXPECT_EQ(route->section, c.section);
        EXPECT_EQ(route->tab, c.tab);
        EXPECT_EQ(route->bringToFront, c.front);
        EXPECT_FALSE(route->needsConfirmation);
    }
}

// Another scheme yields an empty result instead of falling back to the library route, even when
// the address holds a path that could exist, such as `/tmp`.
TEST(UrlRoute, ForeignSchemesAreIgnored) {
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("https://example.org/settings")));
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("file:///tmp")));
}

TEST(UrlRoute, ScreenshotModesAlwaysAskFirst) {
    struct Case {
        const char* url;
        const char* prefix;
        const char* flag;
    };
    // The mode is matched without regard to case, and `FullScreen` means the same as `screen`.
    // With no mode the route is an area capture: prefix "Area" and flags `-i`, `-x`.
    for (const Case& c : std::vector<Case>{{"tallowmere://screenshot?mode=screen", "Screen", "-m"},
                                           {"tallowmere://screenshot?mode=FullScreen", "Screen", "-m"},
                                           {"tallowmere://screenshot?mode=window", "Window", "-w"},
                                           {"tallowmere://screenshot", "Area", "-i"}}) {
        const auto route = UrlRoute::parse(QString::fromLatin1(c.url));
        ASSERT_TRUE(route);
        EXPECT_EQ(route->action, A::screenshot);
        EXPECT_EQ(route->screenshotPrefix, QLatin1String(c.prefix));
        // The outer parentheses are needed: the preprocessor would otherwise split the braced list
        // at its comma and pass the macro too many arguments.
        EXPECT_EQ(route->screenshotFlags, (QStringList{QLatin1String(c.flag), QStringLiteral("-x")}));
        EXPECT_TRUE(route->needsConfirmation);
        EXPECT_FALSE(route->bringToFront);
    }
}

TEST(UrlRoute, FileRoutesNeedAnExistingAbsolutePath) {
    Files files;
    const QString movie = files.make(QStringLiteral("clip.mov"));
    const QString encoded = QString::fromUtf8(QUrl::toPercentEncoding(movie));
    EXPECT_TRUE(UrlRoute::parse(QStringLiteral("tallowmere://stage?path=") + encoded));
    // The suffix lands on the end of the encoded path, so the address is well formed and absolute
    // but names a file that was not made.
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://stage?path=") + encoded + QStringLiteral("-gone")));
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://stage")));
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://stage?path=")));
    // A relative path would depend on the sender's working directory.
    QDir::setCurrent(files.dir.path());
    // The test has just moved into the folder that holds clip.mov, so these names do resolve to a
    // file. They are refused for being relative, not for being missing.
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://stage?path=clip.mov")));
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://open?path=./clip.mov")));
    EXPECT_FALSE(UrlRoute::parse(QStringLiteral("tallowmere://inspect?path=clip.mov")));
}

TEST(UrlRoute, OpenLocationAndKinds) {
    Files files;
    const QString movie = files.make(QStringLiteral("clip.mov"));
    const QString gif = files.make(QStringLiteral("loop.GIF"));
    auto open = [](const QString& path, const QString& rest) {
        // Both values go into one `arg` call on purpose. An encoded path contains `%2F`, and a
        // second chained `arg` would take its `%2` for a place marker and put `rest` inside the
        // path.
        return UrlRoute::parse(QStringLiteral("tallowmere://open?path=%1%2").arg(QString::fromUtf8(QUrl::toPercentEncoding(path)), rest));
    };
    // With several locations given, `t` goes before `p`, so 12.5 is expected and not 3. Here `q`
    // becomes the excerpt.
    auto route = open(movie, QStringLiteral("&t=12.5&p=3&q=harbour"));
    ASSERT_TRUE(route);
    EXPECT_EQ(route->kind, QStringLiteral("video"));
    EXPECT_EQ(route->location, 12.5);
    EXPECT_EQ(route->excerpt, QStringLiteral("harbour"));
    EXPECT_FALSE(route->bringToFront);
    // A `t` that is not a number is passed over and the next item counts, which gives 3.
    route = open(movie, QStringLiteral("&t=soon&p=3"));
    EXPECT_EQ(route->location, 3.0);
    route = open(movie, QStringLiteral("&line=40"));
    EXPECT_EQ(route->location, 40.0);
    EXPECT_EQ(open(movie, QString())->location, std::nullopt);
    EXPECT_EQ(open(gif, QString())->kind, QStringLiteral("image"));
    const auto inspect = UrlRoute::parse(QStringLiteral("tallowmere://inspect?path=") + QString::fromUtf8(QUrl::toPercentEncoding(gif)));
    ASSERT_TRUE(inspect);
    // The same GIF is an "image" to the open route but a "doc" to the inspect route, as the two
    // use separate kind tables.
    EXPECT_EQ(inspect->kind, QStringLiteral("doc"));
    // No files are made for these paths, so the kind has to come from the name's suffix alone, in
    // either case.
    EXPECT_EQ(UrlRoute::inspectKind(QStringLiteral("/a/b.PDF")), QStringLiteral("pdf"));
    EXPECT_EQ(UrlRoute::openKind(QStringLiteral("/a/b.py")), QStringLiteral("code"));
    EXPECT_EQ(UrlRoute::openKind(QStringLiteral("/a/b.wav")), QStringLiteral("audio"));
    EXPECT_EQ(UrlRoute::openKind(QStringLiteral("/a/b.txt")), QStringLiteral("doc"));
}

TEST(UrlRoute, OpeningProgramsAndLaunchersAsksFirst) {
    Files files;
    // The two files ask for different reasons: the script has its execute bit set, while the
    // launcher is a plain file known by its `.desktop` suffix. The note has neither and opens
    // without asking.
    const QString script = files.make(QStringLiteral("run.sh"), true);
    const QString launcher = files.make(QStringLiteral("evil.desktop"));
    const QString note = files.make(QStringLiteral("note.txt"));
    for (const QString& path : {script, launcher}) {
        const auto route = UrlRoute::parse(QStringLiteral("tallowmere://open?path=") + QString::fromUtf8(QUrl::toPercentEncoding(path)));
        // Such a file is not refused. The route is still returned, and the flag leaves the
        // decision to whoever carries it out.
        ASSERT_TRUE(route);
        EXPECT_TRUE(route->needsConfirmation) << path.toStdString();
    }
    const auto plain = UrlRoute::parse(QStringLiteral("tallowmere://open?path=") + QString::fromUtf8(QUrl::toPercentEncoding(note)));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->needsConfirmation);
}

} // namespace
