// The look-alike scan and the joining of exact and look-alike groups:
// feature prints read from the index or made one picture at a time under
// heat pacing (or hand-made prints, without the picture model), then grouped
// against seeds in the candidates' order, where a picture joins a seed only
// when their prints are close and what they show agrees.
#include "cleanup/DuplicateScanner.h"

#include "extract/ImageExtractor.h"
#include "extract/OCR.h"
#include "extract/PictureFeaturePrinter.h"
#include "Platform/PowerState.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <chrono>
#include <exception>
#include <map>
#include <tuple>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace DuplicateScanner {
namespace {

bool isCancelled(const std::atomic<bool>* cancelled)
{
    return cancelled && cancelled->load(std::memory_order_relaxed);
}

std::int64_t pixels(const DuplicateItem& item)
{
    return item.width.value_or(0) * item.height.value_or(0);
}

// One kind of print for a whole scan: feature prints, or hand-made ones.
using AnyPrint = std::variant<PictureFeaturePrint, LookAlikePrint>;

struct Printed {
    const DuplicateItem* item;
    AnyPrint print;
};

float distanceBetween(const AnyPrint& first, const AnyPrint& second)
{
    if (const auto* a = std::get_if<PictureFeaturePrint>(&first))
        return PictureFeaturePrint::distance(*a, std::get<PictureFeaturePrint>(second));
    return LookAlikePrint::distance(std::get<LookAlikePrint>(first), std::get<LookAlikePrint>(second));
}

int turnBetween(const AnyPrint& first, const AnyPrint& second)
{
    if (const auto* a = std::get_if<PictureFeaturePrint>(&first))
        return PictureFeaturePrint::turnBetween(*a, std::get<PictureFeaturePrint>(second));
    return LookAlikePrint::turnBetween(std::get<LookAlikePrint>(first), std::get<LookAlikePrint>(second));
}

// The words of a recognised text: runs of three or more letters or digits,
// lower-cased (shorter ones are mostly misread specks).
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]{3,}"));
    QStringList words;
    for (auto match = word.globalMatch(text.toLower()); match.hasNext();)
        words << match.next().captured();
    return words;
}

// Whether two read words are one word: the same, or one of four letters or
// more inside the other (a word whose first letters a crop cut off).
bool sameWord(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    return shorter.size() >= 4 && longer.contains(shorter);
}

// The numbers of a recognised text: runs of letters and digits that hold a
// digit (an amount, a code, a date), lower-cased, each as often as it occurs.
QStringList numbersOf(const QString& text)
{
    static const QRegularExpression token(QStringLiteral("[\\p{L}\\p{N}]*\\p{Nd}[\\p{L}\\p{N}]*"));
    QStringList numbers;
    for (auto match = token.globalMatch(text.toLower()); match.hasNext();)
        numbers << match.next().captured();
    return numbers;
}

// Whether every number of the text with fewer numbers is in the other, as
// often: a copy may lose a number at a cut edge, but never read another.
bool numbersAgree(const QString& first, const QString& second)
{
    QStringList a = numbersOf(first), b = numbersOf(second);
    if (a.size() > b.size())
        std::swap(a, b);
    for (const QString& number : a) {
        const qsizetype at = b.indexOf(number);
        if (at < 0)
            return false;
        b.removeAt(at);
    }
    return true;
}

// The share of the shorter text's words that the other text holds too: 1
// when both have none, or when a copy lost some words at its cut edges or
// in its smaller letters; 0 when one has words and the other none.
double sharedWords(const QString& first, const QString& second)
{
    QStringList a = wordsOf(first), b = wordsOf(second);
    if (a.isEmpty() && b.isEmpty())
        return 1.0;
    if (a.size() > b.size())
        std::swap(a, b);
    if (a.isEmpty())
        return 0.0;
    int shared = 0;
    for (const QString& word : a)
        for (qsizetype i = 0; i < b.size(); ++i)
            if (sameWord(word, b[i])) {
                ++shared;
                b.removeAt(i);
                break;
            }
    return double(shared) / double(a.size());
}

// Recognition reads shapes in any photo as a few letters with little
// confidence; the lines it is sure of are the picture's text.
constexpr float sureLine = 0.8f;
constexpr double recognitionSeconds = 30;

// The sure lines of the picture at `path`, turned by `turn` degrees and,
// when narrower, enlarged to `width` pixels: a copy is read standing and as
// large as the picture it is compared with, so that a turned or smaller copy
// of a note reads as the note does.
QString recognisedText(const QString& path, int turn, int width)
{
    QImage picture;
    try {
        picture = ImageExtractor::decode(path);
    } catch (const std::exception&) {
        return {};
    }
    if (picture.isNull())
        return {};
    if (turn != 0)
        picture = picture.transformed(QTransform().rotate(turn));
    if (picture.width() < width)
        picture = picture.scaledToWidth(width, Qt::SmoothTransformation);
    QStringList lines;
    for (const auto& block : OCR::blocks(picture, recognitionSeconds))
        if (block.confidence >= sureLine)
            lines << block.text;
    return lines.join(QLatin1Char('\n'));
}

// The picture's width once turned by `turn` degrees; 0 when unknown.
std::int64_t turnedWidth(const DuplicateItem& item, int turn)
{
    return (turn == 90 || turn == 270 ? item.height : item.width).value_or(0);
}

} // namespace

bool contentAgrees(const PictureContent& first, const PictureContent& second)
{
    return !first.text || !second.text
        || (numbersAgree(*first.text, *second.text) && sharedWords(*first.text, *second.text) >= lookAlikeWordsFloor);
}

bool isLookAlikeCandidate(const DuplicateItem& item)
{
    static const QStringList extensions{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                        QStringLiteral("heic"), QStringLiteral("webp")};
    return extensions.contains(QFileInfo(item.path).suffix().toLower());
}

std::vector<DuplicateGroup> findPerceptualDuplicates(const std::vector<DuplicateItem>& items, float distanceThreshold,
                                                     const LookAlikeScan& scan)
{
    if (items.size() < 2)
        return {};
    auto& power = scan.power ? *scan.power : PowerState::shared();
    const PictureFeaturePrinter& printer = scan.printer ? *scan.printer : PictureFeaturePrinter::shared();
    const std::map<std::int64_t, StoredPicture> stored =
        scan.stored ? scan.stored(items) : std::map<std::int64_t, StoredPicture>{};
    const auto storedOf = [&](const DuplicateItem& item) -> const StoredPicture* {
        const auto found = stored.find(item.id);
        return found == stored.end() ? nullptr : &found->second;
    };
    // Feature prints when the caller brings no prints of its own and the
    // index keeps every picture's or the picture model can make the others'
    // (only then is it read); else the hand-made prints throughout.
    const bool allStored = std::all_of(items.begin(), items.end(), [&](const DuplicateItem& item) {
        const StoredPicture* kept = storedOf(item);
        return kept && kept->print;
    });
    const bool featurePrints = !scan.featurePrint && (allStored || printer.available());
    const float threshold = featurePrints || scan.featurePrint ? distanceThreshold : scan.fallbackThreshold;
    // Asked only of pictures close to another, once per picture (read
    // standing at one width): the text the index keeps, else read now.
    std::map<std::tuple<std::int64_t, int, std::int64_t>, PictureContent> contents;
    const auto contentOf = [&](const DuplicateItem& item, int turn, std::int64_t width) -> const PictureContent& {
        const StoredPicture* kept = storedOf(item);
        if (scan.content || (kept && kept->text))
            turn = 0, width = 0;
        const auto key = std::make_tuple(item.id, turn, width);
        auto found = contents.find(key);
        if (found == contents.end())
            found = contents.emplace(key, kept && kept->text ? PictureContent{kept->text}
                                          : scan.content   ? scan.content(item)
                                                           : PictureContent{recognisedText(item.path, turn, int(width))})
                        .first;
        return found->second;
    };

    std::vector<Printed> printed;
    std::int64_t done = 0;
    for (const auto& item : items) {
        if (isCancelled(scan.cancelled))
            return {};
        const auto heat = power.thermalState();
        if (heat == ThermalState::serious || heat == ThermalState::critical)
            break;
        const StoredPicture* kept = storedOf(item);
        if (featurePrints && kept && kept->print) {
            // Kept since indexing: nothing to decode, nothing to pace.
            printed.push_back({&item, *kept->print});
        } else {
            std::this_thread::sleep_for(heat == ThermalState::fair ? std::chrono::milliseconds(50)
                                                                   : std::chrono::milliseconds(5));
            if (featurePrints) {
                if (auto value = printer.printOfFile(item.path))
                    printed.push_back({&item, std::move(*value)});
            } else if (auto value = scan.featurePrint ? scan.featurePrint(item.path) : LookAlikePrint::ofFile(item.path)) {
                printed.push_back({&item, std::move(*value)});
            }
        }
        if (scan.progress)
            scan.progress(++done, std::int64_t(items.size()));
    }

    std::unordered_set<std::int64_t> used;
    std::vector<DuplicateGroup> groups;
    for (std::size_t seed = 0; seed < printed.size(); ++seed) {
        if (isCancelled(scan.cancelled))
            return {};
        const auto& seedItem = *printed[seed].item;
        if (used.contains(seedItem.id))
            continue;
        std::vector<DuplicateItem> members{seedItem};
        float smallest = 1.0f;
        for (std::size_t other = seed + 1; other < printed.size(); ++other) {
            const auto& candidate = *printed[other].item;
            if (used.contains(candidate.id))
                continue;
            const float distance = distanceBetween(printed[seed].print, printed[other].print);
            // A distance that is not a number fails this test, as it must.
            if (!(distance <= threshold))
                continue;
            if (isCancelled(scan.cancelled))
                return {};
            const int turn = turnBetween(printed[seed].print, printed[other].print);
            const std::int64_t width = std::max(turnedWidth(seedItem, 0), turnedWidth(candidate, turn));
            if (!contentAgrees(contentOf(seedItem, 0, width), contentOf(candidate, turn, width)))
                continue;
            members.push_back(candidate);
            used.insert(candidate.id);
            smallest = std::min(smallest, distance);
        }
        if (members.size() < 2)
            continue;
        used.insert(seedItem.id);
        std::stable_sort(members.begin(), members.end(),
                         [](const DuplicateItem& a, const DuplicateItem& b) { return pixels(a) > pixels(b); });
        const float similarity = std::max(0.0f, 1.0f - smallest);
        groups.push_back({QStringLiteral("perceptual-") + QString::number(seedItem.id),
                          DuplicateGroup::MatchKind::perceptual, double(similarity), std::move(members), std::nullopt});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.reclaimableBytes() > b.reclaimableBytes();
    });
    return groups;
}

std::vector<DuplicateGroup> combine(const std::vector<DuplicateGroup>& exact,
                                    const std::vector<DuplicateGroup>& perceptual)
{
    std::unordered_map<std::int64_t, const DuplicateItem*> representative;
    for (const auto& group : exact) {
        if (group.kind != DuplicateGroup::MatchKind::exact || group.files.empty())
            continue;
        for (const auto& member : group.files)
            representative[member.id] = &group.files.front();
    }
    auto joined = exact;
    for (const auto& group : perceptual) {
        std::vector<DuplicateItem> members;
        for (const auto& member : group.files) {
            const auto found = representative.find(member.id);
            const auto& item = found != representative.end() ? *found->second : member;
            const bool listed = std::any_of(members.begin(), members.end(),
                                            [&](const DuplicateItem& kept) { return kept.id == item.id; });
            if (!listed)
                members.push_back(item);
        }
        if (members.size() >= 2)
            joined.push_back({group.id, group.kind, group.similarity, std::move(members), std::nullopt});
    }
    return joined;
}

} // namespace DuplicateScanner
