// Every verb takes a relative path from the working directory, as any
// command-line program does: "furrow downloads --all ./ff" scans ./ff, not /ff,
// and what it prints names the files by their absolute paths.
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct PathOutcome {
    // Stays -1 for a run that did not exit normally, so a crash can't pass for exit status 0.
    int status = -1;
    QByteArray out, err;
};

// Runs the program to its end with HOME and the XDG folders pointed into `home`, so its data,
// settings and Trash stay out of the user's own. Runs given the same `home` share that state.
PathOutcome furrowIn(const TempFolder& home, const QString& workingDirectory, const QStringList& args) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.file("data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.file("config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.file("cache"));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.file("state"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(furrowPath(), args);
    // Gives the child the end of its input at once, so a verb that reads standard input can't wait
    // for more.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

// Every "path"-like text below the JSON value.
void collectPaths(const nlohmann::json& value, const char* key, QStringList& into) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            // Only a string under the key is taken; an object or array under the same key is
            // searched like any other value.
            if (it.key() == key && it->is_string()) into << QString::fromStdString(it->get<std::string>());
            else collectPaths(*it, key, into);
        }
    } else if (value.is_array()) {
        for (const auto& element : value) collectPaths(element, key, into);
    }
}

} // namespace

// The trash step comes after the table because it moves plain.txt away, which the classify case
// still needs.
TEST(RelativePaths, EveryVerbResolvesThemAgainstTheWorkingDirectory) {
    TempFolder home, work;
    // Symbolic links are resolved because the expected paths are compared as text, and a process
    // sees its working directory with links resolved.
    const QString here = QDir(work.path()).canonicalPath();
    work.write("ff/old-installer.zip", "zip");
    work.write("dup/a.txt", "same bytes");
    work.write("dup/b.txt", "same bytes");
    work.write("org/report.pdf", "%PDF");
    work.write("org/song.mp3", "mp3");
    work.write("plain.txt", "x");

    struct Case {
        const char* name;
        QStringList args;
        const char* key;  // JSON key whose values must lie below the working directory
        QString expected;  // one value that must be among them
    };
    const Case cases[] = {
        {"downloads", {"downloads", "--all", "./ff"}, "path", here + "/ff/old-installer.zip"},
        {"duplicates", {"duplicates", "./dup/"}, "path", here + "/dup/a.txt"},
        {"organize-scan", {"organize-scan", "org"}, "rootDirectory", here + "/org"},
        {"classify", {"classify", "--json", "./plain.txt"}, "path", here + "/plain.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PathOutcome run = furrowIn(home, here, c.args);
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        QStringList paths;
        for (const QByteArray& line : run.out.split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            const auto json = nlohmann::json::parse(line.toStdString(), nullptr, false);
            // Output may be one JSON value per line or a single document over several lines. A
            // document whose first line is just "{" fails to parse alone, so the whole output is
            // parsed once and the loop ends.
            if (json.is_discarded()) {
                collectPaths(nlohmann::json::parse(run.out.toStdString()), c.key, paths);
                break;
            }
            collectPaths(json, c.key, paths);
        }
        // Without this check, a run that printed no paths would pass the loop below.
        EXPECT_TRUE(paths.contains(c.expected)) << paths.join(", ").toStdString();
        // The trailing slash keeps out a sibling folder whose name merely begins the same way.
        for (const QString& path : paths) EXPECT_TRUE(path.startsWith(here + "/")) << path.toStdString();
    }

    // The Trash records where a file came from as an absolute path.
    const PathOutcome trashed = furrowIn(home, here, {"trash", "plain.txt"});
    ASSERT_EQ(trashed.status, 0) << trashed.err.toStdString();
    QFile info(home.file("data/Trash/info/plain.txt.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains(("Path=" + here + "/plain.txt").toUtf8()));
    // Climbs out of the working directory with "..", as the two temporary folders are separate.
    const QString inTrash = QDir(here).relativeFilePath(home.file("data/Trash/files/plain.txt"));
    // Makes sure restore is really handed a relative path.
    ASSERT_FALSE(inTrash.startsWith('/'));
    const PathOutcome restored = furrowIn(home, here, {"restore", inTrash});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    EXPECT_TRUE(QFile::exists(here + "/plain.txt"));
}
