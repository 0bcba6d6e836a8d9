// The coarse groups of discovered sources shown by the origins screens
// ("all" stands for no filter). Stored as its text values; pure.
#pragma once

#include "Platform/EnumText.h"

#include <QString>
#include <array>

enum class SourceCategory { all, web, messaging, local, other };

QString toText(SourceCategory category);
template <> std::optional<SourceCategory> fromText<SourceCategory>(QStringView text);

namespace SourceCategories {
inline constexpr std::array<SourceCategory, 5> allCases{
    SourceCategory::all, SourceCategory::web, SourceCategory::messaging, SourceCategory::local, SourceCategory::other};
QString title(SourceCategory category);
QString icon(SourceCategory category);
} // namespace SourceCategories
