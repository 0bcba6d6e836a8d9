// The engine with the real helper: it indexes a generated folder, finds a
// file added afterwards within a few seconds and forgets a deleted one; a
// chosen folder or code folder renamed outside is reported missing, and
// followed once it is located. While
// it runs it prints each new status line, so the flow can be watched without
// a window (run this test alone to see them).
#include "EngineHarness.h"

#include "index/IndexStore.h"
#include "support/IndexedFiles.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <mutex>

namespace {

std::vector<QString> searchPaths(Engine& engine, const QString& query) {
    std::optional<Engine::SearchResult> result;
    engine.searchResult(query, std::nullopt, false, std::nullopt, std::nullopt, 20, false, false, {},
                        [&](Engine::SearchResult r) { result = std::move(r); });
    if (!waitUntil([&] { return result.has_value(); }, 10)) return {};
    std::vector<QString> paths;
    if (const auto* hits = std::get_if<std::vector<SearchHit>>(&*result))
        for (const SearchHit& hit : *hits) paths.push_back(hit.path);
    return paths;
}

bool contains(const std::vector<QString>& paths, const QString& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

} // namespace

TEST(EngineEndToEnd, IndexesAFolderFollowsAnAddedFileAndForgetsADeletedOne) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString docs = folder.file(QStringLiteral("docs"));
    const char* topics[] = {"harbour lighthouse keeper", "sourdough starter recipe", "glacier expedition notes",
                            "violin practice schedule", "beekeeping inspection log", "orchard pruning calendar"};
    for (int i = 0; i < 6; ++i)
        folder.write(QStringLiteral("docs/note%1.txt").arg(i),
                     QByteArray("Notes about the ") + topics[i] + ". The " + topics[i] + " matters a great deal.\n");
    // One file no reader can open: it ends failed, never pending.
    folder.write(QStringLiteral("docs/broken.pdf"), "%PDF-1.7 this is no document at all");
    harness.settings.roots = {docs};
    harness.host.foldersQuietSeconds = 0.5;
    harness.host.foldersLatency = 0.2;
    QString lastLine;
    QTextStream out(stdout);
    Engine& engine = *(harness.engine = std::make_unique<Engine>(
                           harness.settings, std::nullopt, std::nullopt,
                           [&](const EngineStatus& status) {
                               const QString line = status.line();
                               if (line == lastLine) return;
                               lastLine = line;
                               out << "status: " << line << Qt::endl;
                           },
                           harness.host));
    engine.start();
    ASSERT_TRUE(waitUntil([&] {
        const EngineStatus s = engine.statusNow();
        return s.activity == EngineStatus::Activity::idle() && s.searchable >= 6;
    }, 120)) << harness.logLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(contains(searchPaths(engine, QStringLiteral("lighthouse")), docs + QStringLiteral("/note0.txt")));
    ASSERT_TRUE(waitUntil([&] { return engine.statusNow().failed == 1; }, 30)) << engine.statusNow().line().toStdString();
    EXPECT_EQ(engine.statusNow().pending, 0);

    const QString added = folder.write(QStringLiteral("docs/added.txt"), "A walrus colony on the northern shore.\n");
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(waitUntil([&] { return contains(searchPaths(engine, QStringLiteral("walrus")), added); }, 30))
        << harness.logLines().join(QLatin1Char('\n')).toStdString();
    out << "the added file was found after " << timer.elapsed() << " ms" << Qt::endl;
    EXPECT_LT(timer.elapsed(), 15'000);

    QFile::remove(docs + QStringLiteral("/note1.txt"));
    EXPECT_FALSE(contains(searchPaths(engine, QStringLiteral("sourdough")), docs + QStringLiteral("/note1.txt")));
}

namespace {

// A folder renamed outside the application, chosen (or, with `code`, a code
// folder): the index service says it is missing and keeps what it read of
// it; once the user locates it at its new place (the folders rewritten, as
// "Locate…" does), its files are followed there, keeping their rows, and
// the moves reach the application's lists of paths; nothing is read again.
void followRenamedFolder(bool code) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString notes = folder.file(QStringLiteral("x/Notes"));
    const QString letters = folder.file(QStringLiteral("x/Letters"));
    const QString extension = code ? QStringLiteral(".py") : QStringLiteral(".txt");
    for (const QString& stem : {QStringLiteral("harbour"), QStringLiteral("recipe"), QStringLiteral("deep/glacier")})
        folder.write(QStringLiteral("x/Notes/") + stem + extension,
                     "def notes():\n    return 'Notes about the " + stem.toUtf8() + " and what it holds.'\n");
    (code ? harness.settings.codeRoots : harness.settings.roots) = {notes};
    harness.host.foldersQuietSeconds = 0.3;
    harness.host.foldersLatency = 0.1;
    harness.settings.codeQuietSeconds = 0.3;
    harness.host.codeLatency = 0.1;
    const QString indexFile = code ? IndexStore::codeFile : IndexStore::mainFile;
    const QString syncLine = code ? QStringLiteral("code sync: ") : QStringLiteral("sync: ");
    const auto searchable = [code](const EngineStatus& s) { return code ? s.code.searchable : s.searchable; };
    const auto missing = [code](const EngineStatus& s) { return code ? s.code.missingRoots : s.missingRoots; };
    std::mutex movesLock;
    Engine::MovedPaths moves;
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    engine.setOnIndexMovedFiles([&](const Engine::MovedPaths& batch) {
        std::lock_guard guard(movesLock);
        moves.insert(moves.end(), batch.begin(), batch.end());
    });
    const auto idleWith = [&](std::int64_t files) {
        return waitUntil([&] {
            const EngineStatus s = engine.statusNow();
            return s.activity == EngineStatus::Activity::idle() && searchable(s) == files;
        }, 120);
    };
    engine.start();
    ASSERT_TRUE(idleWith(3)) << harness.logLines().join(QLatin1Char('\n')).toStdString();
    const std::map<QString, IndexedRead> before = indexedFiles(harness.settings.indexDirectory, indexFile);
    ASSERT_EQ(before.size(), 3u);

    ASSERT_TRUE(QDir().rename(notes, letters));
    // The watch sees the folder go: the next sync names it missing and drops nothing.
    ASSERT_TRUE(waitUntil([&] { return missing(engine.statusNow()) == QStringList{notes}; }, 60))
        << harness.logLines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(idleWith(3));
    EXPECT_EQ(indexedFiles(harness.settings.indexDirectory, indexFile), before);

    // The helper starts again on the new folders; the moves reach the
    // listener before its first sync is logged.
    const int launches = harness.loggedCount(QStringLiteral("indexer: started"));
    if (code) engine.setCodeFolders({letters}, {});
    else engine.setFolders({letters}, {}, {});
    const auto syncedSinceLaunch = [&] {
        if (harness.loggedCount(QStringLiteral("indexer: started")) <= launches) return false;
        const QStringList lines = harness.logLines();
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            if (lines[i].startsWith(QLatin1String("indexer: started"))) return false;
            if (lines[i].startsWith(syncLine)) return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(syncedSinceLaunch, 120)) << harness.logLines().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(idleWith(3)) << harness.logLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(missing(engine.statusNow()).isEmpty());
    std::map<QString, IndexedRead> followed;
    for (const auto& [path, read] : before) followed[letters + path.mid(notes.size())] = read;
    // Idle after the sync: its rows are committed, and read here as they are
    // (this process's connections see the helper's commits).
    EXPECT_EQ(indexedFiles(harness.settings.indexDirectory, indexFile), followed)
        << "the rows were dropped and read again";
    std::lock_guard guard(movesLock);
    std::map<QString, QString> reported(moves.begin(), moves.end());
    std::map<QString, QString> expected;
    for (const auto& [path, read] : before) expected[path] = letters + path.mid(notes.size());
    EXPECT_EQ(reported, expected);
}

} // namespace

TEST(EngineEndToEnd, AChosenFolderRenamedOutsideIsReportedMissingAndFollowedWhereItIsLocated) {
    followRenamedFolder(false);
}

TEST(EngineEndToEnd, ACodeFolderRenamedOutsideIsReportedMissingAndFollowedWhereItIsLocated) {
    followRenamedFolder(true);
}
