// Every line furrow prints for a person shows outside text (file names,
// file contents, error texts that quote them) with its control characters
// escaped: a name holding ESC, BEL, CR, DEL or a C1 control must not recolour,
// clear or rewrite the terminal, whichever verb prints it.
#include "PdfFixtures.h"
#include "Platform/FileNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <gtest/gtest.h>

namespace {

// ESC with a colour sequence, BEL, CR, DEL and CSI as a C1 control (U+009B).
const QString hostile = FileNames::decode("Bad\x1b[31mRed\x07" "Bell\rBack\x7f" "Del\xc2\x9b" "2J");

// Standard output and standard error are kept apart because the test expects each verb's text on a
// particular one. A run that crashed has status -1.
struct TerminalRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the program to its end with HOME and the XDG folders pointed below the temporary folder, so
// the tags and trash of the person running the tests stay out of it. Runs that share one home see
// each other's state, which the tag and trash cases rely on.
TerminalRun furrowAtHome(const TempFolder& home, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.file(QStringLiteral("state")));
    const QString runtime = home.file(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime folder that its owner alone can access.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home.path());
    process.start(furrowPath(), args);
    // Gives the program an end of input at once, so a verb that reads standard input does not sit
    // there until the timeout.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// The first control character a terminal would act on, described; empty when there is none.
std::string firstControl(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // char may be signed, and then a byte such as 0x9B would be negative and count as less
        // than 0x20.
        const auto b = static_cast<unsigned char>(bytes[i]);
        if ((b < 0x20 && b != '\n' && b != '\t') || b == 0x7F)
            return "byte " + std::to_string(b) + " at " + std::to_string(i);
        // UTF-8 writes U+0080 to U+009F as 0xC2 followed by 0x80 to 0x9F, so the U+009B in the
        // hostile name would arrive as C2 9B. From 0xA0 on the pair is no longer a control and
        // passes. The length check keeps a 0xC2 in last place from reading past the end.
        if (b == 0xC2 && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x80
            && static_cast<unsigned char>(bytes[i + 1]) < 0xA0)
            return "C1 control at " + std::to_string(i);
    }
    return {};
}

QString file(const TempFolder& home, const QString& name, const QByteArray& contents = "x") {
    QFile out(home.file(name));
    EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << name.toStdString();
    out.write(contents);
    // The file is closed when out goes out of scope, so the contents are written before the
    // program is started on it.
    return out.fileName();
}

} // namespace

TEST(TerminalLines, EveryVerbEscapesOutsideText) {
    TempFolder home;
    // A picture with a distinct subject, for the cut-out.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 150, 60));
    QPainter painter(&picture);
    painter.setBrush(QColor(230, 200, 20));
    painter.setPen(Qt::NoPen);
    painter.drawRect(110, 60, 80, 80);
    // The painter has to let go of the picture before it is saved.
    painter.end();
    const QString photo = home.file(hostile + QStringLiteral(".jpg"));
    ASSERT_TRUE(picture.save(photo, "JPEG", 95));
    const QString pdf = PdfFixtures::write(home.file(hostile + QStringLiteral(".pdf")), 2);
    const QString tagged = file(home, hostile + QStringLiteral(" tagged.txt"));
    // Gives the tag-find case something to find; without the tag there would be no name for it to
    // print.
    ASSERT_EQ(furrowAtHome(home, {"tag-add", tagged, "Marked"}).status, 0);
    const QString before = file(home, QStringLiteral("before.txt"), "same line\nold line\n");
    // Here the control characters are in the contents, not in the name, since compare-lines is
    // checked on the lines it prints.
    const QString after = file(home, QStringLiteral("after.txt"), "same line\nnew \x1b[2J line\x07\n");
    const QString missing = home.file(hostile + QStringLiteral(" missing.png"));

    struct Case {
        const char* verb;
        // Called when the case has its turn, not when the table is built. Some input files are
        // made only then, and restore reads trashed after the trash case has filled it in, so
        // trash must stay ahead of restore.
        std::function<QStringList()> arguments;
        bool printsToOut;  // the escaped name is expected on standard output, else on standard error
    };
    QString trashed;
    const Case cases[] = {
        {"tag-find", [&] { return QStringList{"tag-find", "Marked", "--in", home.path()}; }, true},
        {"trash", [&] { return QStringList{"trash", file(home, hostile + QStringLiteral(" trashed.txt"))}; }, true},
        {"trash error", [&] { return QStringList{"trash", missing}; }, false},
        {"restore", [&] { return QStringList{"restore", trashed}; }, true},
        {"restore error", [&] { return QStringList{"restore", missing}; }, false},
        {"rename", [&] { return QStringList{"rename", file(home, QStringLiteral("plain.txt")), hostile}; }, true},
        {"pdf extract", [&] { return QStringList{"pdf", "extract", pdf, "1"}; }, true},
        {"pdf split", [&] { return QStringList{"pdf", "split", pdf}; }, true},
        {"cutout", [&] { return QStringList{"cutout", photo}; }, true},
        {"table error", [&] { return QStringList{"table", missing}; }, false},
        {"compare-lines", [&] { return QStringList{"compare-lines", before, after}; }, true},
        {"consolidate error", [&] { return QStringList{"consolidate", missing, tagged}; }, false},
        {"organize-run error", [&] { return QStringList{"organize-run", missing}; }, false},
        {"suggest-name error", [&] { return QStringList{"suggest-name", missing}; }, false},
        {"verify-quote error", [&] { return QStringList{"verify-quote", missing, "quote"}; }, false},
        {"mask", [&] { return QStringList{"mask", hostile}; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb);
        const TerminalRun run = furrowAtHome(home, c.arguments());
        // Both streams are scanned, whichever one the name is expected on.
        EXPECT_EQ(firstControl(run.out), "") << run.out.toStdString();
        EXPECT_EQ(firstControl(run.err), "") << run.err.toStdString();
        // The text is still there, escaped.
        const QByteArray& shown = c.printsToOut ? run.out : run.err;
        // Looks for the escape as visible characters: a backslash followed by x1B or x07. Without
        // this check a verb that printed nothing, or that dropped the control characters, would
        // pass.
        EXPECT_TRUE(shown.contains("\\x1B") || shown.contains("\\x07")) << shown.toStdString();
        // XDG_DATA_HOME is the data folder below home, so the trashed file is expected in
        // Trash/files there under its old name, ready for the restore case that follows.
        if (QLatin1String(c.verb) == QLatin1String("trash")) trashed = home.file("data/Trash/files/") + hostile + " trashed.txt";
    }
}
