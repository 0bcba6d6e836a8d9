// The engine with the real helper: it indexes a generated folder, finds a
// file added afterwards within a few seconds and forgets a deleted one. While
// it runs it prints each new status line, so the flow can be watched without
// a window (run this test alone to see them).
#include "EngineHarness.h"

#include <QFile>
#include <QTextStream>
#include <gtest/gtest.h>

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
