/*
 * Checks the application name and the dates that a resolver reports for a path. The lookup from
 * file type to application is passed in as a lambda, so the tests can count its calls and choose
 * its answers. Dates come from the file system or the recently-used list, with a fallback from the
 * caller.
 */
#include "search/AppMetadataResolver.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

TEST(AppMetadataResolver, namesAreCachedPerExtension) {
    int lookups = 0;
    AppMetadataResolver resolver([&](const QString& type, const QString&) -> std::optional<QString> {
        ++lookups;
        // Both ".app" parts have to go, not just the last one: "My.app Viewer.app" is reported as
        // "My Viewer".
        if (type == "application/pdf") return QString("My.app Viewer.app");
        return std::nullopt;
    });
    // ".PDF" and ".pdf" share one cache slot, so the second path needs no lookup until
    // clearCache() empties it.
    EXPECT_EQ(resolver.appName("/a/Report.PDF"), "My Viewer");
    EXPECT_EQ(resolver.appName("/b/notes.pdf"), "My Viewer");
    EXPECT_EQ(lookups, 1);
    resolver.clearCache();
    resolver.appName("/b/notes.pdf");
    EXPECT_EQ(lookups, 2);
    EXPECT_EQ(resolver.appName("/a/thing.xyzq"), "XYZQ Document");
}

TEST(AppMetadataResolver, namesWithoutExtension) {
    TempFolder folder;
    const QString file = folder.write("README", "x");
    // Would show up as "never" if the lookup's answer were used for a path without an extension.
    AppMetadataResolver resolver([](const QString&, const QString&) { return std::optional<QString>("never"); });
    EXPECT_EQ(resolver.appName(folder.path()), "Finder");
    EXPECT_EQ(resolver.appName(file), "Plain File");
    EXPECT_EQ(resolver.appName(folder.file("missing")), "Plain File");
}

TEST(AppMetadataResolver, datesFallBack) {
    TempFolder folder;
    const QString file = folder.write("a.txt", "x");
    AppMetadataResolver resolver([](const QString&, const QString&) { return std::nullopt; });
    // One second of slack for rounding. The checks on the existing file allow 60 more, since it
    // was written before this moment.
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 1;
    EXPECT_EQ(resolver.dateAdded(file, 42.0), 42.0);
    EXPECT_EQ(resolver.dateLastOpened(file, 7.0), 7.0);
    // A missing file without a fallback gets the current time; with one, it gets the fallback.
    EXPECT_GE(resolver.creationDate(folder.file("missing")), before);
    EXPECT_EQ(resolver.creationDate(folder.file("missing"), 5.0), 5.0);
    EXPECT_GE(resolver.creationDate(file), before - 60);
    EXPECT_GE(resolver.dateAdded(file), before - 60);
}

} // namespace

namespace {

TEST(AppMetadataResolver, lastOpenedComesFromTheRecentlyUsedList) {
    TempFolder data;
    // The blank matters: the list stores the path as a URL with %20, which has to be decoded
    // before it can match.
    const QString opened = data.write("docs/opened file.txt", "x");
    const QString never = data.write("docs/never.txt", "x");
    data.write("recently-used.xbel", QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"><bookmark href=")") + QUrl::fromLocalFile(opened).toEncoded()
                                         + R"(" modified="2024-01-02T03:04:05Z" visited="2024-01-02T03:04:05Z"/></xbel>)");
    // The variable belongs to the whole process, so it is put back at the end for later tests. An
    // empty old value is treated as unset.
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    AppMetadataResolver resolver([](const QString&, const QString&) { return std::nullopt; });
    // 2024-01-02 03:04:05 UTC in seconds since 1970: 1704153600 for midnight plus 11045.
    EXPECT_EQ(resolver.dateLastOpened(opened, 7.0), 1704164645.0);
    EXPECT_EQ(resolver.dateLastOpened(never, 7.0), 7.0);
    if (previous.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", previous);
}

} // namespace
