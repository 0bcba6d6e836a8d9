// The document writer's states, details, notes, info and rows, called
// directly with chunks (a fake embedder stands in for the worker); and the
// steps of a long plain text, each of which reads only its own part of the
// file, also after a restart.
#include "indexing/Indexer.h"

#include "extract/DocExtractor.h"
#include "extract/Excerpt.h"
#include "index/IndexStore.h"
#include "indexing/DocReading.h"
#include "index/Statement.h"
#include "search/SearchText.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

namespace {

class TextEmbedder : public Embedder {
public:
    TextEmbedder() { m_info = WorkerInfo{QStringLiteral("fake"), QStringLiteral("1234567"), QStringLiteral("builtin"), QStringLiteral("f32")}; }
    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        std::vector<std::vector<float>> out;
        for (int i = 0; i < texts.size(); ++i) {
            std::vector<float> v(768, 0.0f);
            v[size_t(i) % 768] = 1;
            out.push_back(v);
        }
        return out;
    }
    std::vector<Embedding> embedImages(const QStringList& paths, int) override { return std::vector<Embedding>(size_t(paths.size())); }
    std::vector<Embedding> embedAudio(const QStringList& paths) override { return std::vector<Embedding>(size_t(paths.size())); }
    void close() override {}

private:
    WorkerInfo m_info;
};

struct Writer {
    TempFolder folder;
    std::shared_ptr<IndexStore> store = std::make_shared<IndexStore>(folder.path(), IndexStore::mainFile);
    Indexer indexer{store, IndexOptions(), [] { return std::make_unique<TextEmbedder>(); }};
    FileRecord file;

    Writer() {
        const std::int64_t id = store->insert(Candidate{QStringLiteral("/docs/report.txt"), FileKind::doc, 10, 1, 1, 1});
        file = FileRecord{id, QStringLiteral("/docs/report.txt"), FileKind::doc};
    }
    std::pair<QString, QString> stateAndDetail() {
        std::pair<QString, QString> out;
        store->db().query(QStringLiteral("SELECT state, coalesce(detail, '') FROM files WHERE id = ?"), {file.id},
                          [&](Statement& s) { out = {*s.text(0), *s.text(1)}; });
        return out;
    }
    int rows(const QString& modality) {
        int n = 0;
        store->db().query(QStringLiteral("SELECT count(*) FROM segments WHERE kind = 'chunk' AND modality = ?"),
                          {modality}, [&](Statement& s) { n = int(s.int64(0)); });
        return n;
    }
};

QStringList chunks(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("Chunk %1 about tides, boats and the harbour wall.").arg(i + 1);
    return out;
}

} // namespace

TEST(DocReading, AnEmptyDocumentIsSkipped) {
    Writer w;
    EXPECT_EQ(w.indexer.doc(w.file, {}, {0, 0}, 0, 0, false),
              (Indexer::Result{QStringLiteral("skipped"), QStringLiteral("no text")}));
    EXPECT_EQ(w.stateAndDetail(), (std::pair<QString, QString>{"skipped", "no text"}));
}

TEST(DocReading, ALongDocumentIsPartialThenDone) {
    Writer w;
    const auto first = w.indexer.doc(w.file, chunks(40), {0, 40}, 100, 160000, false);
    EXPECT_EQ(first, (Indexer::Result{QStringLiteral("partial"), QStringLiteral("40 of 100 chunks")}));
    EXPECT_EQ(w.stateAndDetail(), (std::pair<QString, QString>{"partial", "read to chunk 40 of 100"}));
    QMap<QString, QString> info = w.store->info(w.file.id);
    EXPECT_EQ(info.value(QStringLiteral("read_to")), QStringLiteral("40"));
    EXPECT_EQ(info.value(QStringLiteral("read_end")), QStringLiteral("100"));
    EXPECT_EQ(info.value(QStringLiteral("chars")), QStringLiteral("160000"));

    const auto last = w.indexer.doc(w.file, chunks(20), {80, 100}, 100, 160000, true);
    EXPECT_EQ(last, (Indexer::Result{QStringLiteral("done"), QStringLiteral("chunks 81\u2013100 of 100")}));
    info = w.store->info(w.file.id);
    EXPECT_FALSE(info.contains(QStringLiteral("read_to")));
    EXPECT_FALSE(info.contains(QStringLiteral("read_end")));
    EXPECT_EQ(w.rows(QStringLiteral("text")), 60);
}

TEST(DocReading, PunctuationChunksAreForKeywordsOnly) {
    Writer w;
    QStringList list = chunks(2);
    list << QStringLiteral("--- *** ---");
    const auto result = w.indexer.doc(w.file, list, {0, 3}, 3, 120, false);
    EXPECT_EQ(result, (Indexer::Result{QStringLiteral("done"), QStringLiteral("3 chunks, 1 for keywords only")}));
    EXPECT_EQ(w.rows(QStringLiteral("text")), 2);
    EXPECT_EQ(w.rows(QStringLiteral("none")), 1);
}

TEST(DocReading, ChunksBeyondTheLimitAreNamedInTheDetail) {
    Writer w;
    const auto result = w.indexer.doc(w.file, chunks(40), {4960, 5000}, 5001, 9000000, true);
    EXPECT_EQ(result.state, QStringLiteral("done"));
    EXPECT_EQ(w.stateAndDetail(), (std::pair<QString, QString>{"done", "the first 5000 chunks"}));
}

namespace {

// Every numbered word of the text, and the chunk rows as the index holds them.
struct LongText {
    TempFolder folder;
    TempFolder indexFolder;
    QString path;
    qint64 size = 0;
    int words = 0;

    explicit LongText(int wordCount) : words(wordCount) {
        QByteArray text;
        for (int i = 0; i < wordCount; ++i) {
            text += "w" + QByteArray::number(i).rightJustified(6, '0');
            text += (i % 97 == 96) ? "\n" : " ";
        }
        path = folder.write(QStringLiteral("files/long.txt"), text);
        size = text.size();
    }
    std::unique_ptr<Indexer> indexer(std::shared_ptr<IndexStore> store) const {
        auto made = std::make_unique<Indexer>(store, IndexOptions(), [] { return std::make_unique<TextEmbedder>(); });
        made->pause = 0;
        return made;
    }
};

// The numbered words found in the stored chunks, and the chunk places in order.
std::pair<std::set<int>, std::vector<int>> storedChunks(IndexStore& store) {
    std::set<int> found;
    std::vector<int> places;
    static const QRegularExpression word(QStringLiteral("w(\\d{6})"));
    store.db().query(QStringLiteral("SELECT s.loc, coalesce(f.original, f.body) FROM segments s JOIN fts f ON f.rowid = s.id "
                                    "WHERE s.kind = 'chunk' ORDER BY s.loc"),
                     {}, [&](Statement& s) {
                         places.push_back(int(s.int64(0)));
                         const QString text = s.text(1).value_or(QString());
                         for (auto it = word.globalMatch(text); it.hasNext();) found.insert(it.next().captured(1).toInt());
                     });
    return {found, places};
}

} // namespace

TEST(DocReading, EachStepOfALongTextReadsOnlyItsOwnPart) {
    // About 2.8 MB: 1,700 chunks, 43 steps of 40.
    LongText text(350000);
    auto store = std::make_shared<IndexStore>(text.indexFolder.path(), IndexStore::mainFile);
    {
        auto first = text.indexer(store);
        first->sync({text.folder.path() + QStringLiteral("/files")});
        first->run(std::nullopt, std::nullopt, {}, {});
        ASSERT_EQ(store->info(store->unfinished().front().id).value(QStringLiteral("read_to")), QStringLiteral("40"));

        // A few steps, then the helper ends.
        int steps = 0;
        first->finishLongFiles([&] { return steps >= 3; }, [&](const Indexer::Step&) { ++steps; });
        first->finish();
    }

    // A new helper goes on from where the last one stopped.
    auto second = text.indexer(store);
    std::vector<std::uint64_t> costs;
    std::uint64_t before = DocExtractor::textBytesRead();
    const std::uint64_t start = before;
    const auto counts = second->finishLongFiles({}, [&](const Indexer::Step&) {
        costs.push_back(DocExtractor::textBytesRead() - before);
        before = DocExtractor::textBytesRead();
    });
    EXPECT_EQ(counts.at(QStringLiteral("done")), 1);
    ASSERT_GT(costs.size(), 30u);
    // Each step's reading (the read-ahead makes one sample hold two steps)
    // is a small part of the file, and all of them together about the file once.
    for (size_t i = 0; i < costs.size(); ++i) EXPECT_LT(costs[i], std::uint64_t(text.size / 8)) << "step " << i;
    EXPECT_LT(DocExtractor::textBytesRead() - start, std::uint64_t(text.size * 2));

    // No word was lost at a step's seam, and the chunks are numbered without gaps.
    const auto [found, places] = storedChunks(*store);
    EXPECT_EQ(int(found.size()), text.words);
    for (size_t i = 0; i < places.size(); ++i) ASSERT_EQ(places[i], int(i) + 1);
    const QString whole = DocExtractor::readText(text.path);
    const int expected = int(DocExtractor::chunks(whole, DocReading::chunkSize, DocReading::chunkOverlap, 100000).size());
    EXPECT_NEAR(double(places.size()), double(expected), 3.0);
}

// Each chunk of a text read by the batch run (one job at a time and in
// groups) is stored with its own excerpt and its own full-text body, both
// made as the file is read: the same as made from the stored chunk itself.
TEST(DocReading, EachChunkIsStoredWithItsOwnExcerptAndBody) {
    TempFolder folder;
    QString text;
    for (int i = 0; i < 400; ++i)
        // A decomposed accent and a ligature: the full-text body differs from the chunk.
        text += QStringLiteral("Cafe\u0301 %1\t\tCr\u00E8me  \uFB01ne BR\u00DBL\u00C9E\n").arg(i, 4, 10, QLatin1Char('0'));
    folder.write(QStringLiteral("files/menu.txt"), text.toUtf8());
    for (const int groupJobs : {1, 64}) {
        SCOPED_TRACE(groupJobs);
        TempFolder indexFolder;
        auto store = std::make_shared<IndexStore>(indexFolder.path(), IndexStore::mainFile);
        Indexer indexer(store, IndexOptions(), [] { return std::make_unique<TextEmbedder>(); });
        indexer.pause = 0;
        indexer.groupJobs = groupJobs;
        indexer.sync({folder.path() + QStringLiteral("/files")});
        indexer.run(std::nullopt, std::nullopt, {}, {});
        int chunks = 0;
        store->db().query(QStringLiteral("SELECT s.excerpt, t.body, coalesce(t.original, t.body) FROM segments s "
                                         "JOIN fts t ON t.rowid = s.id WHERE s.kind = 'chunk' ORDER BY s.loc"),
                          {}, [&](Statement& s) {
                              ++chunks;
                              const QString original = s.text(2).value_or(QString());
                              EXPECT_EQ(s.text(0).value_or(QString()), excerpt(original, DocReading::excerptLimit));
                              EXPECT_EQ(s.text(1).value_or(QString()), SearchText::normalized(original));
                              EXPECT_NE(s.text(1).value_or(QString()), original);
                          });
        EXPECT_GE(chunks, 3);
        indexer.finish();
    }
}

// A plain text longer than the chunk limit is read on in steps to the limit,
// and its last step says that only the first chunks were read.
TEST(DocReading, ATextCutAtTheChunkLimitSaysSoAfterItsLastStep) {
    LongText text(60000);  // about 270 chunks
    auto store = std::make_shared<IndexStore>(text.indexFolder.path(), IndexStore::mainFile);
    IndexOptions options;
    options.maxChunks = 100;
    Indexer indexer(store, options, [] { return std::make_unique<TextEmbedder>(); });
    indexer.pause = 0;
    indexer.sync({text.folder.path() + QStringLiteral("/files")});
    indexer.run(std::nullopt, std::nullopt, {}, {});
    ASSERT_EQ(store->unfinished().size(), 1u);
    const auto counts = indexer.finishLongFiles({}, {});
    EXPECT_EQ(counts.at(QStringLiteral("done")), 1);
    std::pair<QString, QString> stateAndDetail;
    store->db().query(QStringLiteral("SELECT state, coalesce(detail, '') FROM files"), {},
                      [&](Statement& s) { stateAndDetail = {*s.text(0), *s.text(1)}; });
    EXPECT_EQ(stateAndDetail, (std::pair<QString, QString>{"done", "the first 100 chunks"}));
    EXPECT_EQ(storedChunks(*store).second.size(), 100u);
    indexer.finish();
}

// Random bytes under a text name are left out as binary, not read into
// chunks of garbage with vectors.
TEST(DocReading, BinaryBytesUnderATextNameAreSkipped) {
    TempFolder folder, indexFolder;
    QByteArray noise(200000, '\0');
    quint32 state = 99;
    for (char& byte : noise) byte = char((state = state * 1664525u + 1013904223u) >> 24);
    folder.write(QStringLiteral("files/random.txt"), noise);
    auto store = std::make_shared<IndexStore>(indexFolder.path(), IndexStore::mainFile);
    Indexer indexer(store, IndexOptions(), [] { return std::make_unique<TextEmbedder>(); });
    indexer.pause = 0;
    indexer.sync({folder.path() + QStringLiteral("/files")});
    indexer.run(std::nullopt, std::nullopt, {}, {});
    std::pair<QString, QString> stateAndDetail;
    store->db().query(QStringLiteral("SELECT state, coalesce(detail, '') FROM files"), {},
                      [&](Statement& s) { stateAndDetail = {*s.text(0), *s.text(1)}; });
    EXPECT_EQ(stateAndDetail, (std::pair<QString, QString>{"skipped", "not text"}));
    EXPECT_TRUE(storedChunks(*store).second.empty());
    indexer.finish();
}
