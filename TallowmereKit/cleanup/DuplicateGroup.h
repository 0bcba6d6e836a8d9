// A set of files that are byte-for-byte copies of each other, or pictures
// that look alike, with the two rules every screen shares: which member stays
// when the user chose none (the keeper) and how many bytes the others take
// (the reclaimable bytes). JSON object form with the keys "id", "kind",
// "similarity", "files" and "chosenKeeperID" (left out when absent), as the
// duplicate cache file holds it. Plain value, no I/O.
#pragma once

#include "cleanup/DuplicateItem.h"

#include <vector>

struct DuplicateGroup {
    enum class MatchKind { exact, perceptual };

    QString id;  // "exact-" + 12 hex digits of the digest, or "perceptual-" + seed id
    MatchKind kind = MatchKind::exact;
    double similarity = 1.0;
    std::vector<DuplicateItem> files;
    std::optional<std::int64_t> chosenKeeperID;

    bool operator==(const DuplicateGroup&) const = default;

    // The chosen member when it is still in the group, else the oldest copy
    // (exact) or the picture with most pixels, then bytes (look-alike).
    std::optional<DuplicateItem> keeper() const;
    // The keeper by the rule alone, the choice left aside (a member of
    // `files`; none when there are no files). Copies nothing.
    const DuplicateItem* ruleKeeper() const;
    std::int64_t reclaimableBytes() const;

    // "Exact Match" / "Visual Near-Duplicate"; the only texts decoding accepts.
    static QString kindText(MatchKind kind);
    static std::optional<MatchKind> kindFromText(const QString& text);

    nlohmann::json toJson() const;
    // Throws TallowmereError for a missing key, a wrong type or an unknown kind.
    static DuplicateGroup fromJson(const nlohmann::json& object);
};
