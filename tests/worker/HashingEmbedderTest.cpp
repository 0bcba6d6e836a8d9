// Texts hashed in this process give what `furrow worker` gives when it hashes
// them: the same vector source and the same vectors bit for bit, whatever the
// text holds; pictures and sound go to a worker started for the first of
// them, and one that describes another model embeds nothing.
#include "index/Model.h"
#include "index/Worker.h"
#include "worker/HashingEmbedder.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The worker started by the test hashes its texts too, encoder or not.
struct HashingOnly {
    const QByteArray before = qgetenv("FURROW_TEXT_MODEL");
    const bool had = qEnvironmentVariableIsSet("FURROW_TEXT_MODEL");
    HashingOnly() { qputenv("FURROW_TEXT_MODEL", "none"); }
    ~HashingOnly() {
        if (had) qputenv("FURROW_TEXT_MODEL", before);
        else qunsetenv("FURROW_TEXT_MODEL");
    }
};

// Stands in for the worker: counts what it is asked for.
class CountingWorker final : public Embedder {
public:
    CountingWorker(WorkerInfo info, int& images) : m_info(std::move(info)), m_images(images) {}
    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        return std::vector<std::vector<float>>(size_t(texts.size()));
    }
    std::vector<Embedding> embedImages(const QStringList& paths, int) override {
        m_images += int(paths.size());
        return std::vector<Embedding>(size_t(paths.size()), Embedding{std::vector<float>(768, 0.5f), std::nullopt});
    }
    std::vector<Embedding> embedAudio(const QStringList& paths) override { return std::vector<Embedding>(size_t(paths.size())); }
    void close() override {}

private:
    WorkerInfo m_info;
    int& m_images;
};

} // namespace

TEST(HashingEmbedder, GivesTheHashingWorkersInfoAndVectors) {
    const HashingOnly hashing;
    int starts = 0;
    HashingEmbedder here([&]() -> std::unique_ptr<Embedder> {
        ++starts;
        return nullptr;
    });
    EmbeddingWorker worker(WorkerConfig::helper(furrowPath()), false);
    EXPECT_EQ(here.info().vectorSource(), worker.info().vectorSource());
    EXPECT_EQ(here.info().dim, worker.info().dim);
    EXPECT_FALSE(here.info().textOnly);

    QStringList texts{Prompts::query(QStringLiteral("winter boots")),
                      QString(),
                      QStringLiteral(" ,.; "),
                      QStringLiteral("déjà vu, naïve café, Straße, 東京タワー, хлеб"),
                      // A lone surrogate, which reaches the worker changed by UTF-8.
                      QStringLiteral("broken ") + QChar(0xD83D) + QStringLiteral(" pair and ") + QChar(0xDE42) + QStringLiteral(" end"),
                      QStringLiteral("whole pair \U0001F642 smile")};
    // More texts than threads, of uneven lengths, so every part of the pool takes some.
    for (int i = 0; i < 70; ++i)
        texts << Prompts::document(QStringLiteral("note %1").arg(i), QStringLiteral("harbour"),
                                   QStringLiteral("lanterns and ledgers, part %1 of the harbour's log ").arg(i).repeated(1 + i % 7));
    const auto local = here.embedTexts(texts);
    const auto remote = worker.embedTexts(texts);
    ASSERT_EQ(local.size(), size_t(texts.size()));
    ASSERT_EQ(remote.size(), size_t(texts.size()));
    for (size_t i = 0; i < local.size(); ++i) EXPECT_EQ(local[i], remote[i]) << "text " << i;
    // A few texts are embedded on the calling thread alone: the same vectors.
    const auto few = here.embedTexts(texts.mid(3, 3));
    ASSERT_EQ(few.size(), 3u);
    for (size_t i = 0; i < few.size(); ++i) EXPECT_EQ(few[i], remote[i + 3]) << "text " << i + 3;
    EXPECT_NE(local[8], local[9]);
    // Texts alone, and empty lists of pictures and sound, start no worker.
    EXPECT_TRUE(here.embedImages({}, 140).empty());
    EXPECT_TRUE(here.embedAudio({}).empty());
    EXPECT_EQ(starts, 0);
    worker.close();
}

TEST(HashingEmbedder, PicturesGoToOneWorkerOfTheSameModel) {
    const HashingOnly hashing;
    struct Case {
        const char* name;
        bool sameModel;
        int starts;
        int images;
    };
    const Case cases[] = {
        {"the same model", true, 1, 3},
        {"another model", false, 2, 0},
    };
    for (const Case& c : cases) {
        int starts = 0, images = 0;
        HashingEmbedder* self = nullptr;
        HashingEmbedder here([&]() -> std::unique_ptr<Embedder> {
            ++starts;
            WorkerInfo described = self->info();
            if (!c.sameModel) described.revision = QStringLiteral("0000000other");
            return std::make_unique<CountingWorker>(described, images);
        });
        self = &here;
        const QStringList two{QStringLiteral("/tmp/a.png"), QStringLiteral("/tmp/b.png")};
        if (c.sameModel) {
            EXPECT_EQ(here.embedImages(two, 140).size(), 2u) << c.name;
            EXPECT_EQ(here.embedImages({QStringLiteral("/tmp/c.png")}, 140).size(), 1u) << c.name;
            EXPECT_TRUE(here.workerStarted()) << c.name;
        } else {
            for (int attempt = 0; attempt < 2; ++attempt) {
                try {
                    here.embedImages(two, 140);
                    ADD_FAILURE() << c.name << ": a worker of another model embedded pictures";
                } catch (const WorkerError& error) {
                    EXPECT_TRUE(error.blamesNoInput()) << c.name;
                    EXPECT_TRUE(error.detail().contains(QStringLiteral("0000000"))) << error.detail().toStdString();
                }
            }
            EXPECT_FALSE(here.workerStarted()) << c.name;
        }
        EXPECT_EQ(starts, c.starts) << c.name;
        EXPECT_EQ(images, c.images) << c.name;
    }
}
