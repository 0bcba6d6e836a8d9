// The marker file: what one holder set is what the next one finds left
// behind; a cleared marker leaves nothing; SIGTERM empties it on the way out.
#include "Platform/MarkerFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

TEST(MarkerFile, TheNextOpenerFindsWhatWasLeftUnlessItWasCleared) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("index.sqlite.reading"));
    {
        MarkerFile marker(path);
        EXPECT_FALSE(marker.leftBehind().has_value());
        marker.set("/home/ann/a rather long name.txt");
        marker.set("/home/ann/b.txt");
    }
    {
        MarkerFile marker(path);
        EXPECT_EQ(marker.leftBehind(), std::optional<QByteArray>("/home/ann/b.txt"));
        marker.clear();
    }
    EXPECT_FALSE(MarkerFile(path).leftBehind().has_value());
}

TEST(MarkerFile, SigtermEmptiesItAndStillEndsTheProcess) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("index.sqlite.reading"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        MarkerFile marker(path);
        marker.set("/home/ann/busy.txt");
        ::kill(getpid(), SIGTERM);
        for (;;) pause();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray());
}
