#include "search/AppMetadataResolver.h"

#include "support/TestSupport.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

TEST(AppMetadataResolver, namesAreCachedPerExtension) {
    int lookups = 0;
    AppMetadataResolver resolver([&](const QString& type, const QString&) -> std::optional<QString> {
        ++lookups;
        if (type == "application/pdf") return QString("My.app Viewer.app");
        return std::nullopt;
    });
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
    AppMetadataResolver resolver([](const QString&, const QString&) { return std::optional<QString>("never"); });
    EXPECT_EQ(resolver.appName(folder.path()), "Finder");
    EXPECT_EQ(resolver.appName(file), "Plain File");
    EXPECT_EQ(resolver.appName(folder.file("missing")), "Plain File");
}

TEST(AppMetadataResolver, datesFallBack) {
    TempFolder folder;
    const QString file = folder.write("a.txt", "x");
    AppMetadataResolver resolver([](const QString&, const QString&) { return std::nullopt; });
    const double before = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - 1;
    EXPECT_EQ(resolver.dateAdded(file, 42.0), 42.0);
    EXPECT_EQ(resolver.dateLastOpened(file, 7.0), 7.0);
    EXPECT_GE(resolver.creationDate(folder.file("missing")), before);
    EXPECT_EQ(resolver.creationDate(folder.file("missing"), 5.0), 5.0);
    EXPECT_GE(resolver.creationDate(file), before - 60);
    EXPECT_GE(resolver.dateAdded(file), before - 60);
}

} // namespace
