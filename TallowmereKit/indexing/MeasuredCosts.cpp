// Measured costs: tallies per kind of work, the stored speed, and the costs
// derived from them, kept in "costs.json".
#include "indexing/MeasuredCosts.h"
#include "Platform/StoreFile.h"

#include "Platform/FileSystem.h"
#include "Platform/WriteReplacing.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <mutex>
#include <nlohmann/json.hpp>

namespace {

// Guards every read-modify-write of a costs file in this process.
std::mutex& fileLock() {
    // Merge and setSpeed hold this lock across both load and save, and std::mutex is not
    // recursive, so neither of those two may take it itself.
    static std::mutex lock;
    return lock;
}

// NaN limits to the lower bound.
double limited(double value, double lower, double upper) {
    // NaN compares false with everything, so without the explicit test it would pass both
    // comparisons and be returned unchanged.
    if (std::isnan(value) || value < lower) return lower;
    return value > upper ? upper : value;
}

// Both a single measurement (add) and the tallies of a whole run (merge) come through here. The
// halving is decided on what was stored before the new units, so a tally can stand above the cap
// until the next call for its kind.
void addTo(std::map<QString, MeasuredCosts::Tally>& tallies, const QString& kind, double units, double seconds) {
    // Written as negated comparisons so that NaN is dropped along with zero and negative values.
    if (!(units > 0) || !(seconds > 0)) return;
    MeasuredCosts::Tally stored;
    if (auto it = tallies.find(kind); it != tallies.end()) stored = it->second;
    const auto& thresholds = MeasuredCosts::enough();
    const auto threshold = thresholds.find(kind);
    // The cap is ten times the units that make a kind's average count: 200 for "image", 6000 for
    // "audioSecond", and 200 for a kind the table does not list.
    const double cap = 10 * (threshold == thresholds.end() ? 20.0 : threshold->second);
    // Older measurements lose half their weight once plenty have piled up.
    if (stored.units > cap) {
        // Halving both numbers keeps the seconds per unit and only lowers their weight. For
        // "image", 240 units in 120 s become 120 in 60 s; adding 10 units in 10 s then gives 130
        // in 70 s.
        stored.seconds /= 2;
        stored.units /= 2;
    }
    tallies[kind] = MeasuredCosts::Tally{stored.seconds + seconds, stored.units + units};
}

} // namespace

// Ties each kind's name to its member of Costs, so that expected, pace and costs can loop over the
// kinds. A name added here needs an entry in enough() as well: pace and costs look it up with
// at(), which throws when it is missing.
const std::array<std::pair<QString, MeasuredCosts::Field>, 7>& MeasuredCosts::fields() {
    static const std::array<std::pair<QString, Field>, 7> list{{
        {QStringLiteral("image"), &Costs::image},
        {QStringLiteral("screenshot"), &Costs::screenshot},
        {QStringLiteral("pdfPage"), &Costs::pdfPage},
        {QStringLiteral("docChunk"), &Costs::docChunk},
        {QStringLiteral("audioSecond"), &Costs::audioSecond},
        {QStringLiteral("videoSecond"), &Costs::videoSecond},
        {QStringLiteral("codeStretch"), &Costs::codeStretch},
    }};
    return list;
}

// The units a kind must have gathered before its own average is used; exactly the threshold is
// sufficient. Ten times the value is also where addTo starts to halve.
const std::map<QString, double>& MeasuredCosts::enough() {
    static const std::map<QString, double> thresholds{
        {QStringLiteral("image"), 20},       {QStringLiteral("screenshot"), 20},   {QStringLiteral("pdfPage"), 30},
        {QStringLiteral("docChunk"), 30},    {QStringLiteral("audioSecond"), 600}, {QStringLiteral("videoSecond"), 600},
        {QStringLiteral("codeStretch"), 100}};
    return thresholds;
}

QString MeasuredCosts::file(const QString& folder) { return folder + QStringLiteral("/costs.json"); }

void MeasuredCosts::add(const QString& kind, double units, double seconds) { addTo(tallies, kind, units, seconds); }

QByteArray MeasuredCosts::encoded() const {
    nlohmann::json root = nlohmann::json::object();
    // Starts as an object, not as null, so that empty tallies are written as {}; decoded refuses a
    // file whose "tallies" is not an object.
    nlohmann::json list = nlohmann::json::object();
    for (const auto& [kind, tally] : tallies)
        list[kind.toStdString()] = {{"seconds", tally.seconds}, {"units", tally.units}};
    root["tallies"] = list;
    // The speed and its optional parts are written only when set, so decoded brings them back as
    // unset and not as zero or empty.
    if (speed) {
        nlohmann::json value{{"embedding", speed->embedding}, {"ocr", speed->ocr}};
        if (speed->kinds) {
            nlohmann::json kinds = nlohmann::json::object();
            for (const auto& [kind, factor] : *speed->kinds) kinds[kind.toStdString()] = factor;
            value["kinds"] = kinds;
        }
        if (speed->device) value["device"] = speed->device->toStdString();
        if (speed->checks) value["checks"] = *speed->checks;
        if (speed->doubtful) value["doubtful"] = *speed->doubtful;
        root["speed"] = value;
    }
    // nlohmann's objects keep their keys sorted.
    return QByteArray::fromStdString(root.dump(2)) + '\n';
}

// All or nothing: one required value missing or one known value of the wrong type discards the
// whole file, so no half-read costs come out. Unknown keys are ignored. Ranges are not checked
// here; expected limits the factors when it uses them.
std::optional<MeasuredCosts> MeasuredCosts::decoded(const QByteArray& bytes) {
    const std::optional<nlohmann::json> parsed = StoreFile::parseJson(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& root = *parsed;
    const auto list = root.find("tallies");
    if (list == root.end() || !list->is_object()) return std::nullopt;
    MeasuredCosts value;
    for (const auto& [kind, tally] : list->items()) {
        if (!tally.is_object()) return std::nullopt;
        const auto seconds = tally.find("seconds");
        const auto units = tally.find("units");
        if (seconds == tally.end() || units == tally.end() || !seconds->is_number() || !units->is_number())
            return std::nullopt;
        value.tallies[QString::fromStdString(kind)] = Tally{seconds->get<double>(), units->get<double>()};
    }
    if (const auto stored = root.find("speed"); stored != root.end()) {
        if (!stored->is_object()) return std::nullopt;
        const auto embedding = stored->find("embedding");
        const auto ocr = stored->find("ocr");
        if (embedding == stored->end() || ocr == stored->end() || !embedding->is_number() || !ocr->is_number())
            return std::nullopt;
        Speed speed;
        speed.embedding = embedding->get<double>();
        speed.ocr = ocr->get<double>();
        if (const auto kinds = stored->find("kinds"); kinds != stored->end()) {
            if (!kinds->is_object()) return std::nullopt;
            std::map<QString, double> factors;
            for (const auto& [kind, factor] : kinds->items()) {
                if (!factor.is_number()) return std::nullopt;
                factors[QString::fromStdString(kind)] = factor.get<double>();
            }
            speed.kinds = factors;
        }
        if (const auto device = stored->find("device"); device != stored->end()) {
            if (!device->is_string()) return std::nullopt;
            speed.device = QString::fromStdString(device->get<std::string>());
        }
        if (const auto checks = stored->find("checks"); checks != stored->end()) {
            // A value written as 3.0 is refused too, since the parser holds it as a floating-point
            // number.
            if (!checks->is_number_integer()) return std::nullopt;
            speed.checks = checks->get<int>();
        }
        if (const auto doubtful = stored->find("doubtful"); doubtful != stored->end()) {
            if (!doubtful->is_boolean()) return std::nullopt;
            speed.doubtful = doubtful->get<bool>();
        }
        value.speed = speed;
    }
    return value;
}

// A file that is missing, cannot be opened or does not decode gives empty costs, and the caller
// cannot tell which it was.
MeasuredCosts MeasuredCosts::load(const QString& folder) {
    QFile in(file(folder));
    if (!in.open(QIODevice::ReadOnly)) return MeasuredCosts();
    // A costs file is a few hundred bytes; anything huge is not ours.
    const QByteArray bytes = in.read(1024 * 1024);
    return decoded(bytes).value_or(MeasuredCosts());
}

// Encoding happens inside the try as well, so its exceptions are swallowed like those of the
// write. The caller is not told when nothing was saved.
void MeasuredCosts::save(const QString& folder, bool durable) const {
    try {
        FileSystem::createPrivateFolder(folder);
        writeReplacing(encoded(), file(folder), 0600, false, durable);  // beside the index: private like it
    } catch (const std::exception&) {
        // The old file stays whole; costs are advisory.
    }
}

// Only the tallies of the run are added; its speed is ignored and the stored one stays. The file
// is read again under the lock, so two threads merging at once do not lose each other's units.
void MeasuredCosts::merge(const MeasuredCosts& run, const QString& folder) {
    std::lock_guard guard(fileLock());
    MeasuredCosts stored = load(folder);
    for (const auto& [kind, tally] : run.tallies) addTo(stored.tallies, kind, tally.units, tally.seconds);
    stored.save(folder, false);
}

// The speed is replaced whole: an optional part unset in the new one disappears from the file.
void MeasuredCosts::setSpeed(const Speed& speed, const QString& folder, bool forgetTallies) {
    std::lock_guard guard(fileLock());
    MeasuredCosts stored = load(folder);
    stored.speed = speed;
    if (forgetTallies) stored.tallies.clear();
    stored.save(folder);
}

// Scales the default costs by the stored speed, or returns them as they are without one. When
// factors per kind are present, even an empty map, embedding and ocr are not used.
Costs MeasuredCosts::expected() const {
    Costs costs;
    if (!speed) return costs;
    if (speed->kinds) {
        for (const auto& [name, field] : fields()) {
            const auto factor = speed->kinds->find(name);
            // A kind without a factor keeps its default cost; a stored factor of 0.02 counts as
            // 0.1.
            costs.*field *= factor == speed->kinds->end() ? 1.0 : limited(factor->second, 0.1, 500);
        }
        return costs;
    }
    const double e = limited(speed->embedding, 0.25, 10);
    const double o = limited(speed->ocr, 0.25, 10);
    // A screenshot takes the larger of the two factors: with embedding 1.5 and ocr 3 its cost
    // triples while the others grow by half.
    for (const auto& [name, field] : fields()) costs.*field *= field == &Costs::screenshot ? std::max(e, o) : e;
    return costs;
}

// How much slower (above 1) or faster this machine runs than expected: a geometric mean of
// measured over expected cost, weighted by the seconds measured. Twice the expected cost over 30 s
// and half of it over 10 s give exp((30 ln 2 - 10 ln 2) / 40), about 1.41.
std::optional<double> MeasuredCosts::pace() const {
    const Costs expectedCosts = expected();
    double weighted = 0, weights = 0;
    for (const auto& [name, field] : fields()) {
        const auto tally = tallies.find(name);
        if (tally == tallies.end()) continue;
        const double expectedCost = expectedCosts.*field;
        // Keeps the division and the logarithm below on positive numbers, and leaves out kinds
        // with too few units to be trusted.
        if (tally->second.units < enough().at(name) || !(tally->second.seconds > 0) || !(expectedCost > 0)) continue;
        const double w = tally->second.seconds;
        weighted += w * std::log((tally->second.seconds / tally->second.units) / expectedCost);
        weights += w;
    }
    if (weights <= 0) return std::nullopt;
    return std::exp(weighted / weights);
}

// A kind with enough units gets its own measured average; the others get their expected cost times
// the pace of the measured ones. At 599 units "audioSecond" is still estimated, at 600 it is
// measured.
Costs MeasuredCosts::costs() const {
    const std::optional<double> measuredPace = pace();
    // The limits apply to the estimated kinds alone; without any pace they keep their expected
    // cost.
    const double factor = measuredPace ? limited(*measuredPace, 0.02, 50) : 1.0;
    const Costs expectedCosts = expected();
    Costs result;
    for (const auto& [name, field] : fields()) {
        const auto tally = tallies.find(name);
        if (tally != tallies.end() && tally->second.units >= enough().at(name))
            result.*field = tally->second.seconds / tally->second.units;
        else
            result.*field = expectedCosts.*field * factor;
    }
    return result;
}
