// The marker file: what one holder set is what the next one finds left
// behind, in either of the file's forms; a cleared marker leaves nothing;
// SIGTERM empties it on the way out.
#include "Platform/MarkerFile.h"

#include "support/TestSupport.h"

#include <QFile>
#include <string_view>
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
    EXPECT_FALSE(MarkerFile::named(path).has_value()) << file.readAll().toStdString();
}

// A process killed (here: ended without closing its marker) leaves the name
// it set last, however long, and the next opener keeps it in the file until
// it clears it.
TEST(MarkerFile, AKilledHolderLeavesItsLastNameWhateverItsLength) {
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("index.sqlite.reading"));
    const QByteArray longName = "/home/ann/" + QByteArray(6000, 'x') + ".txt";
    for (const QByteArray& last : {QByteArray("/home/ann/b.txt"), longName}) {
        SCOPED_TRACE(last.size());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* marker = new MarkerFile(path);
            marker->set(longName);
            marker->clear();
            marker->set("/home/ann/a rather long name.txt");
            marker->set(last);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_EQ(MarkerFile::named(path), std::optional<QByteArray>(last));
        {
            MarkerFile marker(path);
            EXPECT_EQ(marker.leftBehind(), std::optional<QByteArray>(last));
        }
        EXPECT_EQ(MarkerFile::named(path), std::optional<QByteArray>(last));
        MarkerFile(path).clear();
        EXPECT_FALSE(MarkerFile::named(path).has_value());
    }
}

// What an opener finds in each form of the file: the name alone (the form
// earlier builds write) or the record with its heading, whose bytes past the
// length are stale.
TEST(MarkerFile, ReadsBothFormsOfTheFile) {
    const auto record = [](const QByteArray& name, quint32 length, qsizetype size) {
        QByteArray bytes("tallowmere reading v1\n\0\0", 24);
        bytes.append(reinterpret_cast<const char*>(&length), 4).append(4, '\0').append(name);
        return bytes.leftJustified(size, '\0', true);
    };
    const struct {
        const char* name;
        QByteArray contents;
        std::optional<QByteArray> found;
    } cases[] = {
        {"absent", {}, std::nullopt},
        {"earlier form, empty", QByteArray(""), std::nullopt},
        {"earlier form, a name", QByteArray("/home/ann/b.txt"), QByteArray("/home/ann/b.txt")},
        {"record, a name", record("/home/ann/b.txt", 15, 4096), QByteArray("/home/ann/b.txt")},
        {"record, stale bytes past the name", record("/home/ann/b.txtold", 15, 4096), QByteArray("/home/ann/b.txt")},
        {"record, cleared", record("/home/ann/b.txt", 0, 4096), std::nullopt},
        {"record, a length past its end", record("/home/ann/b.txt", 5000, 4096), std::nullopt},
        {"record, cut short", record("", 0, 28), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString path = folder.file(QStringLiteral("index.sqlite.reading"));
        if (std::string_view(c.name) != "absent") {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.contents);
        }
        EXPECT_EQ(MarkerFile::named(path), c.found);
        {
            MarkerFile marker(path);
            EXPECT_EQ(marker.leftBehind(), c.found);
            // Left in the file until cleared, now in the record's form.
            EXPECT_EQ(MarkerFile::named(path), c.found);
            marker.set("/home/ann/c.txt");
            EXPECT_EQ(MarkerFile::named(path), std::optional<QByteArray>("/home/ann/c.txt"));
            marker.clear();
        }
        EXPECT_FALSE(MarkerFile::named(path).has_value());
    }
}
