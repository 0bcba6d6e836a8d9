#include "search/MeaningGate.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/TextModelFiles.h"

#include <gtest/gtest.h>

TEST(MeaningGate, TheBuiltInEmbeddersOfThisBuildAreCalibrated)
{
    // A change to a built-in embedder changes its revision: measure it again
    // with `furrow meaning-gate --index DIR` and add its row to the table.
    std::vector<std::unique_ptr<BuiltinWorkerBackend>> backends;
    backends.push_back(std::make_unique<BuiltinWorkerBackend>(true, std::nullopt));
    if (const auto model = TextModelFiles::locate())
        backends.push_back(std::make_unique<BuiltinWorkerBackend>(true, model));
    for (const auto& backend : backends) {
        const auto gate = MeaningGate::forModel(backend->modelName(), backend->revision());
        ASSERT_TRUE(gate.has_value()) << backend->modelName().toStdString() << '@' << backend->revision().toStdString();
        EXPECT_GT(gate->z, 2.0);
        // The sentence encoder's text rows are gated by its own least cosine,
        // the same at every index size.
        if (backend->modelName() != BuiltinWorkerBackend::hashModelName()) {
            EXPECT_TRUE(gate->cosineFor(Modality::text)) << backend->revision().toStdString();
        }
        const QString source = backend->modelName() + '@' + backend->revision().left(7) + " builtin f32";
        EXPECT_EQ(MeaningGate::forVectorSource(source), gate);
    }
}

TEST(MeaningGate, UnknownEmbeddersAndMalformedSourcesHaveNoGate)
{
    EXPECT_FALSE(MeaningGate::forModel("some-neural-encoder", "0123456789"));
    EXPECT_FALSE(MeaningGate::forVectorSource(std::nullopt));
    for (const QString& source : {QString(), QString("no-at-sign"), QString("@abcdef0 builtin f32"),
                                  BuiltinWorkerBackend::hashModelName() + "@zzzzzzz builtin f32"})
        EXPECT_FALSE(MeaningGate::forVectorSource(source)) << source.toStdString();
}
