/*
 * Checks how measured seconds and units per kind of work become cost estimates, and how those
 * measurements live on disk. Tallies gathered by add feed pace and costs, while a stored speed
 * feeds expected separately. The later tests follow the same values through merge, load and the
 * JSON form, including malformed text and several threads merging into one folder. Expected
 * numbers are written out from the default costs, so changing a default or a limit means changing
 * them here too.
 */
#include "indexing/MeasuredCosts.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace {

// Walks the same field table as the code under test, so a cost listed there is compared without
// editing this helper, and a failure names the kind.
void expectCosts(const Costs& got, const Costs& want) {
    for (const auto& [name, field] : MeasuredCosts::fields()) EXPECT_NEAR(got.*field, want.*field, 1e-12) << name.toStdString();
}

// Starts from the default costs, so a factor of 0.25 turns the image cost of 0.12 into 0.03.
Costs scaled(double factor) {
    Costs costs;
    for (const auto& [name, field] : MeasuredCosts::fields()) costs.*field *= factor;
    return costs;
}

// A file that cannot be opened reads as empty, which then makes the JSON parse throw and the test
// fail.
QByteArray read(const QString& path) {
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

TEST(MeasuredCosts, NothingMeasuredGivesTheDefaults) {
    TempFolder folder;
    const MeasuredCosts none = MeasuredCosts::load(folder.path());
    EXPECT_EQ(none, MeasuredCosts());
    EXPECT_EQ(none.costs(), Costs());
    EXPECT_FALSE(none.pace());
}

TEST(MeasuredCosts, AKindCountsOnceMeasuredEnough) {
    MeasuredCosts value;
    // Nineteen units fall one short of enough, so image is still estimated as its default times
    // the pace from pdfPage, 0.12 * 0.5 = 0.06. The unit added further down brings it to twenty,
    // and its own 0.24 takes over.
    value.add("image", 19, 19 * 0.24);  // twice the default, not enough yet
    value.add("pdfPage", 30, 30 * 0.045);  // half the default, enough
    const double pace = 0.5;  // only pdfPage qualifies
    ASSERT_TRUE(value.pace());
    EXPECT_NEAR(*value.pace(), pace, 1e-12);
    EXPECT_NEAR(value.costs().image, 0.12 * pace, 1e-12);
    EXPECT_NEAR(value.costs().pdfPage, 0.045, 1e-12);
    value.add("image", 1, 0.24);
    EXPECT_NEAR(value.costs().image, 0.24, 1e-12);
    // The pace is the seconds-weighted geometric mean of the ratios.
    const double w1 = 20 * 0.24, w2 = 30 * 0.045;
    // The weights are 4.8 s at twice the default and 1.35 s at half of it, so the pace comes to
    // about 1.48, nearer the kind that took more time.
    EXPECT_NEAR(*value.pace(), std::exp((w1 * std::log(2.0) + w2 * std::log(0.5)) / (w1 + w2)), 1e-12);
}

// A tally holds seconds, then units. The halving looks at the units stored before the new ones are
// added: 250 is over 200, giving 100 / 2 + 1 = 51 and 250 / 2 + 2 = 127, while exactly 200 is kept
// whole and grows to 202.
TEST(MeasuredCosts, OldMeasurementsLoseHalfTheirWeightPastTenTimesEnough) {
    MeasuredCosts value;
    value.tallies["image"] = {100, 250};
    value.add("image", 2, 1);
    EXPECT_EQ(value.tallies["image"], (MeasuredCosts::Tally{51, 127}));
    value.tallies["image"] = {100, 200};
    value.add("image", 2, 1);
    EXPECT_EQ(value.tallies["image"], (MeasuredCosts::Tally{101, 202}));
    value.tallies["custom"] = {10, 201};  // no threshold: 200
    value.add("custom", 1, 1);
    EXPECT_EQ(value.tallies["custom"], (MeasuredCosts::Tally{6, 101.5}));
    // Zero units or negative seconds leave the tally untouched.
    value.add("image", 0, 1);
    value.add("image", 1, -1);
    EXPECT_EQ(value.tallies["image"], (MeasuredCosts::Tally{101, 202}));
}

TEST(MeasuredCosts, SpeedScalesTheExpectedCosts) {
    MeasuredCosts value;
    value.speed = MeasuredCosts::Speed{0.1, 20};
    Costs want = scaled(0.25);
    want.screenshot = 0.32 * 10;
    expectCosts(value.expected(), want);

    // Factors per kind replace the general ones: pdfPage becomes 0.09 * 3, and kinds without an
    // entry stay at their defaults.
    value.speed->kinds = std::map<QString, double>{{"pdfPage", 3}};
    want = Costs();
    want.pdfPage = 0.27;
    expectCosts(value.expected(), want);
    // Factors are held between 0.1 and 500, and NaN ends at the lower limit instead of spreading
    // into the costs.
    value.speed->kinds = std::map<QString, double>{{"pdfPage", 1000}, {"image", 0}, {"docChunk", NAN}};
    want = Costs();
    want.pdfPage = 0.09 * 500;
    want.image = 0.12 * 0.1;
    want.docChunk = 0.045 * 0.1;
    expectCosts(value.expected(), want);

    value.speed = MeasuredCosts::Speed::compared({0.046, 0.43});
    expectCosts(value.expected(), Costs());
}

// The limits of 0.02 and 50 apply only where the pace stands in for a kind not measured enough.
// The pace itself and the measured kind's own cost keep the full ratio.
TEST(MeasuredCosts, ThePaceFactorIsLimited) {
    for (const auto& [ratio, factor] : std::vector<std::pair<double, double>>{{100, 50}, {0.001, 0.02}}) {
        MeasuredCosts value;
        value.add("image", 20, 20 * 0.12 * ratio);
        EXPECT_NEAR(*value.pace(), ratio, 1e-9);
        EXPECT_NEAR(value.costs().pdfPage, 0.09 * factor, 1e-12);
        EXPECT_NEAR(value.costs().image, 0.12 * ratio, 1e-12);
    }
}

TEST(MeasuredCosts, MergesIntoTheFileAndKeepsTheSpeed) {
    TempFolder folder;
    const QString costs = folder.file("nested/costs");
    MeasuredCosts::setSpeed(MeasuredCosts::Speed{2, 3}, costs, false);
    MeasuredCosts run;
    run.add("image", 4, 2);
    MeasuredCosts::merge(run, costs);
    MeasuredCosts::merge(run, costs);
    const MeasuredCosts stored = MeasuredCosts::load(costs);
    EXPECT_EQ(stored.tallies.at("image"), (MeasuredCosts::Tally{4, 8}));
    ASSERT_TRUE(stored.speed);
    EXPECT_EQ(stored.speed->embedding, 2);

    const QByteArray text = read(MeasuredCosts::file(costs));
    const auto json = nlohmann::json::parse(text.toStdString());
    EXPECT_EQ(json["speed"].size(), 2u);  // absent members are left out, never null
    EXPECT_TRUE(text.contains("\n  \"speed\""));  // pretty-printed, sorted keys
    EXPECT_LT(text.indexOf("\"speed\""), text.indexOf("\"tallies\""));

    // A run with nothing measured still rewrites the stored content.
    QFile::remove(MeasuredCosts::file(costs));
    stored.save(costs);
    MeasuredCosts::merge(MeasuredCosts(), costs);
    EXPECT_EQ(MeasuredCosts::load(costs), stored);

    // Passing true empties the tallies along with setting the speed; the false used above leaves
    // them out of it.
    MeasuredCosts::setSpeed(MeasuredCosts::Speed{1, 1}, costs, true);
    EXPECT_EQ(nlohmann::json::parse(read(MeasuredCosts::file(costs)).toStdString())["tallies"], nlohmann::json::object());
}

TEST(MeasuredCosts, AFileThatDoesNotDecodeWholeCountsAsNone) {
    // Tallies must be present, and a speed needs both embedding and ocr. Optional members may be
    // missing but not null or of the wrong type, and unknown keys are ignored.
    const std::vector<std::pair<const char*, bool>> cases{
        {R"({"tallies": {}})", true},
        {R"({"tallies": {"image": {"seconds": 1, "units": 2}}, "extra": 1})", true},
        {R"({"tallies": {}, "speed": {"embedding": 1, "ocr": 2, "kinds": {"image": 2}, "device": "x", "checks": 3, "doubtful": false}})", true},
        {"not json", false},
        {R"([])", false},
        {R"({"speed": {"embedding": 1, "ocr": 1}})", false},
        {R"({"tallies": {"image": {"seconds": 1}}})", false},
        {R"({"tallies": {"image": {"seconds": "1", "units": 2}}})", false},
        {R"({"tallies": {}, "speed": {"embedding": 1}})", false},
        {R"({"tallies": {}, "speed": {"embedding": 1, "ocr": 1, "checks": 1.5}})", false},
        {R"({"tallies": {}, "speed": {"embedding": 1, "ocr": 1, "device": null}})", false},
    };
    for (const auto& [text, decodes] : cases) {
        const auto value = MeasuredCosts::decoded(text);
        EXPECT_EQ(value.has_value(), decodes) << text;
        if (value) {
            EXPECT_EQ(MeasuredCosts::decoded(value->encoded()), value) << text;
        }
    }
    TempFolder folder;
    folder.write("costs.json", "{broken");
    EXPECT_EQ(MeasuredCosts::load(folder.path()), MeasuredCosts());
}

// Each merge has to read, add and write back as one step; two threads starting from the same
// stored tally would otherwise drop one's unit and end below 4 * 10 = 40.
TEST(MeasuredCosts, ConcurrentMergesLoseNothing) {
    TempFolder folder;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10; ++i) {
                MeasuredCosts run;
                run.add("codeStretch", 1, 1);
                MeasuredCosts::merge(run, folder.path());
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(MeasuredCosts::load(folder.path()).tallies.at("codeStretch").units, 40);
}
