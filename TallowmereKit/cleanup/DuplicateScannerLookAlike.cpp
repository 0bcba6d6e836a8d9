// The look-alike scan and the joining of exact and look-alike groups:
// perceptual prints gathered one picture at a time under heat pacing, then
// grouped against seeds in the candidates' order.
#include "cleanup/DuplicateScanner.h"

#include "extract/libraries/PerceptualHash.h"
#include "Platform/PowerState.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unordered_map>
#include <unordered_set>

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

struct Printed {
    const DuplicateItem* item;
    std::uint64_t print;
};

} // namespace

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
    const auto print = scan.featurePrint ? scan.featurePrint
                                         : std::function<std::optional<std::uint64_t>(const QString&)>(
                                               [](const QString& path) { return PerceptualHash::ofFile(path); });

    std::vector<Printed> printed;
    std::int64_t done = 0;
    for (const auto& item : items) {
        if (isCancelled(scan.cancelled))
            return {};
        const auto heat = power.thermalState();
        if (heat == ThermalState::serious || heat == ThermalState::critical)
            break;
        std::this_thread::sleep_for(heat == ThermalState::fair ? std::chrono::milliseconds(50)
                                                               : std::chrono::milliseconds(5));
        if (const auto value = print(item.path))
            printed.push_back({&item, *value});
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
            const float distance = PerceptualHash::distance(printed[seed].print, printed[other].print);
            // A distance that is not a number fails this test, as it must.
            if (!(distance <= distanceThreshold))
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
