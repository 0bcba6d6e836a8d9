// furrow's human-readable output with hostile file names: a name holding an
// ESC sequence or a line break is shown escaped, so it can neither recolour
// the terminal nor split a progress line.
#include "support/TestSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Output {
    int status = -1;
    QByteArray out, err;
};

Output furrow(const QStringList& arguments) {
    QProcess process;
    process.start(furrowPath(), arguments);
    process.waitForFinished(120000);
    return Output{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

} // namespace

TEST(HumanOutput, HostileFileNamesAreEscapedEverywhere) {
    TempFolder tree, index;
    const QString hostile = QStringLiteral("red\x1b[31mred\nsplit.txt");
    tree.write(QStringLiteral("docs/") + hostile, "A note about the lighthouse keeper and the winter storms.");
    const QString docs = tree.path() + QStringLiteral("/docs");

    const Output indexed = furrow({QStringLiteral("index"), docs, QStringLiteral("--index"), index.path()});
    ASSERT_EQ(indexed.status, 0) << indexed.err.toStdString();
    const Output classified = furrow({QStringLiteral("classify"), docs + QLatin1Char('/') + hostile});
    ASSERT_EQ(classified.status, 0) << classified.err.toStdString();
    const Output search = furrow({QStringLiteral("search"), QStringLiteral("--index"), index.path(), QStringLiteral("lighthouse")});

    for (const Output* run : {&indexed, &classified, &search}) {
        EXPECT_FALSE(run->out.contains('\x1b')) << run->out.toStdString();
        EXPECT_FALSE(run->err.contains('\x1b')) << run->err.toStdString();
    }
    // The file's progress line is one line, with the name escaped.
    const QByteArray shown = "red\\x1B[31mred\\nsplit.txt";
    bool found = false;
    for (const QByteArray& line : indexed.out.split('\n'))
        if (line.startsWith("[1/1]")) {
            found = true;
            EXPECT_TRUE(line.contains(shown)) << line.toStdString();
            EXPECT_TRUE(line.endsWith(" s")) << line.toStdString();
        }
    EXPECT_TRUE(found) << indexed.out.toStdString();
    EXPECT_TRUE(classified.out.contains(shown)) << classified.out.toStdString();
    EXPECT_EQ(classified.out.count('\n'), 1) << classified.out.toStdString();
    EXPECT_TRUE(search.out.contains(shown)) << search.out.toStdString() << search.err.toStdString();
}
