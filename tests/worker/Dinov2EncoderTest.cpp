// The DINOv2 encoder against the reference library's prints of the same
// pixels (tests/worker/data/dinov2-small-golden.json, tools/golden), its
// resampled position embeddings against the reference's, its bits across
// threads, batches and its packed file, and its refusal of damaged files.
#include "Platform/Error.h"
#include "index/ScanPool.h"
#include "worker/Dinov2Encoder.h"
#include "worker/ModelFolders.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <cmath>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

QString dinoFolder() { return ModelFolders::buildTreeFolder(QStringLiteral("dinov2-small")); }

// The encoder of the build tree, loaded once for the whole program (its
// packed file in a folder of its own); null when the build has no model.
const Dinov2Encoder* dinoEncoder() {
    // Declared before the encoder, so it is destroyed after it: the folder with the packed file
    // outlasts the encoder that was given it.
    static const TempFolder packs;
    static const std::unique_ptr<Dinov2Encoder> instance = []() -> std::unique_ptr<Dinov2Encoder> {
        // Only a missing weights file gives null. If the constructor throws, the static stays
        // unset and the next call tries again.
        if (!QFile::exists(dinoFolder() + QStringLiteral("/model.safetensors"))) return nullptr;
        return std::make_unique<Dinov2Encoder>(dinoFolder(), packs.file(QStringLiteral("dinov2.bin")));
    }();
    return instance.get();
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; in a
// helper it would leave only the helper. It has to come before any use of dinoEncoder(), which may
// be null.
#define REQUIRE_DINO_MODEL()                                                                                  \
    if (!dinoEncoder()) GTEST_SKIP() << "no DINOv2 model in the build tree: run scripts/fetch-models.sh"

// Parsed at the first call and kept until the program ends, so references into it stay valid. A
// missing file throws, which fails the calling test.
const nlohmann::json& dinoGolden() {
    static const nlohmann::json json = [] {
        QFile file(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/dinov2-small-golden.json"));
        if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error("golden file missing");
        const QByteArray bytes = file.readAll();
        return nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size());
    }();
    return json;
}

// Reads a picture into tightly packed RGB bytes. The copy goes row by row because QImage may pad
// its rows to a multiple of four bytes. A picture that can't be read has width 0 and is reported
// by the width check.
std::vector<std::uint8_t> dinoPixelsOf(const QString& png) {
    const QImage image = QImage(QStringLiteral(TALLOWMERE_TEST_DATA "/worker/data/") + png).convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(image.width(), Dinov2Encoder::inputSide) << png.toStdString();
    std::vector<std::uint8_t> rgb(Dinov2Encoder::inputBytes);
    for (int y = 0; y < image.height() && y < Dinov2Encoder::inputSide; ++y)
        std::memcpy(rgb.data() + size_t(y) * Dinov2Encoder::inputSide * 3, image.constScanLine(y), size_t(Dinov2Encoder::inputSide) * 3);
    return rgb;
}

// Keeps the order of the golden file's rows, so picture i belongs to row i there.
std::vector<std::vector<std::uint8_t>> dinoPictures() {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const auto& row : dinoGolden()["pictures"]) pictures.push_back(dinoPixelsOf(QString::fromStdString(row["picture"].get<std::string>())));
    return pictures;
}

// Gives a test its own copy to damage, leaving the build tree's model as it is. QFile::copy does
// not overwrite, so the target folder must not hold these files yet.
void copyDinoModel(const QString& into) {
    for (const char* name : {"config.json", "model.safetensors"})
        ASSERT_TRUE(QFile::copy(dinoFolder() + u'/' + QLatin1String(name), into + u'/' + QLatin1String(name))) << name;
}

} // namespace

TEST(Dinov2Encoder, PrintsAgreeWithTheReference) {
    REQUIRE_DINO_MODEL();
    const auto pictures = dinoPictures();
    // Without the count, a golden file with no pictures would pass with nothing compared.
    ASSERT_EQ(pictures.size(), 4u);
    double worstCosine = 1.0, largestDifference = 0.0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& row = dinoGolden()["pictures"][i];
        const auto expected = row["print"].get<std::vector<float>>();
        const std::vector<float> actual = dinoEncoder()->encode(pictures[i]);
        ASSERT_EQ(actual.size(), expected.size());
        // Summed in double, so that the check's own rounding stays far below the tolerance.
        double dot = 0, a = 0, b = 0, difference = 0;
        for (size_t c = 0; c < actual.size(); ++c) {
            dot += double(actual[c]) * expected[c];
            a += double(actual[c]) * actual[c];
            b += double(expected[c]) * expected[c];
            difference = std::max(difference, double(std::abs(actual[c] - expected[c])));
        }
        // Dividing by both lengths leaves only the direction to compare. A print of all zeros
        // gives 0 / 0, a NaN, which fails the comparison below as well. The largest difference is
        // only printed, not tested.
        const double cosine = dot / std::sqrt(a * b);
        EXPECT_GE(cosine, 0.9999) << row["name"].get<std::string>();
        worstCosine = std::min(worstCosine, cosine);
        largestDifference = std::max(largestDifference, difference);
    }
    std::cout << "DINOv2 prints against the reference: least cosine " << worstCosine << ", largest difference of a value "
              << largestDifference << '\n';
}

TEST(Dinov2Encoder, ResamplesPositionsAsTheReferenceDoes) {
    REQUIRE_DINO_MODEL();
    const std::span<const float> positions = dinoEncoder()->positions();
    // The print is twice as long as a token's vector, hence the half: a hidden size of 384 goes
    // with a print of 768 values.
    const size_t hidden = size_t(dinoEncoder()->outputSize() / 2);
    ASSERT_EQ(positions.size(), size_t(dinoEncoder()->tokens()) * hidden);
    // The keys are row numbers written as text, and only the rows listed are compared. With a
    // hidden size of 384, row "2" starts at value 768. Agreement within 1e-5 is enough here, not
    // equal bits.
    for (const auto& [row, values] : dinoGolden()["positionRows"].items()) {
        const auto expected = values.get<std::vector<float>>();
        const size_t at = size_t(std::stoi(row)) * hidden;
        for (size_t c = 0; c < hidden; ++c) ASSERT_NEAR(positions[at + c], expected[c], 1e-5) << "row " << row << ", value " << c;
    }
}

// Pictures in one pass or several, their products split over the pool or
// over two threads of their own, last part first: every print the same bits
// as the picture encoded alone on one thread.
TEST(Dinov2Encoder, SameBitsOnEveryThreadCountAndBatch) {
    REQUIRE_DINO_MODEL();
    auto pictures = dinoPictures();
    pictures.push_back(pictures[1]);
    // A fifth picture made from the second: reversing the bytes turns it by 180 degrees and swaps
    // red with blue, so its print can't be mistaken for a neighbour's in the batch.
    std::reverse(pictures[4].begin(), pictures[4].end());
    // These only view the pictures' bytes, so the pictures must stay unchanged until both batches
    // are done.
    const std::vector<std::span<const std::uint8_t>> spans(pictures.begin(), pictures.end());
    const ParallelRun pool(ScanPool::shared().size(), [](unsigned parts, const ParallelRun::Job& job) { ScanPool::shared().run(parts, job); });
    const ParallelRun two(2, [](unsigned parts, const ParallelRun::Job& job) {
        std::vector<std::thread> running;
        // The test comes before the decrement takes effect in the body, so the parts run from
        // parts - 1 down to 0 without the unsigned counter wrapping inside the loop. The job is
        // captured by reference, which holds because the threads are joined before the lambda
        // returns.
        for (unsigned part = parts; part-- > 0;) running.emplace_back([&job, part] { job(part); });
        for (std::thread& thread : running) thread.join();
    });
    const auto together = dinoEncoder()->encodeMany(spans, pool);
    const auto apart = dinoEncoder()->encodeMany(spans, two);
    ASSERT_EQ(together.size(), pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto alone = dinoEncoder()->encode(pictures[i]);
        EXPECT_EQ(together[i], alone) << "picture " << i;
        EXPECT_EQ(apart[i], alone) << "picture " << i;
    }
    // Input of the wrong length is refused with an exception.
    EXPECT_THROW(dinoEncoder()->encode(std::vector<std::uint8_t>(10)), TallowmereError);
}

// The packed file: made by the first encoder, read by the next with the
// same bits; one cut short is not used but made again.
TEST(Dinov2Encoder, PackedFileGivesTheSameBitsAndIsMadeAgainWhenDamaged) {
    REQUIRE_DINO_MODEL();
    const TempFolder scratch;
    const QString pack = scratch.file(QStringLiteral("pack.bin"));
    const auto pictures = dinoPictures();
    // Comes from the shared encoder, which has a packed file elsewhere, so it doesn't depend on
    // the file under test.
    const auto expected = dinoEncoder()->encode(pictures[2]);
    {
        // The block ends this encoder's life before the next one opens the same file.
        const Dinov2Encoder first(dinoFolder(), pack);
        EXPECT_EQ(first.encode(pictures[2]), expected);
    }
    ASSERT_TRUE(QFile::exists(pack));
    {
        const Dinov2Encoder second(dinoFolder(), pack);
        // Equal prints alone would not show that the file was used, since an encoder built from
        // the weights gives them too.
        EXPECT_TRUE(second.fromPack());
        EXPECT_EQ(second.encode(pictures[2]), expected);
    }
    QFile cut(pack);
    // Half the file keeps its beginning intact, so the damage lies in the missing rest.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    const Dinov2Encoder again(dinoFolder(), pack);
    EXPECT_FALSE(again.fromPack());
    EXPECT_EQ(again.encode(pictures[2]), expected);
}

TEST(Dinov2Encoder, RefusesDamagedModelFiles) {
    REQUIRE_DINO_MODEL();
    struct Case {
        const char* what;
        const char* file;
        // An ASSERT inside one of these leaves only the lambda; the case then goes on with the
        // file as it is.
        std::function<void(QFile&)> damage;
    };
    const Case cases[] = {
        {"weights cut short", "model.safetensors", [](QFile& f) { ASSERT_TRUE(f.resize(f.size() / 3)); }},
        {"weights' header damaged", "model.safetensors", [](QFile& f) { f.seek(20); f.write("\x01\x02{{"); }},
        {"another architecture", "config.json", [](QFile& f) { f.resize(0); f.write(R"({"model_type": "vit"})"); }},
        {"a shape the weights don't have", "config.json", [](QFile& f) {
             // Reading leaves the position at the end, so the file is emptied and the position set
             // back to 0 before the new text is written. Were the searched text not found, the
             // config would stay valid and the case would fail as accepted.
             QByteArray text = f.readAll().replace("\"hidden_size\": 384", "\"hidden_size\": 256");
             f.resize(0);
             f.seek(0);
             f.write(text);
         }},
        {"config that is no JSON", "config.json", [](QFile& f) { f.resize(0); f.write("{\"model_type\": "); }},
    };
    const TempFolder scratch;
    for (const Case& c : cases) {
        // A new copy for each case, so that one case's damage can't cause the next one's refusal.
        const TempFolder folder;
        copyDinoModel(folder.path());
        QFile file(folder.file(QLatin1String(c.file)));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << c.what;
        c.damage(file);
        // Closing flushes the buffered writes, so the encoder reads the damaged bytes.
        file.close();
        try {
            Dinov2Encoder(folder.path(), scratch.file(QStringLiteral("pack.bin")));
            // Reached only when the constructor returns. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const TallowmereError& error) {
            // The message names what is wrong, for the log.
            EXPECT_FALSE(error.message().isEmpty()) << c.what;
        }
    }
    // A model folder that doesn't exist is refused with the same exception type as a damaged one.
    EXPECT_THROW(Dinov2Encoder(scratch.file(QStringLiteral("nothing")), scratch.file(QStringLiteral("pack.bin"))), TallowmereError);
}
