// A stand-in for the embedding worker in indexing tests: every text and picture
// gets a unit vector chosen by a hash of its text or path, so equal inputs get
// equal vectors; audio gets the per-input error "no audio".
#pragma once

#include "index/Worker.h"

#include <QHash>

class UnitVectorEmbedder : public Embedder {
public:
    UnitVectorEmbedder() {
        m_info.model = QStringLiteral("fake");
        m_info.revision = QStringLiteral("abcdef0123");
        m_info.runtime = QStringLiteral("builtin");
        m_info.dtype = QStringLiteral("f32");
    }
    const WorkerInfo& info() const override { return m_info; }
    std::vector<std::vector<float>> embedTexts(const QStringList& texts) override {
        std::vector<std::vector<float>> out;
        for (const QString& text : texts) out.push_back(vector(qHash(text)));
        return out;
    }
    std::vector<Embedding> embedImages(const QStringList& paths, int) override {
        std::vector<Embedding> out;
        for (const QString& path : paths) out.push_back(Embedding{vector(qHash(path)), std::nullopt});
        return out;
    }
    std::vector<Embedding> embedAudio(const QStringList& paths) override {
        return std::vector<Embedding>(size_t(paths.size()), Embedding{std::nullopt, QStringLiteral("no audio")});
    }
    void close() override {}

private:
    static std::vector<float> vector(size_t seed) {
        std::vector<float> v(768, 0.0f);
        v[seed % 768] = 1.0f;
        return v;
    }
    WorkerInfo m_info;
};

// An indexer of `store` with the default options, embedding with unit
// vectors, with no pause between files.
inline std::unique_ptr<Indexer> unitVectorIndexer(const std::shared_ptr<IndexStore>& store) {
    auto indexer = std::make_unique<Indexer>(store, IndexOptions(), [] { return std::make_unique<UnitVectorEmbedder>(); });
    indexer->pause = 0;
    return indexer;
}
