// The well-known places files come from (ten services and the web at large),
// with their titles, icons and search words, and the rule that picks one from
// a file's provenance. Stored as its text values; pure, any thread.
#pragma once

#include "Platform/EnumText.h"

#include <QString>
#include <array>
#include <optional>

struct ProvenanceData;

enum class SourcePlatform { instagram, pinterest, youtube, twitter, slack, airdrop, github, figma, reddit, chatgpt, web };

QString toText(SourcePlatform platform);
template <> std::optional<SourcePlatform> fromText<SourcePlatform>(QStringView text);

namespace SourcePlatforms {
inline constexpr std::array<SourcePlatform, 11> allCases{
    SourcePlatform::instagram, SourcePlatform::pinterest, SourcePlatform::youtube, SourcePlatform::twitter,
    SourcePlatform::slack, SourcePlatform::airdrop, SourcePlatform::github, SourcePlatform::figma,
    SourcePlatform::reddit, SourcePlatform::chatgpt, SourcePlatform::web};
QString title(SourcePlatform platform);
QString subtitle(SourcePlatform platform);
QString icon(SourcePlatform platform);
// "from:" followed by the text value.
QString queryToken(SourcePlatform platform);
std::optional<SourcePlatform> detect(const ProvenanceData& provenance);
// Whether `host` is `domain` or one of its subdomains.
bool hostMatches(const QString& host, const QString& domain);
} // namespace SourcePlatforms
