#include "search/MeaningGate.h"
#include "worker/BuiltinWorkerBackend.h"
#include "worker/TextModelFiles.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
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

namespace {

struct VerbRun {
    int status = -1;
    QByteArray out, err;
};

VerbRun furrow(const QStringList& arguments)
{
    QProcess process;
    process.start(furrowPath(), arguments);
    VerbRun run;
    if (!process.waitForFinished(300'000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

const QString describedSet = QStringLiteral(TALLOWMERE_TEST_DATA "/search/data/described-documents.json");

} // namespace

// The calibration verb reports both sides of a gate: what it keeps out
// (unrelated pairs) and what it lets in (descriptions reaching the documents
// they describe), at the gate and at the least cosine of a weaker match.
TEST(MeaningGate, TheCalibrationVerbMeasuresDescriptionsAsWellAsUnrelatedPairs)
{
    TempFolder home;
    QFile set(describedSet);
    ASSERT_TRUE(set.open(QIODevice::ReadOnly));
    const QJsonObject described = QJsonDocument::fromJson(set.readAll()).object();
    for (const auto& value : described["documents"].toArray())
        home.write("documents/" + value.toObject()["name"].toString(), value.toObject()["text"].toString().toUtf8());
    const VerbRun indexing = furrow({"index", home.file("documents"), "--index", home.file("index")});
    ASSERT_EQ(indexing.status, 0) << indexing.err.toStdString();

    const VerbRun run = furrow({"meaning-gate", "--index", home.file("index"), "--described", describedSet, "--json"});
    if (run.status != 0 && run.err.contains("no vectors"))
        GTEST_SKIP() << run.err.toStdString();
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    const QJsonObject side = report["described"].toObject();
    EXPECT_EQ(side["queries"].toInt(), 90);
    EXPECT_EQ(side["withoutVectors"].toInt(), 0);
    EXPECT_TRUE(report["suggestedWeakerMatchCosine"].isDouble());
    EXPECT_EQ(side["z"]["description"]["count"].toInt(), 30);
    const QJsonArray table = side["bothSides"].toArray();
    ASSERT_GE(table.size(), 5);
    // Words find their documents far more often than descriptions do; every
    // column falls as the least cosine rises.
    for (qsizetype k = 1; k < table.size(); ++k) {
        const QJsonObject before = table[k - 1].toObject(), row = table[k].toObject();
        EXPECT_LE(row["unrelatedQueriesThrough"].toDouble(), before["unrelatedQueriesThrough"].toDouble());
        for (const char* kind : {"words", "misspelling", "description"})
            EXPECT_LE(row["recall"][kind].toDouble(), before["recall"][kind].toDouble()) << kind;
    }
    if (!report["currentWeakerMatchCosine"].isNull()) {
        const double atGate = side["recallAtGate"]["description"].toDouble();
        const double atWeaker = side["recallAtWeakerMatch"]["description"].toDouble();
        EXPECT_GT(atWeaker, atGate);
        EXPECT_GE(side["recallAtGate"]["words"].toDouble(), 0.9);
    }

    // An index without the set's documents cannot measure that side.
    TempFolder other;
    other.write("documents/unrelated.txt", "a note about something else entirely");
    ASSERT_EQ(furrow({"index", other.file("documents"), "--index", other.file("index")}).status, 0);
    const VerbRun missing = furrow({"meaning-gate", "--index", other.file("index"), "--described", describedSet});
    if (missing.err.contains("no vectors"))
        return;
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("holds no file named apple-crumble.txt")) << missing.err.toStdString();
}
