#include "search/MeaningGate.h"
#include "worker/BuiltinWorkerBackend.h"

#include <gtest/gtest.h>

TEST(MeaningGate, TheBuiltInEmbedderOfThisBuildIsCalibrated)
{
    // A change to the built-in embedder changes its revision: measure it again
    // with `furrow meaning-gate --index DIR` and add its row to the table.
    const auto gate = MeaningGate::forModel(BuiltinWorkerBackend::modelName(), BuiltinWorkerBackend::revision());
    ASSERT_TRUE(gate.has_value()) << BuiltinWorkerBackend::revision().toStdString();
    EXPECT_GT(gate->z, 2.0);
    const QString source = BuiltinWorkerBackend::modelName() + '@' + BuiltinWorkerBackend::revision().left(7)
                           + " builtin f32";
    EXPECT_EQ(MeaningGate::forVectorSource(source), gate);
}

TEST(MeaningGate, UnknownEmbeddersAndMalformedSourcesHaveNoGate)
{
    EXPECT_FALSE(MeaningGate::forModel("some-neural-encoder", "0123456789"));
    EXPECT_FALSE(MeaningGate::forVectorSource(std::nullopt));
    for (const QString& source : {QString(), QString("no-at-sign"), QString("@abcdef0 builtin f32"),
                                  BuiltinWorkerBackend::modelName() + "@zzzzzzz builtin f32"})
        EXPECT_FALSE(MeaningGate::forVectorSource(source)) << source.toStdString();
}
