// Keeper and reclaimable-bytes rules and the JSON form of a duplicate group.
#include "cleanup/DuplicateGroup.h"

#include "cleanup/CleanupJson.h"
#include "Platform/Error.h"

#include <algorithm>

namespace {

// An unknown width or height counts as 0, so such a picture ranks below one whose dimensions are
// known. 4000 by 3000 gives 12,000,000.
std::int64_t pixelCount(const DuplicateItem& item)
{
    return item.width.value_or(0) * item.height.value_or(0);
}

} // namespace

std::optional<DuplicateItem> DuplicateGroup::keeper() const
{
    // An id that no longer matches a member is passed over without error, and the rule below
    // decides.
    if (chosenKeeperID) {
        for (const auto& item : files)
            if (item.id == *chosenKeeperID)
                return item;
    }
    if (const DuplicateItem* best = ruleKeeper())
        return *best;
    return std::nullopt;
}

// The pointer refers into `files` and holds only until that vector changes.
const DuplicateItem* DuplicateGroup::ruleKeeper() const
{
    if (files.empty())
        return nullptr;
    // Only the first of a stable order is wanted: a stable min over the list.
    const auto* best = &files.front();
    // One pass with strict comparisons: on a tie the member listed earlier stays, so the result
    // depends on the order of `files`.
    for (const auto& item : files) {
        bool before = false;
        if (kind == MatchKind::exact) {
            before = item.modified < best->modified;
        } else {
            const auto pixels = pixelCount(item), bestPixels = pixelCount(*best);
            // Bytes count only between equal pixel counts: 12 million pixels in 2 MB beat 8
            // million in 5 MB.
            before = pixels > bestPixels || (pixels == bestPixels && item.size > best->size);
        }
        if (before)
            best = &item;
    }
    return best;
}

// Adds up the members other than the keeper, so a user's choice can change the result when sizes
// differ. Three copies of 10 bytes give 20.
std::int64_t DuplicateGroup::reclaimableBytes() const
{
    if (files.size() < 2)
        return 0;
    const auto kept = keeper();
    if (!kept)
        return 0;
    std::int64_t bytes = 0;
    // Members are told apart by id, so ids must be unique within a group.
    for (const auto& item : files)
        if (item.id != kept->id)
            bytes += item.size;
    return bytes;
}

// These texts are also the stored form of the kind: after a change of wording, fromJson throws on
// groups saved with the old text.
QString DuplicateGroup::kindText(MatchKind kind)
{
    return kind == MatchKind::exact ? QStringLiteral("Exact Match") : QStringLiteral("Visual Near-Duplicate");
}

std::optional<DuplicateGroup::MatchKind> DuplicateGroup::kindFromText(const QString& text)
{
    // Compares with kindText's own output, case included, so the wording lives in one place. A new
    // kind must be added to this list as well.
    for (const auto kind : {MatchKind::exact, MatchKind::perceptual})
        if (kindText(kind) == text)
            return kind;
    return std::nullopt;
}

nlohmann::json DuplicateGroup::toJson() const
{
    auto members = nlohmann::json::array();
    for (const auto& item : files)
        members.push_back(item.toJson());
    nlohmann::json object{{"id", id.toStdString()},
                          {"kind", kindText(kind).toStdString()},
                          {"similarity", similarity},
                          {"files", std::move(members)}};
    // Without a choice the key is left out, not written as null.
    if (chosenKeeperID)
        object["chosenKeeperID"] = *chosenKeeperID;
    return object;
}

// The group is built locally, so one bad member or key throws and the caller never sees a
// half-read group.
DuplicateGroup DuplicateGroup::fromJson(const nlohmann::json& object)
{
    CleanupJson::requireObject(object, "duplicate group");
    DuplicateGroup group;
    group.id = CleanupJson::requiredString(object, "id");
    const auto kindName = CleanupJson::requiredString(object, "kind");
    const auto parsedKind = kindFromText(kindName);
    if (!parsedKind)
        throw TallowmereError(QStringLiteral("unknown duplicate kind \"%1\"").arg(kindName));
    group.kind = *parsedKind;
    group.similarity = CleanupJson::requiredNumber(object, "similarity");
    for (const auto& member : CleanupJson::requiredArray(object, "files"))
        group.files.push_back(DuplicateItem::fromJson(member));
    // Not checked against the members read above; keeper() copes with an id that is not among
    // them.
    group.chosenKeeperID = CleanupJson::optionalInt(object, "chosenKeeperID");
    return group;
}
