/*
 * Runs the furrow program as a separate process with its extract verb and checks what a caller
 * sees: exit status, JSON on standard output and messages on standard error. The tests write files
 * into a temporary folder, pass their paths to the furrow() helper and look into the parsed
 * VerbRun. The test of a name that is not UTF-8 starts the program through a shell instead, since
 * a QString argument would lose the name's bytes. Status 0 stands for a file that was read, 1 for
 * one that was not, and 2 for a call with wrong arguments.
 */
#include "Fixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct VerbRun {
    // Stays -1 when the program did not start or ran past the time limit, a value no test expects,
    // so such a run fails the status check.
    int status = -1;
    // Null when nothing was printed, a discarded value when the output was not JSON; is_null()
    // tells the two apart.
    nlohmann::json output;
    QString errors;
};

VerbRun furrow(const QStringList& args) {
    QProcess process;
    process.start(furrowPath(), QStringList{QStringLiteral("extract")} + args);
    VerbRun run;
    // Two minutes bound a hung run. The wait after kill() lets the process end before its QProcess
    // is destroyed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitCode();
    run.errors = QString::fromUtf8(process.readAllStandardError());
    const QByteArray out = process.readAllStandardOutput();
    if (!out.isEmpty()) run.output = nlohmann::json::parse(out.toStdString(), nullptr, false);
    return run;
}

TEST(ExtractVerb, PrintsReadersOutputAsJson) {
    TempFolder folder;
    const QString doc = folder.write(QStringLiteral("notes.html"), "<p>first</p><p>second</p>");
    const VerbRun text = furrow({doc});
    ASSERT_EQ(text.status, 0) << text.errors.toStdString();
    EXPECT_EQ(text.output["reader"], "document");
    ASSERT_EQ(text.output["chunks"].size(), 1u);
    // The chunk's text keeps the break between the paragraphs, while its excerpt has it collapsed
    // to one blank.
    EXPECT_EQ(text.output["chunks"][0]["text"], "first\nsecond");
    EXPECT_EQ(text.output["chunks"][0]["excerpt"], "first second");

    const QString pdf = folder.file(QStringLiteral("short.pdf"));
    ASSERT_TRUE(Fixtures::writePdf(pdf, {{{QStringLiteral("tiny page")}, {}}}, QStringLiteral("Short")));
    const QString frames = folder.file(QStringLiteral("frames"));
    const VerbRun pages = furrow({pdf, QStringLiteral("--frames-to"), frames});
    ASSERT_EQ(pages.status, 0) << pages.errors.toStdString();
    EXPECT_EQ(pages.output["total"], 1);
    EXPECT_EQ(pages.output["title"], "Short");
    ASSERT_EQ(pages.output["pages"].size(), 1u);
    EXPECT_TRUE(pages.output["pages"][0]["drawn"].get<bool>());
    const QStringList drawn = QDir(frames).entryList(QDir::Files);
    ASSERT_EQ(drawn.size(), 1);
    // 96 dots per inch, as every picture furrow writes carries, whether or not
    // the run made the GUI application.
    const QImage frame(QDir(frames).filePath(drawn.first()));
    // The unit is dots per metre: 96 / 0.0254 = 3779.5, rounded to 3780.
    EXPECT_EQ(frame.dotsPerMeterX(), 3780);
    EXPECT_EQ(frame.dotsPerMeterY(), 3780);
}

TEST(ExtractVerb, CodeStretchesMetadataAndDigest) {
    TempFolder folder;
    const QString source = folder.write(QStringLiteral("tool.py"), "def hello():\n    return 1\n");
    const VerbRun run = furrow({source, QStringLiteral("--sha256")});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output["reader"], "code");
    EXPECT_EQ(run.output["language"], "Python");
    ASSERT_EQ(run.output["pieces"].size(), 1u);
    EXPECT_EQ(run.output["pieces"][0]["summary"], "def hello():");
    EXPECT_EQ(run.output["metadata"]["kind"], "code");
    // 13 bytes for each of the two lines, breaks included.
    EXPECT_EQ(run.output["metadata"]["fileSize"], 26);
    EXPECT_EQ(run.output["sha256"], "345a09077e88e5b84f401d3d3e82aee36008984b51eab4f049c08e4362539d3c");
}

TEST(ExtractVerb, ADocumentThatExpandsAThousandFoldIsCutNotFatal) {
    TempFolder folder;
    // Each repeat expands to 1000 blanks and a y, so 40,000 repeats ask for 40,040,000 characters,
    // more than the 33,554,432 at which the text is cut, out of less than a million bytes of XML.
    const QByteArray content =
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:text><text:p>" +
        QByteArray("<text:s text:c=\"1000\"/>y").repeated(40000) + "</text:p></office:text></office:body></office:document-content>";
    const QString odt = folder.write(QStringLiteral("spaces.odt"),
                                     Fixtures::zip({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
                                                    {QStringLiteral("content.xml"), content}}));
    const VerbRun run = furrow({odt});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_EQ(run.output["characters"], 32 * 1024 * 1024);
}

TEST(ExtractVerb, ReadsAFileWhoseNameIsNotUtf8) {
    TempFolder folder;
    // A lone E9 byte is not valid UTF-8, so the file is created with open() on the raw bytes of
    // the name.
    const QByteArray name = QFile::encodeName(folder.path()) + "/caf\xE9.txt";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "menu of the day", 15), 15);
    ::close(fd);
    // The name's bytes go to the helper untouched through the shell, as a
    // name relative to the working folder.
    QProcess process;
    process.setWorkingDirectory(folder.path());
    // The program's path arrives as $0, and printf turns octal 351 into the byte E9. exec replaces
    // the shell, so the exit code read below is the program's own.
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" extract \"caf$(printf '\\351').txt\""),
                                             furrowPath()});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    ASSERT_EQ(process.exitCode(), 0) << errors.toStdString();
    const nlohmann::json output = nlohmann::json::parse(process.readAllStandardOutput().toStdString(), nullptr, false);
    EXPECT_EQ(output["chunks"][0]["text"], "menu of the day");
    // JSON strings hold UTF-8, so the byte comes back as U+FFFD. The path also includes the
    // folder, though the argument named the file alone.
    EXPECT_EQ(output["path"], (folder.path() + QString::fromUtf8("/caf\uFFFD.txt")).toStdString());
}

TEST(ExtractVerb, UsageAndFailures) {
    TempFolder folder;
    EXPECT_EQ(furrow({}).status, 2);
    EXPECT_EQ(furrow({QStringLiteral("--bogus")}).status, 2);
    EXPECT_EQ(furrow({folder.file(QStringLiteral("missing.txt"))}).status, 1);
    const VerbRun broken = furrow({folder.write(QStringLiteral("broken.pdf"), "not a pdf")});
    EXPECT_EQ(broken.status, 1);
    EXPECT_TRUE(broken.errors.contains(QStringLiteral("can't open PDF"))) << broken.errors.toStdString();
}

// Archives and binary files have no document text: the verb reads what
// indexing reads and says why it reads nothing else, also for binary bytes
// under a text name; text in two bytes a character is still text.
TEST(ExtractVerb, ReadsNoTextOutOfArchivesAndBinaryFiles) {
    TempFolder folder;
    QByteArray noise(200000, '\0');
    quint32 state = 12345;
    // A fixed seed and a quint32 that wraps give the same bytes on every run; the top eight bits
    // of each state become the byte.
    for (char& byte : noise) byte = char((state = state * 1664525u + 1013904223u) >> 24);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* why;
    };
    const Case cases[] = {
        {"bundle.zip", QByteArray("PK\x03\x04") + noise, "indexing ignores this kind of file"},
        {"bundle.tar", noise, "indexing ignores this kind of file"},
        {"bundle.tar.gz", QByteArray("\x1f\x8b\x08") + noise, "indexing ignores this kind of file"},
        {"random.bin", noise, "indexing ignores this kind of file"},
        {"random.txt", noise, "not text"},
    };
    for (const Case& c : cases) {
        const QString path = folder.write(QString::fromLatin1(c.name), c.bytes);
        const VerbRun run = furrow({path});
        EXPECT_EQ(run.status, 1) << c.name;
        // Null, not discarded: a refused file must leave standard output empty.
        EXPECT_TRUE(run.output.is_null()) << c.name;
        EXPECT_TRUE(run.errors.contains(QStringLiteral("not read: ") + path + QStringLiteral(": ") + QLatin1String(c.why)))
            << c.name << ": " << run.errors.toStdString();
    }
    // Little-endian UTF-16 with its byte order mark: each ASCII character is followed by a zero
    // byte, so the eleven characters take 24 bytes with the mark.
    QByteArray wide("\xFF\xFE");
    for (const QChar c : QStringLiteral("tide tables")) wide += char(c.unicode()) + QByteArray(1, '\0');
    const VerbRun text = furrow({folder.write(QStringLiteral("wide.txt"), wide)});
    ASSERT_EQ(text.status, 0) << text.errors.toStdString();
    EXPECT_EQ(text.output["chunks"][0]["text"], "tide tables");
}

}  // namespace
