// `furrow index` run as a user runs it, on files that once stopped it.
#include "extract/Fixtures.h"
#include "Platform/MarkerFile.h"
#include "index/Database.h"
#include "index/IndexSchema.h"
#include "indexing/Indexer.h"
#include "support/OldIndex.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct IndexRun {
    int status = -1;
    QString output;
    QString errors;
};

IndexRun indexFolder(const QString& folder, const QString& index,
                     const std::vector<std::pair<QString, QString>>& settings = {}) {
    QProcess process;
    // The verb must bring its own drawing support, whatever the caller's session has.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : settings) environment.insert(name, value);
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(furrowPath(), {QStringLiteral("index"), folder, QStringLiteral("--index"), index});
    IndexRun run;
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + process.exitCode();
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

}  // namespace

// An index of an older version is converted as the run opens it: the lines
// that say so come before the run's other output, and a conversion that
// fails ends the run with an error that names the version the index keeps
// (and the index keeps it).
TEST(IndexVerb, AnOlderIndexIsUpgradedWithLinesBeforeTheSync) {
    struct Case {
        const char* name;
        bool blocked;  // a table in the way of the conversion's new one
    };
    for (const Case& c : {Case{"converted", false}, Case{"the conversion fails", true}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("d/harbour.txt", "lanterns along the harbour wall");
        ASSERT_TRUE(QDir().mkpath(folder.file("i")));
        const QString index = folder.file("i/index.sqlite");
        OldIndex::make(index, 5);
        OldIndex::addFiles(index, 3);
        if (c.blocked) Database::open(index)->execute(QStringLiteral("CREATE TABLE files_new(x)"));
        const IndexRun run = indexFolder(folder.file("d"), folder.file("i"),
                                         {{QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none")}});
        const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty()) << run.errors.toStdString();
        EXPECT_EQ(lines.first(), QStringLiteral("upgrade: converting the index from version 5 to %1").arg(IndexSchema::version));
        const qsizetype done = lines.indexOf(QRegularExpression(QStringLiteral("upgrade: done in \\d+\\.\\d s")));
        const qsizetype sync = lines.indexOf(QRegularExpression(QStringLiteral("sync: .*")));
        for (qsizetype i = 1; i < (c.blocked ? lines.size() : done); ++i)
            EXPECT_TRUE(lines[i].startsWith(QStringLiteral("upgrade: "))) << lines[i].toStdString();
        if (c.blocked) {
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(done, -1);
            EXPECT_EQ(sync, -1);
            EXPECT_TRUE(run.errors.contains(QStringLiteral("can't upgrade the index from version 5 to %1, it stays at version 5").arg(IndexSchema::version)))
                << run.errors.toStdString();
            EXPECT_EQ(IndexSchema::storedVersion(*Database::open(index, Database::Access::readOnly)), 5);
        } else {
            EXPECT_EQ(run.status, 0) << run.errors.toStdString();
            EXPECT_GT(done, 0) << run.output.toStdString();
            EXPECT_EQ(sync, done + 1) << run.output.toStdString();
            EXPECT_TRUE(run.output.contains(QStringLiteral("files: 1 done"))) << run.output.toStdString();
        }
    }
}

TEST(IndexVerb, AnSvgWithTextIsIndexedNotFatal) {
    TempFolder folder;
    folder.write("d/logo.svg",
                 R"(<svg xmlns="http://www.w3.org/2000/svg" width="800" height="600"><text x="50" y="300">Logo</text></svg>)");
    const IndexRun run = indexFolder(folder.file("d"), folder.file("i"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("files: 1 done"))) << run.output.toStdString() << run.errors.toStdString();
}

TEST(IndexVerb, NamesThatAreNotUtf8AreReportedNotSilentlyDropped) {
    TempFolder folder;
    folder.write("d/good.txt", "plain words");
    // "café.txt" with its é in Latin 1: one byte that is not UTF-8.
    const QByteArray name = QFile::encodeName(folder.file("d")) + "/caf\xE9.txt";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "old words", 9), 9);
    ::close(fd);
    const IndexRun run = indexFolder(folder.file("d"), folder.file("i"));
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("files: 1 done"))) << run.output.toStdString();
    EXPECT_TRUE(run.errors.contains(QString::fromUtf8("not valid UTF-8: ") + folder.file("d") +
                                    QString::fromUtf8("/caf\uFFFD.txt")))
        << run.errors.toStdString();
}

// Without the sentence encoder the worker would only hash texts: they are
// hashed in the indexing process, so texts alone are indexed even when the
// worker cannot start, and a picture starts the worker when it comes.
TEST(IndexVerb, WithoutTheEncoderOnlyPicturesNeedTheWorker) {
    struct Case {
        const char* name;
        bool picture;
        bool workerStarts;
        const char* summary;
    };
    const Case cases[] = {
        {"texts only, no worker", false, false, "files: 2 done"},
        {"texts and a picture", true, true, "files: 3 done"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        folder.write("d/harbour.txt", "lanterns along the harbour wall");
        folder.write("d/ledger.txt", "the ledger of the winter market");
        if (c.picture) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(QColor(40, 120, 200));
            Fixtures::savePicture(picture, folder.file("d/photo.png"));
        }
        std::vector<std::pair<QString, QString>> settings{{QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none")}};
        if (!c.workerStarts) settings.emplace_back(QStringLiteral("FURROW_TEST_WORKER_START"), QStringLiteral("exit"));
        const IndexRun run = indexFolder(folder.file("d"), folder.file("i"), settings);
        EXPECT_EQ(run.status, 0) << c.name << run.output.toStdString() << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QLatin1String(c.summary))) << c.name << run.output.toStdString();
    }
}

// Ctrl-C or SIGTERM in the middle of a run: the progress lines of the files
// committed before it, still held back for the next burst, are printed
// before the process ends, and it still ends by that signal (SIGTERM through
// the reading marker's handler, which empties the marker).
TEST(IndexVerb, ASignalPrintsTheLinesHeldBeforeTheRunEnds) {
    struct Case {
        const char* name;
        int signal;
        bool emptiesMarker;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, true}, {"SIGINT", SIGINT, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.write("d/harbour.txt", "lanterns along the harbour wall");
        folder.write("d/ledger.txt", "the ledger of the winter market");
        folder.write("d/orchard.txt", "apples from the orchard by the river");
        // Read after the three notes, in a job of its own: the notes are
        // committed, and their lines held, while its reading never returns.
        folder.write("d/hang.mp3", "not really sound");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none"));
        environment.insert(QStringLiteral("FURROW_TEST_HANG_ON"), QStringLiteral("hang.mp3"));
        environment.insert(QStringLiteral("FURROW_TEST_HOLD_OUTPUT"), QStringLiteral("1"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(environment);
        process.start(furrowPath(), {QStringLiteral("index"), folder.file("d"), QStringLiteral("--index"), folder.file("i")});
        ASSERT_TRUE(process.waitForStarted());
        QByteArray errors;
        QElapsedTimer timer;
        timer.start();
        while (!errors.contains("holding 3 lines") && process.state() == QProcess::Running && timer.elapsed() < 120000) {
            process.waitForReadyRead(1000);
            errors += process.readAllStandardError();
        }
        ASSERT_TRUE(errors.contains("holding 3 lines")) << errors.toStdString();
        ::kill(pid_t(process.processId()), c.signal);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(process.exitCode(), c.signal);
        const QString output = QString::fromUtf8(process.readAllStandardOutput());
        EXPECT_TRUE(output.startsWith(QStringLiteral("sync: 4 new"))) << output.toStdString();
        for (const char* name : {"harbour.txt", "ledger.txt", "orchard.txt"})
            EXPECT_TRUE(output.contains(QStringLiteral(" done ") + folder.file(QStringLiteral("d/") + QLatin1String(name))))
                << name << '\n' << output.toStdString();
        if (c.emptiesMarker) {
            const QString marker = Indexer::readingMarkerPath(folder.file("i") + QStringLiteral("/index.sqlite"));
            EXPECT_FALSE(MarkerFile::named(marker)) << MarkerFile::named(marker)->toStdString();
        }
    }
}

// A name may end in white space after its extension ("report.pdf "): the
// file is still the document its extension says, and the run reads it.
TEST(IndexVerb, NamesEndingInWhiteSpaceAreReadByTheirExtension) {
    TempFolder folder;
    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {{"name.txt ", "doc"}, {"report.pdf ", "pdf"}, {"Notes.MD \t", "doc"}};
    ASSERT_TRUE(QDir().mkpath(folder.file("d")));
    folder.write("d/name.txt ", "lanterns along the harbour wall");
    ASSERT_TRUE(Fixtures::writePdf(folder.file("d/report.pdf "), {{{"quarterly harbour report"}, {}}}));
    folder.write("d/Notes.MD \t", "# harbour notes");
    const IndexRun run =
        indexFolder(folder.file("d"), folder.file("i"), {{QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none")}});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    EXPECT_TRUE(run.output.startsWith(QStringLiteral("sync: 3 new"))) << run.output.toStdString();
    for (const Case& c : cases) {
        const QString path = folder.file(QStringLiteral("d/") + QString::fromUtf8(c.name));
        // Progress lines print a tab as "\t".
        const QString printed = QString(path).replace(u'\t', QStringLiteral("\\t"));
        EXPECT_TRUE(run.output.contains(QStringLiteral(" done ") + printed + QStringLiteral(" ("))) << c.name << '\n'
                                                                                                 << run.output.toStdString();
        // The rules say the same of the file as it is named.
        QProcess classify;
        classify.start(furrowPath(), {QStringLiteral("classify"), QStringLiteral("--json"), path});
        ASSERT_TRUE(classify.waitForFinished(60000));
        const auto verdict = nlohmann::json::parse(classify.readAllStandardOutput().toStdString(), nullptr, false);
        ASSERT_TRUE(verdict.is_object()) << c.name;
        EXPECT_EQ(QString::fromStdString(verdict.value("path", std::string())), path) << c.name;
        EXPECT_EQ(verdict.value("kind", std::string()), c.kind) << c.name;
    }
}

// The crawl's rules as the verbs name them: "--exclude-ext pdf,mp3" leaves
// out both kinds as the settings' list and `furrow estimate` read it, and
// classify skips what is hidden, which the crawl never enters.
TEST(IndexVerb, ExcludedExtensionsAndHiddenFoldersAsTheCrawlSeesThem) {
    TempFolder folder, index;
    folder.write(QStringLiteral("files/report.pdf"), "%PDF-1.4 not really");
    folder.write(QStringLiteral("files/song.mp3"), "ID3 not really");
    folder.write(QStringLiteral("files/notes.txt"), "the harbour at dawn");
    folder.write(QStringLiteral("files/.hidden/inner.txt"), "never walked");
    QProcess indexing;
    indexing.start(furrowPath(), {QStringLiteral("index"), folder.file(QStringLiteral("files")), QStringLiteral("--index"),
                                  index.path(), QStringLiteral("--exclude-ext"), QStringLiteral("pdf,mp3")});
    ASSERT_TRUE(indexing.waitForFinished(240000));
    const QString output = QString::fromUtf8(indexing.readAllStandardOutput());
    ASSERT_EQ(indexing.exitCode(), 0) << indexing.readAllStandardError().toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("notes.txt"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("report.pdf"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("song.mp3"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("inner.txt"))) << output.toStdString();

    QProcess classify;
    classify.start(furrowPath(), {QStringLiteral("classify"), folder.file(QStringLiteral("files/.hidden")),
                                  folder.file(QStringLiteral("files/.hidden/inner.txt")), folder.file(QStringLiteral("files"))});
    ASSERT_TRUE(classify.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(classify.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\tskip (hidden folder)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tskip (inside a hidden folder)"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\twalk"))) << lines[2].toStdString();
}

// A run ends with its log folded into the index file: the next search opens
// the file alone, with no log to read.
TEST(IndexVerb, ARunLeavesNoLogForTheNextSearch) {
    TempFolder folder, index;
    for (int i = 0; i < 40; ++i)
        folder.write(QStringLiteral("files/note%1.txt").arg(i), QByteArray("tide tables and harbour notes ") + QByteArray::number(i));
    const IndexRun run = indexFolder(folder.file(QStringLiteral("files")), index.path());
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QFileInfo log(index.file(QStringLiteral("index.sqlite-wal")));
    EXPECT_TRUE(!log.exists() || log.size() == 0) << log.size() << " bytes of log left";
}

// The decoders complain about damaged files in their own words; those lines
// go to the log beside the index, and what the run prints is furrow's own.
TEST(IndexVerb, DecodersComplainInTheLogNotBetweenTheProgressLines) {
    if (!Fixtures::haveFfmpeg()) GTEST_SKIP() << "needs ffmpeg to make the film";
    TempFolder folder;
    ASSERT_TRUE(QDir().mkpath(folder.file("d")));
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString whole = folder.file("whole.jpg");
    ASSERT_TRUE(Fixtures::savePicture(picture, whole));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray jpeg = wholeFile.readAll();
    folder.write("d/cut.jpg", jpeg.left(jpeg.size() / 2));
    // A cross-reference table that points nowhere.
    folder.write("d/broken.pdf",
                 "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                 "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >>\nxref\n0 9\n"
                 "trailer << /Root 1 0 R /Size 9 >>\nstartxref\n999\n%%EOF\n");
    const QString film = folder.file("whole.avi");
    ASSERT_TRUE(Fixtures::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                  QStringLiteral("testsrc=size=320x240:rate=10"), QStringLiteral("-t"),
                                  QStringLiteral("3"), QStringLiteral("-c:v"), QStringLiteral("mpeg4"), film}));
    QFile filmFile(film);
    ASSERT_TRUE(filmFile.open(QIODevice::ReadOnly));
    // Every frame's picture damaged, the container's header left whole.
    QByteArray damaged = filmFile.readAll();
    for (qsizetype i = 4000; i < damaged.size() - 100; i += 997) damaged[i] = char(damaged[i] ^ 0x5A);
    folder.write("d/damaged.avi", damaged);

    const IndexRun run = indexFolder(folder.file("d"), folder.file("i"),
                                     {{QStringLiteral("FURROW_TEXT_MODEL"), QStringLiteral("none")}});
    ASSERT_EQ(run.status, 0) << run.errors.toStdString();
    const QRegularExpression progress(
        QStringLiteral("^(sync: .*|\\[\\d+/\\d+\\] .*|files: .*|long files: .*|done in .*)$"));
    for (const QString& line : run.output.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(progress.match(line).hasMatch()) << "printed: " << line.toStdString();
    // furrow's own notices: its errors, and the ones that say pictures get
    // no visual tags or scene words (the tests run without the detector and
    // the scene classifier).
    const QRegularExpression ownNotice(QStringLiteral("^(furrow|no object detector |no scene classifier )"));
    for (const QString& line : run.errors.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(ownNotice.match(line).hasMatch()) << "on standard error: " << line.toStdString();
    QFile log(folder.file("i/indexer.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "no log beside the index";
    const QString logged = QString::fromUtf8(log.readAll());
    for (const char* library : {" qt.gui.imageio.jpeg: ", " poppler: ", " ffmpeg: "})
        EXPECT_TRUE(logged.contains(QLatin1String(library))) << library << "missing from the log:\n"
                                                             << logged.toStdString();
}
