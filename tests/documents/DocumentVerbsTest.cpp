/*
 * Runs the furrow program as a child process and checks its exit status, its exact output and the
 * files it leaves behind. Most runs go through furrowIn, which points the data, cache and runtime
 * folders into the test's temporary folder and waits for the end. The interrupted split starts its
 * own process, since it has to act while the program is still working. Results are then checked
 * from outside, by reading back PDFs, images or a log written by a fake gsettings.
 */
#include "PdfFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct DocumentVerbRun {
    // Stays -1 unless the program exits normally, so a crash cannot be mistaken for the status 1
    // that the tests expect of a refusal.
    int status = -1;
    QString out;
    QString err;
};

// Starts from the environment of the test itself and overrides parts of it. The home folder must
// outlive the call, because the program reads and writes below it.
DocumentVerbRun furrowIn(const TempFolder& home, const QStringList& args, const QMap<QString, QString>& extra = {}) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    // A private runtime folder keeps the offscreen platform from remarking on its absence.
    const QString runtime = home.file(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    // XDG runtime folders must be accessible to their owner only, and Qt warns about other
    // permissions. Such a warning would break the tests that compare the whole of stderr.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    // The extras go in last so that they win over inherited values; the desktop picture test
    // replaces PATH this way.
    for (auto it = extra.begin(); it != extra.end(); ++it) environment.insert(it.key(), it.value());
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Looks for temporary files by prefix. QDir::Hidden is needed because names that start with a dot
// are not listed otherwise.
QStringList hiddenLeftovers(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral(".pdf-*"), QStringLiteral(".cutout-*")}, QDir::Files | QDir::Hidden);
}

TEST(DocumentVerbs, PdfValidateExtractRemoveSplit) {
    TempFolder home;
    const QString pdf = PdfFixtures::write(home.file(QStringLiteral("Report.pdf")), 12);
    const QString locked = PdfFixtures::writeLocked(pdf, home.file(QStringLiteral("Locked.pdf")));

    DocumentVerbRun run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("validate"), pdf});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, QStringLiteral("valid: 12 pages\n"));
    // A locked PDF gives status 1, yet the JSON still goes to stdout, so a script can read the
    // reason from there.
    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("validate"), locked, QStringLiteral("--json")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, QStringLiteral("{\"isValid\":false,\"pageCount\":0,\"isLocked\":true,\"errorMessage\":\"PDF is password-protected.\"}\n"));

    // The page list is one argument, space included, and is repeated in the output name. Pages 2,
    // 3 and 12 make three pages, so page 3 of the result must carry the marker of page 12.
    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("extract"), pdf, QStringLiteral("2-3, 12")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), home.file(QStringLiteral("Report (Pages 2-3, 12).pdf")));
    const QString extracted = run.out.trimmed();
    EXPECT_TRUE(PdfFixtures::qpdfChecks(extracted));
    EXPECT_EQ(PdfFixtures::pdfinfoPages(extracted), 3);
    EXPECT_EQ(PdfFixtures::pageText(extracted, 3), QStringLiteral("Marker page 12"));

    // Taking pages 1 to 10 out of 12 leaves 11 and 12, so the first page left is 11. The out
    // folder does not exist yet; the command has to create it.
    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("remove"), pdf, QStringLiteral("1-10"), QStringLiteral("--to"),
                        home.file(QStringLiteral("out/two.pdf"))});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(PdfFixtures::pdfinfoPages(home.file(QStringLiteral("out/two.pdf"))), 2);
    EXPECT_EQ(PdfFixtures::pageText(home.file(QStringLiteral("out/two.pdf")), 1), QStringLiteral("Marker page 11"));

    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("extract"), pdf, QStringLiteral("5-3")});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QStringLiteral("furrow pdf: Invalid range '5-3': start page (5) is greater than end page (3).\n"));
    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("extract"), locked, QStringLiteral("1")});
    EXPECT_EQ(run.err, QStringLiteral("furrow pdf: The PDF is password-locked and cannot be manipulated without a password.\n"));

    run = furrowIn(home, {QStringLiteral("pdf"), QStringLiteral("split"), pdf});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList pages = run.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(pages.size(), 12);
    // Index 6 is the seventh page. Its number is padded to 07, so that the files sort in page
    // order.
    EXPECT_EQ(pages[6], home.file(QStringLiteral("Report (Split Pages)/Report (Page 07).pdf")));
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(PdfFixtures::qpdfChecks(pages[i]));
        EXPECT_EQ(PdfFixtures::pdfinfoPages(pages[i]), 1);
        EXPECT_EQ(PdfFixtures::pageText(pages[i], 1), QStringLiteral("Marker page %1").arg(i + 1));
    }
    EXPECT_EQ(hiddenLeftovers(home.path()), QStringList());
    EXPECT_EQ(hiddenLeftovers(home.file(QStringLiteral("Report (Split Pages)"))), QStringList());
}

TEST(DocumentVerbs, InterruptedSplitLeavesNothingBehind) {
    TempFolder home;
    // 400 pages keep the split busy long enough for the signal to arrive after page 3 and before
    // the end.
    const QString pdf = PdfFixtures::write(home.file(QStringLiteral("Long.pdf")), 400);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.file(QStringLiteral("cache")));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), {QStringLiteral("pdf"), QStringLiteral("split"), pdf, QStringLiteral("--to"), home.file(QStringLiteral("pages"))});
    // waitForReadyRead watches only the current read channel, which is stdout by default. Progress
    // comes on stderr, so without this line the loop would wait for the wrong stream.
    process.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(process.waitForStarted());
    // Wait for the first pages, then interrupt as Ctrl-C would.
    QByteArray progress;
    while (!progress.contains("page 3 of") && process.waitForReadyRead(30000)) progress += process.readAllStandardError();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    // 130 is 128 + 2, the shell's convention for a program ended by SIGINT. The program has to
    // handle the signal and exit by itself for this code to appear.
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QDir(home.file(QStringLiteral("pages"))).exists());
    // The folder may stay, but pages already finished must go too, along with hidden temporary
    // files.
    EXPECT_EQ(QDir(home.file(QStringLiteral("pages"))).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(DocumentVerbs, CutoutWritesATransparentPNGAndNeverReplaces) {
    TempFolder home;
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(QColor(40, 150, 60));
    QPainter painter(&picture);
    painter.setBrush(QColor(230, 200, 20));
    painter.setPen(Qt::NoPen);
    // The square covers x 110 to 189 and y 60 to 139. The pixel at (150, 100) lies inside it and
    // must stay opaque; (5, 5) is background and must become transparent.
    painter.drawRect(110, 60, 80, 80);
    painter.end();
    const QString source = home.file(QStringLiteral("Flower.jpg"));
    ASSERT_TRUE(picture.save(source, "JPEG", 95));

    DocumentVerbRun run = furrowIn(home, {QStringLiteral("cutout"), source});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), home.file(QStringLiteral("Flower (Cutout).png")));
    const QImage cutout(run.out.trimmed());
    ASSERT_EQ(cutout.size(), QSize(300, 200));
    EXPECT_EQ(qAlpha(cutout.pixel(150, 100)), 255);
    EXPECT_EQ(qAlpha(cutout.pixel(5, 5)), 0);

    // The same command again finds its output name taken by the first run and must refuse instead
    // of replacing the file.
    run = furrowIn(home, {QStringLiteral("cutout"), source});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("already exists"))) << run.err.toStdString();
    // The name says PNG but the content is plain text, so the image fails to load whatever its
    // extension.
    const QString text = home.write(QStringLiteral("note.png"), "words");
    run = furrowIn(home, {QStringLiteral("cutout"), text});
    EXPECT_EQ(run.err, QStringLiteral("furrow cutout: Could not load image file.\n"));
    EXPECT_EQ(hiddenLeftovers(home.path()), QStringList());
}

TEST(DocumentVerbs, DesktopPictureDryRunAndRun) {
    TempFolder home;
    const QString picture = home.write(QStringLiteral("it's \"here\".png"), "png");
    // A stand-in gsettings that records its arguments, one per line.
    const QString bin = home.file(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const QString log = home.file(QStringLiteral("calls.log"));
    const QString fake = home.write(QStringLiteral("bin/gsettings"),
                                    "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() + "'; done\necho -- >> '"
                                        + log.toUtf8() + "'\n");
    // Without the execute permission the search through PATH would pass over the script.
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The fake comes first in PATH and hides a real gsettings, so the test does not change the
    // tester's own wallpaper. The system folders stay for the programs it needs.
    const QMap<QString, QString> gnome{{QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("ubuntu:GNOME")},
                                       {QStringLiteral("PATH"), bin + QStringLiteral(":/usr/bin:/bin")}};

    DocumentVerbRun run = furrowIn(home, {QStringLiteral("desktop-picture"), picture, QStringLiteral("--dry-run")}, gnome);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("desktop: ubuntu:GNOME\nwould run: gsettings set org.gnome.desktop.background picture-uri ")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("picture-uri-dark")));
    EXPECT_FALSE(QFile::exists(log)) << "a dry run called something";

    run = furrowIn(home, {QStringLiteral("desktop-picture"), picture}, gnome);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("set on 1 screen\n"));
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(calls.readAll()).split(QLatin1Char('\n'));
    // Guards lines[3] below. The fake writes one argument per line and then a line with two
    // dashes, so the first four lines are set, schema, key and value of the first call.
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"), QStringLiteral("picture-uri")}));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("'file://"))) << lines[3].toStdString();

    run = furrowIn(home, {QStringLiteral("desktop-picture"), picture}, {{QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("XFCE")}});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("furrow desktop-picture: Failed to set desktop picture: this desktop (XFCE)")));
    // The desktop is whatever the tester runs, so this message requires the missing file to be
    // noticed before an unsupported desktop is, even in a dry run.
    run = furrowIn(home, {QStringLiteral("desktop-picture"), home.file(QStringLiteral("gone.png")), QStringLiteral("--dry-run")});
    EXPECT_EQ(run.err, QStringLiteral("furrow desktop-picture: Image file not found at ") + home.file(QStringLiteral("gone.png")) + QStringLiteral(".\n"));
}

} // namespace
