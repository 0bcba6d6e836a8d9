// Grouping of file lists chosen by the user: the modes (`ItemGroupMode`), the
// group value (`GroupBucket`) and the generic grouping of a list by a
// function that gives each item its groups. The classifiers that compute a
// file's groups are in ItemClassifier.h. Pure; callable on any thread.
#pragma once

#include "Platform/EnumText.h"
#include "search/DateGrouping.h"

#include <QHash>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

enum class ItemGroupMode { none, name, kind, application, dateLastOpened, dateAdded, dateModified, dateCreated, size, tags };

inline constexpr std::array<ItemGroupMode, 10> allItemGroupModes{
    ItemGroupMode::none,        ItemGroupMode::name,         ItemGroupMode::kind,      ItemGroupMode::application,
    ItemGroupMode::dateLastOpened, ItemGroupMode::dateAdded, ItemGroupMode::dateModified, ItemGroupMode::dateCreated,
    ItemGroupMode::size,        ItemGroupMode::tags};

// The raw value, also the title and the stored setting ("Date Added").
QString toText(ItemGroupMode mode);
// Exactly the ten raw values; anything else gives none.
template <> std::optional<ItemGroupMode> fromText<ItemGroupMode>(QStringView text);

namespace ItemGroupModes {
inline constexpr ItemGroupMode date = ItemGroupMode::dateModified;
QString icon(ItemGroupMode mode);
} // namespace ItemGroupModes

struct GroupBucket {
    QString id;
    QString title;
    int sortIndex = 0;
    std::optional<QString> icon;
    std::optional<QString> systemColorName;

    GroupBucket() = default;
    // Without an id the title serves as one.
    GroupBucket(std::optional<QString> id, QString title, int sortIndex, std::optional<QString> icon = std::nullopt,
                std::optional<QString> systemColorName = std::nullopt);

    bool operator==(const GroupBucket&) const = default;
    // `sortIndex` first, then titles in the file manager's order (digit runs
    // as numbers, letter case ignored).
    bool operator<(const GroupBucket& other) const;
};

size_t qHash(const GroupBucket& bucket, size_t seed = 0) noexcept;

// A date section seen as a group.
GroupBucket asGroupBucket(const DateBucket& bucket);

namespace ItemGrouping {

template <typename Item>
std::vector<std::pair<GroupBucket, std::vector<Item>>> group(
    const std::vector<Item>& items, const std::function<std::vector<GroupBucket>(const Item&)>& bucketsForItem) {
    std::vector<std::pair<GroupBucket, std::vector<Item>>> groups;
    QHash<GroupBucket, size_t> index;
    for (const Item& item : items) {
        for (const GroupBucket& bucket : bucketsForItem(item)) {
            auto at = index.constFind(bucket);
            if (at == index.constEnd()) {
                at = index.insert(bucket, groups.size());
                groups.emplace_back(bucket, std::vector<Item>{});
            }
            groups[*at].second.push_back(item);
        }
    }
    std::stable_sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return groups;
}

} // namespace ItemGrouping
