// The organizer's promise that it never replaces a file, checked on the
// system calls themselves: furrow scans, runs, undoes and renames under
// strace, and every rename that touches the organized folder must be a
// renameat2 with RENAME_NOREPLACE. (Journal and ledger files outside it are
// replaced atomically by design.) Afterwards the tree and every file's
// SHA-256 are as they were at the start.
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class OrganizerRenameTrace : public ::testing::Test {
protected:
    struct Run {
        int status;
        QByteArray out, err;
    };

    // furrow under strace, its rename calls appended to `calls`.
    Run traced(const QStringList& args) {
        const QString trace = home.file(QStringLiteral("trace-%1.txt").arg(++runs));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", home.file("config"));
        environment.insert("XDG_DATA_HOME", home.file("data"));
        environment.insert("XDG_CACHE_HOME", home.file("cache"));
        // The leak checker of a sanitizer build cannot run under ptrace.
        const QString sanitizer = environment.value("ASAN_OPTIONS");
        environment.insert("ASAN_OPTIONS", (sanitizer.isEmpty() ? QString() : sanitizer + ":") + "detect_leaks=0");
        process.setProcessEnvironment(environment);
        process.start(strace, QStringList{"-f", "-qq", "-s", "4096", "-o", trace, "-e",
                                          "trace=rename,renameat,renameat2", furrowPath()}
                                  + args);
        process.closeWriteChannel();
        process.waitForFinished(120000);
        QFile file(trace);
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (line.contains("rename"))
                    calls.append(QString::fromUtf8(line));
        return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    }

    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> tree;
        QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QByteArray digest = "dir";
            if (it.fileInfo().isFile() && file.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
            tree.insert(path.mid(root.path().size()), digest);
        }
        return tree;
    }

    TempFolder home, root;
    QString strace = QStandardPaths::findExecutable("strace");
    QStringList calls;
    int runs = 0;
};

TEST_F(OrganizerRenameTrace, OnlyNoReplaceRenamesAndTheTreeComesBackWhole) {
    if (strace.isEmpty() || QProcess::execute(strace, {"-o", "/dev/null", "true"}) != 0)
        GTEST_SKIP() << "strace cannot trace here";
    root.write("IMG_0001.JPG", "picture");
    root.write("IMG_0001.xmp", "metadata");
    root.write("Images/IMG_0001.JPG", "an older picture");
    root.write("report.pdf", "report");
    root.write("archive", "no extension");
    root.write("Other Files/archive", "older archive");
    root.write("Screenshot 1.png", "shot");
    root.write(".hidden", "h");
    root.write("Sub/keep.txt", "k");
    const auto before = snapshot();

    const Run scan = traced({"organize-scan", root.path()});
    ASSERT_EQ(scan.status, 0) << scan.err.toStdString();
    const QString planFile = home.write("plan.json", scan.out);
    const Run run = traced({"organize-run", planFile});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(root.file("Images/IMG_0001 (1).xmp")));
    EXPECT_TRUE(QFile::exists(root.file("Other Files/archive (1)")));
    const QString id = QString::fromUtf8(run.out.split('\n').first());
    const Run undo = traced({"organize-undo", id});
    ASSERT_EQ(undo.status, 0) << undo.err.toStdString();
    // A rename and its way back, the second with only the letter case changed.
    const Run renamed = traced({"rename", root.file("report.pdf"), "Report"});
    ASSERT_EQ(renamed.status, 0) << renamed.err.toStdString();
    const Run back = traced({"rename", root.file("Report.pdf"), "report"});
    ASSERT_EQ(back.status, 0) << back.err.toStdString();

    EXPECT_EQ(snapshot(), before);

    static const QRegularExpression quoted(QStringLiteral("\"((?:[^\"\\\\]|\\\\.)*)\""));
    int inRoot = 0;
    for (const QString& call : calls) {
        bool touchesRoot = false;
        for (auto it = quoted.globalMatch(call); it.hasNext();)
            if (it.next().captured(1).startsWith(root.path() + "/"))
                touchesRoot = true;
        if (!touchesRoot)
            continue;
        ++inRoot;
        EXPECT_TRUE(call.contains(QRegularExpression(QStringLiteral("^\\d+\\s+renameat2\\(")))
                    && call.contains("RENAME_NOREPLACE"))
            << call.toStdString();
    }
    // Five forward moves, five moves back, two renames.
    EXPECT_EQ(inRoot, 12) << calls.join('\n').toStdString();
}

} // namespace
