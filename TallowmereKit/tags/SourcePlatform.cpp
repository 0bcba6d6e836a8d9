/*
 * Names the platform a file came from and holds the fixed texts for each one. The text functions
 * look a platform up in one constant table, and `fromText` searches the same table backwards from
 * the stored value. `detect` works from strong to weak evidence: the sending app first, then the
 * hosts among the domains and addresses, then the mere presence of an address or a known browser.
 * Its host test goes through `hostMatches`, so subdomains count and lookalike names do not.
 */
#include "tags/SourcePlatform.h"

#include "tags/ProvenanceData.h"

#include <QUrl>
#include <vector>

namespace {

struct PlatformInfo {
    SourcePlatform platform;
    const char* rawValue;
    const char* title;
    const char* subtitle;
    const char* icon;
};

// The `web` row must stay last, because `info` returns the last row for a value it can't find.
constexpr PlatformInfo platformTable[] = {
    {SourcePlatform::instagram, "instagram", "Instagram", "Photos & Reels", "camera.fill"},
    {SourcePlatform::pinterest, "pinterest", "Pinterest", "Inspiration & Pins", "pin.fill"},
    {SourcePlatform::youtube, "youtube", "YouTube", "Videos & Rips", "play.rectangle.fill"},
    {SourcePlatform::twitter, "twitter", "X (Twitter)", "Posts & Media", "bubble.left.fill"},
    {SourcePlatform::slack, "slack", "Slack", "Shared Files & DMs", "bubble.left.and.bubble.right.fill"},
    {SourcePlatform::airdrop, "airdrop", "AirDrop", "Nearby Transfers", "antenna.radiowaves.left.and.right"},
    {SourcePlatform::github, "github", "GitHub", "Repositories & Releases", "chevron.left.forwardslash.chevron.right"},
    {SourcePlatform::figma, "figma", "Figma", "Design Assets", "pencil.and.ruler.fill"},
    {SourcePlatform::reddit, "reddit", "Reddit", "Community Media", "text.bubble.fill"},
    {SourcePlatform::chatgpt, "chatgpt", "ChatGPT", "Generations & Media", "sparkles"},
    {SourcePlatform::web, "web", "Other Web", "Browser Downloads", "globe"},
};

const PlatformInfo& info(SourcePlatform platform) {
    for (const PlatformInfo& row : platformTable)
        if (row.platform == platform) return row;
    return platformTable[std::size(platformTable) - 1];
}

// One platform with the domains that stand for it; subdomains need no entry of their own, since
// `hostMatches` accepts them.
struct DomainRow {
    SourcePlatform platform;
    std::vector<const char*> domains;
};

// Rows and their domains in the order they are tested.
const std::vector<DomainRow>& domainTable() {
    static const std::vector<DomainRow> table{
        {SourcePlatform::instagram, {"instagram.com", "cdninstagram.com", "igcdn.com"}},
        {SourcePlatform::pinterest, {"pinterest.com", "pinimg.com"}},
        {SourcePlatform::youtube, {"youtube.com", "youtu.be", "googlevideo.com", "ytimg.com"}},
        {SourcePlatform::twitter, {"twitter.com", "x.com", "twimg.com", "t.co"}},
        {SourcePlatform::chatgpt, {"chatgpt.com", "openai.com"}},
        {SourcePlatform::slack, {"slack.com", "slack-edge.com"}},
        {SourcePlatform::github, {"github.com", "githubusercontent.com", "githubassets.com"}},
        {SourcePlatform::figma, {"figma.com"}},
        {SourcePlatform::reddit, {"reddit.com", "redd.it", "redditmedia.com"}},
    };
    return table;
}

const QStringList fallbackBrowsers{
    QStringLiteral("safari"), QStringLiteral("chrome"), QStringLiteral("arc"), QStringLiteral("firefox"),
    QStringLiteral("brave"), QStringLiteral("edge"), QStringLiteral("opera")};

} // namespace

QString toText(SourcePlatform platform) { return QString::fromLatin1(info(platform).rawValue); }

// The match is exact and case-sensitive: "github" is found, while "GitHub" or an empty text gives
// none.
template <> std::optional<SourcePlatform> fromText<SourcePlatform>(QStringView text) {
    for (const PlatformInfo& row : platformTable)
        if (text == QLatin1String(row.rawValue)) return row.platform;
    return std::nullopt;
}

namespace SourcePlatforms {

QString title(SourcePlatform platform) { return QString::fromUtf8(info(platform).title); }
QString subtitle(SourcePlatform platform) { return QString::fromUtf8(info(platform).subtitle); }
QString icon(SourcePlatform platform) { return QString::fromLatin1(info(platform).icon); }
QString queryToken(SourcePlatform platform) { return QStringLiteral("from:") + toText(platform); }

bool hostMatches(const QString& host, const QString& domain) {
    // The dot test keeps out names that merely end alike. For the domain "x.com", "i.x.com" has a
    // dot at index 1 and matches, while "notx.com" has a "t" at index 2 and doesn't.
    return host == domain || (host.size() > domain.size() && host.endsWith(domain) &&
                              host.at(host.size() - domain.size() - 1) == QLatin1Char('.'));
}

std::optional<SourcePlatform> detect(const ProvenanceData& provenance) {
    const std::optional<QString> app =
        provenance.agentAppName ? std::optional(provenance.agentAppName->toLower()) : std::nullopt;
    const std::optional<QString> identifier =
        provenance.agentBundleID ? std::optional(provenance.agentBundleID->toLower()) : std::nullopt;
    // An absent name or identifier makes these tests false, so no check below needs a guard of its
    // own.
    const auto appContains = [&](const char* word) { return app && app->contains(QLatin1String(word)); };
    const auto idContains = [&](const char* word) { return identifier && identifier->contains(QLatin1String(word)); };
    const auto appIs = [&](const char* word) { return app && *app == QLatin1String(word); };

    // The first hit wins, so an app that names itself here decides even when the addresses point
    // to another platform.
    if (appContains("airdrop")) return SourcePlatform::airdrop;
    if (idContains("airdrop") || idContains("sharingd")) return SourcePlatform::airdrop;
    if (appIs("slack")) return SourcePlatform::slack;
    if (appIs("figma")) return SourcePlatform::figma;
    if (appContains("github")) return SourcePlatform::github;
    if (idContains("slack")) return SourcePlatform::slack;
    if (idContains("figma")) return SourcePlatform::figma;
    if (idContains("github")) return SourcePlatform::github;

    QStringList hosts;
    for (const QString& domain : provenance.domains) {
        const QString host = domain.toLower().trimmed();
        if (!host.isEmpty()) hosts << host;
    }
    // Addresses go behind the domains, so a recognised domain wins over a recognised address.
    for (const QString& address : provenance.whereFroms) {
        const QUrl url(address, QUrl::StrictMode);
        QString host = url.isValid() ? url.host().toLower() : QString();
        // A bare "github.com" parses as a path without a host, so the text itself is then tested
        // as one.
        if (host.isEmpty()) host = address.toLower().trimmed();
        if (!host.isEmpty()) hosts << host;
    }
    // Hosts form the outer loop: the earliest host that matches decides, not the earliest table
    // row.
    for (const QString& host : hosts)
        for (const DomainRow& row : domainTable())
            for (const char* domain : row.domains)
                if (hostMatches(host, QLatin1String(domain))) return row.platform;

    // This asks the original lists, not `hosts`, so a list that holds only blank entries still
    // gives `web`.
    if (!provenance.whereFroms.isEmpty() || !provenance.domains.isEmpty()) return SourcePlatform::web;
    if (app && fallbackBrowsers.contains(*app)) return SourcePlatform::web;
    return std::nullopt;
}

} // namespace SourcePlatforms
