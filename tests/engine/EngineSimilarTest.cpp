// Similar files (with the on-demand picture embedding), recent files and
// folder summaries over a small index built by the test.
#include "EngineHarness.h"

#include "index/IndexStore.h"
#include "index/Vectors.h"
#include "search/QueryFilters.h"

#include <QImage>
#include <cmath>

#include <gtest/gtest.h>

namespace {

// Fills small index databases directly through IndexStore, then asks an engine about them and
// checks which files come back and in what order. No test calls start(), so the index holds just
// the rows written here. Each store that writes sits in its own block and is closed before an
// engine is asked about its rows. Answers come through callbacks into an optional that waitUntil
// polls, which keeps "no answer yet" apart from an empty answer.
void add(IndexStore& store, const QString& path, double mtime, const QString& state) {
    Candidate c;
    c.path = path;
    c.kind = FileKind::doc;
    c.size = 10;
    c.mtime = mtime;
    const std::int64_t id = store.insert(c);
    // Without a state the row is only inserted and never finished, which is how a test gets a file
    // that counts as pending.
    if (!state.isEmpty()) store.finish(id, state, std::nullopt, {});
}

} // namespace

TEST(EngineSimilar, FolderSummariesCountUnderEachChosenFolderEvenBeforeAnIndexExists) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    // The folder "gone" is never created, so its summary must be flagged as missing.
    const QString a = folder.file(QStringLiteral("a")), gone = folder.file(QStringLiteral("gone"));
    folder.write(QStringLiteral("a/x.txt"), "x");
    harness.settings.roots = {a, gone};
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    std::optional<std::vector<Engine::RootSummary>> summaries;
    engine.rootSummaries(false, [&](auto s) { summaries = std::move(s); });
    ASSERT_TRUE(waitUntil([&] { return summaries.has_value(); }));
    ASSERT_EQ(summaries->size(), 2u);
    // No index has been written yet. The counts are all at their defaults even though a/x.txt is
    // on disk, so they come from the index and not from looking into the folder.
    EXPECT_EQ((*summaries)[0].counts, IndexStore::RootCounts());
    EXPECT_TRUE((*summaries)[1].missing);

    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        add(store, a + QStringLiteral("/x.txt"), 1, QStringLiteral("done"));
        // This file is not on disk and has no state, yet it will count: as one of the files and as
        // the pending one.
        add(store, a + QStringLiteral("/y.txt"), 2, QString());
        add(store, QStringLiteral("/elsewhere/z.txt"), 3, QStringLiteral("done"));
    }
    TempFolder other;
    EngineHarness second(other.path());
    // A new engine with a folder of its own is pointed at the index just filled, so it opens that
    // index afresh.
    second.settings.indexDirectory = harness.settings.indexDirectory;
    second.settings.roots = {a};
    Engine& reopened = second.make(std::nullopt, std::nullopt, false);
    // Without the reset the wait below would end at once on the first engine's answer.
    summaries.reset();
    reopened.rootSummaries(false, [&](auto s) { summaries = std::move(s); });
    ASSERT_TRUE(waitUntil([&] { return summaries.has_value(); }));
    ASSERT_EQ(summaries->size(), 1u);
    // Two of the three rows lie under the chosen folder, x.txt done and y.txt pending; z.txt is
    // elsewhere and must not be counted.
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
            // Numbers 0, 10, 20 and 30 get the excluded type. The index still lists them, so
            // leaving them out is up to the query.
            const QString name = QStringLiteral("docs/f%1.%2").arg(i).arg(i % 10 == 0 ? QStringLiteral("tmp") : QStringLiteral("txt"));
            if (i % 3 != 0) folder.write(name, "x");  // every third file is gone
            // Rows are added for the missing files too, and the time grows with i, so a higher
            // number means a newer file.
            add(store, folder.file(name), 1000 + i, QStringLiteral("done"));
        }
        // The newest row of all, but outside the chosen folders: it would come first if the
        // folders were not checked.
        add(store, QStringLiteral("/outside/o.txt"), 5000, QStringLiteral("done"));
    }
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    std::optional<std::vector<SearchHit>> hits;
    engine.recentFiles(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 10, 0, {},
                       [&](auto h) { hits = std::move(h); });
    ASSERT_TRUE(waitUntil([&] { return hits.has_value(); }));
    // The limit of 10 applies to the files that are kept. Going down from 39, the multiples of 3
    // are missing and 30 is a tmp file, so the search has to get as far as 25 to fill the list.
    ASSERT_EQ(hits->size(), 10u);
    QStringList names;
    for (const SearchHit& hit : *hits) names << hit.path.section(QLatin1Char('/'), -1);
    EXPECT_EQ(names, (QStringList{QStringLiteral("f38.txt"), QStringLiteral("f37.txt"), QStringLiteral("f35.txt"),
                                  QStringLiteral("f34.txt"), QStringLiteral("f32.txt"), QStringLiteral("f31.txt"),
                                  QStringLiteral("f29.txt"), QStringLiteral("f28.txt"), QStringLiteral("f26.txt"),
                                  QStringLiteral("f25.txt")}));
}

namespace {

// A unit vector with cosine `c` to the first axis, the rest along `other`.
std::vector<float> towards(double c, int other = 1) {
    // The remaining components stay zero, so only two axes matter.
    std::vector<float> v(Vectors::dimension, 0.0f);
    v[0] = float(c);
    // Makes the length 1: for c = 0.6 this part is 0.8. The max() stops a rounding error from
    // putting a negative number under the root. `other` must not be 0, or it would overwrite the
    // cosine just stored.
    v[std::size_t(other)] = float(std::sqrt(std::max(0.0, 1 - c * c)));
    return v;
}

// Stores a finished file with a single segment that carries the given vector. The row is inserted
// first because the segment needs its id.
std::int64_t addWithVector(IndexStore& store, const QString& path, FileKind kind, const std::vector<float>& vector) {
    const std::int64_t id = store.insert(Candidate{path, kind, 10, 1, 0, 0});
    store.addSegment(id, SegmentKind::chunk, Modality::text, std::nullopt, std::nullopt, std::nullopt, std::nullopt, vector);
    store.finish(id, QStringLiteral("done"), std::nullopt, {});
    return id;
}

QStringList namesOf(const std::vector<SearchHit>& hits, const QString& root) {
    QStringList names;
    for (const SearchHit& hit : hits) names << hit.path.mid(root.size() + 1);
    // Cuts off the root and the slash after it, so each path has to lie under root. The order of
    // the hits is kept, which lets the comparisons check the ranking too.
    return names;
}

} // namespace

TEST(EngineSimilar, SimilarFilesStayInTheChosenFoldersAndThePrefixAndMissingOnesArePruned) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    const QString a = folder.file(QStringLiteral("a"));
    harness.settings.roots = {a};
    // Written in capitals on purpose: a/x.tmp must be left out all the same, so case does not
    // matter in the comparison.
    harness.settings.excludedTypes = {QStringLiteral("TMP")};
    const QString source = folder.write(QStringLiteral("a/src.txt"), "s");
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        addWithVector(store, source, FileKind::doc, towards(1.0));
        // Nearest first; every one close enough to pass the gate on cosine alone.
        const QStringList names{QStringLiteral("a/b/c.txt"), QStringLiteral("a/b/gone.txt"), QStringLiteral("a/bc.txt"),
                                QStringLiteral("a/x.tmp"), QStringLiteral("outside/o.txt"), QStringLiteral("a/b/d/e.txt")};
        for (int i = 0; i < names.size(); ++i) {
            // The "gone" file gets a row and a vector but is never written to disk.
            const QString path = names[i].contains(QStringLiteral("gone")) ? folder.file(names[i]) : folder.write(names[i], "x");
            // The cosines to the source fall from 0.98 in steps of 0.02 down to 0.88. Each file
            // leans towards an axis of its own, from 2 up, so no two share a vector.
            addWithVector(store, path, FileKind::doc, towards(0.98 - 0.02 * i, 2 + i));
        }
    }
    Engine& engine = harness.make(std::nullopt, std::nullopt, false);
    auto similar = [&](const std::optional<QueryFilters>& filters) {
        std::optional<std::vector<SearchHit>> hits;
        engine.findSimilar(0, source, std::nullopt, std::nullopt, false, filters, 10, 2.0, false, {},
                           [&](auto h) { hits = std::move(h); });
        // EXPECT and not ASSERT, because the lambda returns a value and a failing ASSERT does a
        // bare return. If the time runs out, the caller gets an empty list.
        EXPECT_TRUE(waitUntil([&] { return hits.has_value(); }));
        return hits.value_or(std::vector<SearchHit>());
    };
    // Three of the six drop out: gone.txt does not exist, x.tmp has an excluded type, and o.txt is
    // outside the chosen folder. The source itself, the closest match of all, is not listed
    // either.
    EXPECT_EQ(namesOf(similar(std::nullopt), folder.path()),
              (QStringList{QStringLiteral("a/b/c.txt"), QStringLiteral("a/bc.txt"), QStringLiteral("a/b/d/e.txt")}));
    // The missing file's row may be removed after the answer was given, so the engine is drained
    // before the index is read.
    engine.drainForTesting();
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile, Database::Access::readOnly);
        // Six rows under the folder besides nothing from outside, less the vanished one, make 5.
        // The tmp file is among them: it is hidden from results but not dropped.
        EXPECT_EQ(store.files({a}).size(), 5u);  // the vanished file is dropped from the index
        EXPECT_TRUE(store.files({folder.file(QStringLiteral("a/b/gone.txt"))}).empty());
    }
    QueryFilters underB;
    // The slash at the end matters: a/bc.txt also begins with "a/b" and would slip in without it.
    underB.pathPrefix = a + QStringLiteral("/b/");
    EXPECT_EQ(namesOf(similar(underB), folder.path()), (QStringList{QStringLiteral("a/b/c.txt"), QStringLiteral("a/b/d/e.txt")}));

    // Segment 0: the file's own stored vector, with the index's source.
    std::optional<std::optional<Engine::QueryVector>> stored;
    // Two optionals are nested here: the outer one is empty until the callback has run, the inner
    // one is empty when there is no vector to return.
    engine.vectorForSegment(0, source, false, [&](auto v) { stored = std::move(v); });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    ASSERT_TRUE(stored->has_value());
    // The source was stored as towards(1.0), so its first component is 1, give or take what
    // storing may change.
    EXPECT_NEAR((*stored)->values[0], 1.0, 1e-3);
    stored.reset();
    // For a path the index does not know, the callback must still run, with an empty inner value.
    engine.vectorForSegment(0, folder.file(QStringLiteral("a/none.txt")), false, [&](auto v) { stored = std::move(v); });
    ASSERT_TRUE(waitUntil([&] { return stored.has_value(); }));
    EXPECT_FALSE(stored->has_value());
}

namespace {

// Draws a diagonal gradient that runs from `from` in the top left corner towards `to` in the
// bottom right.
QImage picture(int width, int height, QColor from, QColor to) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Runs from 0 to just under 1; for 96 by 64 the last pixel gives 158 / 160. The casts
            // prevent an integer division, which would make it 0 everywhere.
            const double t = double(x + y) / double(width + height);
            image.setPixelColor(x, y, QColor::fromRgbF(from.redF() * (1 - t) + to.redF() * t,
                                                       from.greenF() * (1 - t) + to.greenF() * t,
                                                       from.blueF() * (1 - t) + to.blueF() * t));
        }
    return image;
}

} // namespace

// With the real helper's picture embedder: a picture that has no stored vector
// is embedded only when asked, and then finds its own resized copy.
TEST(EngineSimilar, APictureWithoutAStoredVectorIsEmbeddedOnlyWhenAllowed) {
    TempFolder folder;
    EngineHarness harness(folder.path());
    harness.settings.roots = {folder.path()};
    const QImage original = picture(96, 64, Qt::red, Qt::blue);
    // The upper-case ending checks that the file is still taken for a picture. That is why the
    // format is passed to save() explicitly.
    const QString pic = folder.file(QStringLiteral("pic.PNG")), copy = folder.file(QStringLiteral("copy.png")),
                  other = folder.file(QStringLiteral("other.png"));
    ASSERT_TRUE(original.save(pic, "PNG"));
    // 72 by 48 is three quarters of 96 by 64 on both sides, so ignoring the aspect ratio distorts
    // nothing.
    ASSERT_TRUE(original.scaled(72, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(copy, "PNG"));
    QImage checks = picture(96, 64, Qt::green, Qt::yellow);
    // Blackens every other square of 8 by 8 pixels, so that this picture differs from the original
    // in both colour and pattern.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            if ((x / 8 + y / 8) % 2) checks.setPixelColor(x, y, Qt::black);
    ASSERT_TRUE(checks.save(other, "PNG"));
    Engine& engine = harness.make();
    auto embedded = [&](const QString& path) {
        std::optional<std::optional<Engine::QueryVector>> vector;
        engine.embedImage(path, {}, [&](auto v) { vector = std::move(v); });
        EXPECT_TRUE(waitUntil([&] { return vector.has_value(); }, 60));
        // No answer in time and an answer without a vector both come back as empty, and the caller
        // treats either as a failure.
        return vector.value_or(std::nullopt);
    };
    const auto copyVector = embedded(copy), otherVector = embedded(other);
    ASSERT_TRUE(copyVector && otherVector) << harness.logLines().join(QLatin1Char('\n')).toStdString();
    {
        IndexStore store(harness.settings.indexDirectory, IndexStore::mainFile);
        addWithVector(store, copy, FileKind::image, copyVector->values);
        addWithVector(store, other, FileKind::image, otherVector->values);
        // The picture itself is in the index as done, but without a segment, so there is no stored
        // vector to search with.
        store.finish(store.insert(Candidate{pic, FileKind::image, 10, 1, 0, 0}), QStringLiteral("done"), std::nullopt, {});
    }
    auto similar = [&](bool allowOnDemandEmbed) {
        std::optional<std::vector<SearchHit>> hits;
        engine.findSimilar(0, pic, std::nullopt, std::nullopt, false, std::nullopt, 5, 2.0, allowOnDemandEmbed, {},
                           [&](auto h) { hits = std::move(h); });
        EXPECT_TRUE(waitUntil([&] { return hits.has_value(); }, 60));
        return hits.value_or(std::vector<SearchHit>());
    };
    // Asked first with embedding not allowed: the answer must be an empty list, not a missing one.
    EXPECT_TRUE(similar(false).empty());
    const std::vector<SearchHit> hits = similar(true);
    ASSERT_FALSE(hits.empty());
    // The resized copy has to rank ahead of the checked picture, which shows that the new vector
    // describes the content.
    EXPECT_EQ(hits.front().path, copy);
    for (const SearchHit& hit : hits) EXPECT_NE(hit.path, pic);
}
