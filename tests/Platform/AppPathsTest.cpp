#include "Platform/AppPaths.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(AppPaths, FoldersFollowTheXdgConventionOncePerProcess) {
    const QString support = AppPaths::applicationSupport();
    const QString index = AppPaths::defaultIndex();
    EXPECT_EQ(index, support + QStringLiteral("/index.noindex"));
    EXPECT_TRUE(support.endsWith(QStringLiteral("/Tallowmere")));
    EXPECT_TRUE(support.startsWith(QLatin1Char('/')));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/elsewhere/data");
    EXPECT_EQ(AppPaths::applicationSupport(), support);
    EXPECT_EQ(AppPaths::defaultIndex(), index);
    if (saved.isNull()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", saved);
}

TEST(AppPaths, XdgValuesMustBeAbsolute) {
    const QString home = QStringLiteral("/home/h");
    EXPECT_EQ(AppPaths::xdgFolder("/data/", home, QStringLiteral(".local/share")), QStringLiteral("/data"));
    EXPECT_EQ(AppPaths::xdgFolder("relative", home, QStringLiteral(".local/share")),
              QStringLiteral("/home/h/.local/share"));
    EXPECT_EQ(AppPaths::xdgFolder(QByteArray(), home, QStringLiteral(".cache")), QStringLiteral("/home/h/.cache"));
}
