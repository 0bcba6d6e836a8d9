// The layout walk's share of the pages for one of several processes side by
// side: the shares together walk every page once, in the whole walk's order.
#include "debug/LayoutCheckRun.h"

#include <gtest/gtest.h>

TEST(LayoutCheckRun, SharesOfThePagesWalkEachPageOnceInOrder) {
    const QStringList pages = LayoutCheckRun::allPages();
    for (int count : {1, 2, 3, 7}) {
        QStringList joined;
        for (int index = 1; index <= count; ++index) {
            const QStringList share = LayoutCheckRun::shareOf(pages, QStringLiteral("%1/%2").arg(index).arg(count));
            EXPECT_FALSE(share.isEmpty()) << index << "/" << count;
            joined << share;
        }
        EXPECT_EQ(joined, pages) << count << " shares";
    }
}

TEST(LayoutCheckRun, AMalformedShareWalksEveryPage) {
    const QStringList pages{QStringLiteral("library"), QStringLiteral("drawer"), QStringLiteral("timeline")};
    for (const char* part : {"", "0/2", "3/2", "1/0", "half", "1/2/3"})
        EXPECT_EQ(LayoutCheckRun::shareOf(pages, QString::fromLatin1(part)), pages) << part;
    EXPECT_EQ(LayoutCheckRun::shareOf(pages, QStringLiteral("1/2")), QStringList{QStringLiteral("library")});
}

// A page that opens a sheet or popover over itself waits twice at each stop.
TEST(LayoutCheckRun, SharesAreEvenInWaitsNotInPages) {
    const QStringList pages{QStringLiteral("library+shortcuts"), QStringLiteral("staleAssets:downloads+filter"),
                            QStringLiteral("library"), QStringLiteral("drawer"), QStringLiteral("timeline"),
                            QStringLiteral("sources")};
    EXPECT_EQ(LayoutCheckRun::shareOf(pages, QStringLiteral("1/2")), pages.mid(0, 2));
    EXPECT_EQ(LayoutCheckRun::shareOf(pages, QStringLiteral("2/2")), pages.mid(2));
    const QStringList plain{QStringLiteral("library"), QStringLiteral("drawer"), QStringLiteral("timeline"),
                            QStringLiteral("sources")};
    EXPECT_EQ(LayoutCheckRun::shareOf(plain, QStringLiteral("1/2")), plain.mid(0, 2));
    EXPECT_EQ(LayoutCheckRun::shareOf(plain, QStringLiteral("2/2")), plain.mid(2));
}
