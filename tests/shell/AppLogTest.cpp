// The application log: the stamp, the line format, appending, rotation, and
// whole lines from several threads.
#include "appcore/AppLog.h"
#include "Platform/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <ctime>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Each test writes through an AppLog of its own into a temporary folder and then reads the file
// back as raw bytes. The log must be opened on a folder before lines reach app.log there; a
// missing folder is created and an existing file is added to. A line is a 12-character local time,
// a space, the text and a newline, and the tests rely on that layout when they split and match.
QByteArray contents(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(AppLog, TimestampIsLocalTimeWithMilliseconds) {
    struct tm local {};
    // tm counts years from 1900 and months from 0, so this is 16 December 2026.
    local.tm_year = 126;
    local.tm_mon = 11;
    local.tm_mday = 16;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 3;
    // A negative value lets mktime work out whether daylight saving applies, so the hour comes
    // back as 9 in any time zone.
    local.tm_isdst = -1;
    const qint64 seconds = mktime(&local);
    // The argument is in microseconds. 7400 is 7.4 ms and gives .007; 999999 gives .999, so the
    // fraction is cut off and never rounds up into the next second.
    EXPECT_EQ(AppLog::timestamp(seconds * 1000000 + 7400), QStringLiteral("09:05:03.007"));
    EXPECT_EQ(AppLog::timestamp(seconds * 1000000 + 999999), QStringLiteral("09:05:03.999"));
}

TEST(AppLog, LinesBeforeOpenReachNoFile) {
    TempFolder dir;
    AppLog log;
    log.setEchoToStandardError(false);
    log.write(QStringLiteral("early"));
    const QString folder = dir.file(QStringLiteral("new/index"));
    log.open(folder);
    log.write(QStringLiteral("launch: hello"));
    log.write(QString());
    const QByteArray text = contents(folder + QStringLiteral("/app.log"));
    EXPECT_FALSE(text.contains("early"));
    const QList<QByteArray> lines = text.split('\n');
    // Two written lines and the empty piece after the last newline. An empty text still gets its
    // stamp.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d launch: hello$")).match(QString::fromUtf8(lines[0])).hasMatch());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d $")).match(QString::fromUtf8(lines[1])).hasMatch());
}

TEST(AppLog, AppendsToAnExistingFile) {
    TempFolder dir;
    QFile old(dir.file(QStringLiteral("app.log")));
    old.open(QIODevice::WriteOnly);
    old.write("older line\n");
    old.close();
    AppLog log;
    log.setEchoToStandardError(false);
    log.open(dir.path());
    log.write(QStringLiteral("newer"));
    const QByteArray text = contents(dir.file(QStringLiteral("app.log")));
    EXPECT_TRUE(text.startsWith("older line\n"));
    EXPECT_TRUE(text.endsWith(" newer\n"));
}

TEST(AppLog, RotatesKeepingOneOlderCopy) {
    TempFolder dir;
    AppLog log;
    log.setEchoToStandardError(false);
    log.setRotateBytes(200);
    log.open(dir.path());
    // A line takes 42 or 43 bytes, so at most four fit into 200 and the thirty lines, 1280 bytes
    // in all, rotate the file several times. Each rotation replaces the .1 copy.
    for (int i = 0; i < 30; ++i) log.write(QStringLiteral("line %1 with some words in it").arg(i));
    const QString current = dir.file(QStringLiteral("app.log"));
    EXPECT_LE(QFileInfo(current).size(), 200);
    EXPECT_TRUE(QFileInfo::exists(current + QStringLiteral(".1")));
    EXPECT_LE(QFileInfo(current + QStringLiteral(".1")).size(), 200);
    EXPECT_FALSE(QFileInfo::exists(current + QStringLiteral(".2")));
    EXPECT_TRUE(contents(current).contains("line 29"));
}

TEST(AppLog, ThreadsWriteWholeLines) {
    TempFolder dir;
    AppLog log;
    log.setEchoToStandardError(false);
    log.open(dir.path());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&log, t] {
            // The long tail of x makes a line that was cut or mixed with another thread's fail the
            // pattern; the total of 800 shows that none was lost.
            for (int i = 0; i < 200; ++i) log.write(QStringLiteral("thread %1 line %2 ").arg(t).arg(i) + QString(40, QLatin1Char('x')));
        });
    for (auto& thread : threads) thread.join();
    const QList<QByteArray> lines = contents(dir.file(QStringLiteral("app.log"))).trimmed().split('\n');
    ASSERT_EQ(lines.size(), 800);
    const QRegularExpression whole(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} thread \\d line \\d+ x{40}$"));
    for (const QByteArray& line : lines) ASSERT_TRUE(whole.match(QString::fromUtf8(line)).hasMatch()) << line.constData();
}

TEST(AppLog, ControlCharactersCannotSplitOrForgeLines) {
    TempFolder dir;
    AppLog log;
    log.setEchoToStandardError(false);
    log.open(dir.path());
    // Control characters and line separators are written as visible escapes. Printable text such
    // as é keeps its UTF-8 bytes, and a backslash already in the text is not doubled.
    const struct {
        QString text;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("name: a\nfake: line"), "name: a\\nfake: line"},
        {QStringLiteral("cr\rtab\t"), "cr\\rtab\\t"},
        {QStringLiteral("esc \x1b[31m del \x7f"), "esc \\u{1b}[31m del \\u{7f}"},
        {QStringLiteral("sep \u2028 c1 \u0085"), "sep \\u{2028} c1 \\u{85}"},
        {QStringLiteral("plain \u00e9 \\n stays"), "plain \xc3\xa9 \\n stays"},
    };
    for (const auto& c : cases) log.write(c.text);
    const QList<QByteArray> lines = contents(log.filePath()).split('\n');
    ASSERT_EQ(lines.size(), qsizetype(std::size(cases)) + 1);  // the last is empty
    // Skips the stamp and its space, 13 characters, to compare the text alone.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(lines[qsizetype(i)].mid(13), cases[i].written) << lines[qsizetype(i)].toStdString();
}

} // namespace
