/*
 * Checks which paths a read-only file wrapper opens, how its size limit is enforced, and how two
 * files are compared through it. Each test builds its files in a temporary folder, then opens them
 * by path. The outcome shows in three linked answers: whether the file opened, whether it was
 * refused as not regular, and an error text that is empty exactly when it opened. A read past the
 * limit gives no bytes and sets a flag instead of returning part of the file.
 */
#include "Platform/ReadableFile.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(ReadableFile, OnlyRegularFilesOpenAndNothingWaits) {
    TempFolder folder;
    const QString fifo = folder.file("pipe");
    // No writer ever opens this pipe, so a plain blocking open for reading would hang the test
    // here rather than fail it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        const char* name;
        QString path;
        bool opens;
        bool notRegular;
    };
    const Case cases[] = {
        {"regular", folder.write("a.txt", "hello"), true, false},
        {"empty", folder.write("empty.txt", ""), true, false},
        {"fifo without a writer", fifo, false, true},
        {"folder", folder.path(), false, true},
        {"device", QStringLiteral("/dev/zero"), false, true},
        {"missing", folder.file("missing"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadableFile file(c.path);
        EXPECT_EQ(file.isOpen(), c.opens);
        EXPECT_EQ(file.notRegular(), c.notRegular);
        EXPECT_EQ(file.error().isEmpty(), c.opens) << file.error().toStdString();
        // The limit is finite because one of these paths, /dev/zero, has no end.
        if (!c.opens) {
            EXPECT_EQ(file.readAll(1 << 20), std::nullopt);
        }
    }
}

TEST(ReadableFile, ReadsWholeFilesWithinTheLimitAndThroughItsLibraryName) {
    TempFolder folder;
    const QByteArray bytes(100'000, 'x');
    const QString path = folder.write("big.txt", bytes);
    ReadableFile file(path);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.size(), bytes.size());
    EXPECT_EQ(file.readAll(bytes.size()), bytes);
    EXPECT_FALSE(file.tooLarge());
    // The limit is inclusive: 100,000 bytes pass at 100,000 and are refused at 99,999. This second
    // read of the same object must judge the whole file again, not what the first read left over.
    EXPECT_EQ(file.readAll(bytes.size() - 1), std::nullopt);
    EXPECT_TRUE(file.tooLarge());

    // The library name reaches the opened file even after its name is reused.
    ReadableFile opened(path);
    ASSERT_TRUE(QFile::remove(path));
    folder.write("big.txt", "other");
    // The held-open file keeps its 100,000 bytes after its name is removed, so finding "other"
    // here would mean the path was looked up anew.
    QFile again(QString::fromLatin1(opened.libraryPath()));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST(ReadableFile, AFileThatGrowsAfterTheOpenStillStopsAtTheLimit) {
    TempFolder folder;
    const QString path = folder.write("grows.txt", "abc");
    ReadableFile file(path);
    ASSERT_TRUE(file.isOpen());
    QFile writer(path);
    ASSERT_TRUE(writer.open(QIODevice::Append));
    writer.write(QByteArray(5000, 'y'));
    writer.close();
    // The file had 3 bytes when opened and has 5,003 now, so a check of the size at opening alone
    // would let this read through.
    EXPECT_EQ(file.readAll(1000), std::nullopt);
    EXPECT_TRUE(file.tooLarge());
    ReadableFile whole(path);
    EXPECT_EQ(whole.readAll(10'000)->size(), 5003);
}

// Two files compare by their bytes through the same open: regular files only
// (a pipe is never waited for, a device never read), whole or by a prefix.
TEST(ReadableFile, SameContentsComparesRegularFilesOnly) {
    TempFolder folder;
    const QString fifo = folder.file("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The big files differ only in their last byte, after 3,145,728 equal ones. A prefix of
    // exactly that length therefore matches, while a prefix one byte longer than the whole file
    // fails even for equal files.
    const QString big = folder.write("big", QByteArray(3 << 20, 'x') + "1");
    const QString bigToo = folder.write("big too", QByteArray(3 << 20, 'x') + "1");
    const QString bigOther = folder.write("big other", QByteArray(3 << 20, 'x') + "2");
    const QString zeros = folder.write("zeros", QByteArray(100, '\0'));
    struct Case {
        const char* name;
        QString a, b;
        std::optional<qint64> prefix;
        bool same;
    };
    const Case cases[] = {
        {"equal", big, bigToo, std::nullopt, true},
        {"last byte differs", big, bigOther, std::nullopt, false},
        {"equal prefix", big, bigOther, qint64(3 << 20), true},
        {"prefix past the end", big, bigToo, qint64((3 << 20) + 2), false},
        {"different lengths", big, zeros, std::nullopt, false},
        {"pipe", fifo, zeros, std::nullopt, false},
        {"device reading as zeros", QStringLiteral("/dev/zero"), zeros, qint64(100), false},
        {"folder", folder.path(), zeros, std::nullopt, false},
        {"missing", folder.file("missing"), zeros, std::nullopt, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadableFile::sameContents(c.a, c.b, c.prefix), c.same) << c.name;
}
