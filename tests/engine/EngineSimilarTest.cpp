// Recent files and folder summaries over a small index built by the test.
#include "EngineHarness.h"

#include "index/IndexStore.h"

#include <gtest/gtest.h>

namespace {

void add(IndexStore& store, const QString& path, double mtime, const QString& state) {
    Candidate c;
    c.path = path;
    c.kind = FileKind::doc;
    c.size = 10;
    c.mtime = mtime;
    const std::int64_t id = store.insert(c);
    if (!state.isEmpty()) store.finish(id, state, std::nullopt, {});
}

} // namespace

TEST(EngineSimilar, FolderSummariesCountUnderEachChosenFolderEvenBeforeAnIndexExists) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString a = folder.file(QStringLiteral("a")), gone = folder.file(QStringLiteral("gone"));
    folder.write(QStringLiteral("a/x.txt"), "x");
    harness.settings.roots = {a, gone};
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    std::optional<std::vector<Engine::RootSummary>> summaries;
    engine.rootSummaries(false, [&](auto s) { summaries = std::move(s); });
    ASSERT_TRUE(waitUntil([&] { return summaries.has_value(); }));
    ASSERT_EQ(summaries->size(), 2u);
    EXPECT_EQ((*summaries)[0].counts, IndexStore::RootCounts());
    EXPECT_TRUE((*summaries)[1].missing);

    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        add(store, a + QStringLiteral("/x.txt"), 1, QStringLiteral("done"));
        add(store, a + QStringLiteral("/y.txt"), 2, QString());
        add(store, QStringLiteral("/elsewhere/z.txt"), 3, QStringLiteral("done"));
    }
    TempFolder other;
    EngineHarness second(other.path());
    second.settings.indexDirectory = harness.settings.indexDirectory;
    second.settings.roots = {a};
    Engine& reopened = second.make(std::nullopt, std::nullopt, false);
    summaries.reset();
    reopened.rootSummaries(false, [&](auto s) { summaries = std::move(s); });
    ASSERT_TRUE(waitUntil([&] { return summaries.has_value(); }));
    ASSERT_EQ(summaries->size(), 1u);
    EXPECT_EQ((*summaries)[0].counts.files, 2);
    EXPECT_EQ((*summaries)[0].counts.indexed, 1);
    EXPECT_EQ((*summaries)[0].counts.pending, 1);
}

TEST(EngineSimilar, RecentFilesKeepChosenExistingFilesNewestFirst) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString docs = folder.file(QStringLiteral("docs"));
    harness.settings.roots = {docs};
    harness.settings.excludedTypes = {QStringLiteral("tmp")};
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        for (int i = 0; i < 40; ++i) {
            const QString name = QStringLiteral("docs/f%1.%2").arg(i).arg(i % 10 == 0 ? QStringLiteral("tmp") : QStringLiteral("txt"));
            if (i % 3 != 0) folder.write(name, "x");  // every third file is gone
            add(store, folder.file(name), 1000 + i, QStringLiteral("done"));
        }
        add(store, QStringLiteral("/outside/o.txt"), 5000, QStringLiteral("done"));
    }
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    std::optional<std::vector<SearchHit>> hits;
    engine.recentFiles(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 0, {},
                       [&](auto h) { hits = std::move(h); });
    ASSERT_TRUE(waitUntil([&] { return hits.has_value(); }));
    ASSERT_EQ(hits->size(), 10u);
    QStringList names;
    for (const SearchHit& hit : *hits) names << hit.path.section(QLatin1Char('/'), -1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("f38.txt"), QStringLiteral("f37.txt"), QStringLiteral("f35.txt"),
                                  QStringLiteral("f34.txt"), QStringLiteral("f32.txt"), QStringLiteral("f31.txt"),
                                  QStringLiteral("f29.txt"), QStringLiteral("f28.txt"), QStringLiteral("f26.txt"),
                                  QStringLiteral("f25.txt")}));
}
