/*
 * Turns one file's provenance into a platform, a discovered source and search words. Neither
 * classification is stored in the value: each call hands the whole value to the detector. The word
 * list draws on the domains, the agent name and those two results in turn, and one shared filter
 * drops whatever an earlier step already gave.
 */
#include "tags/ProvenanceData.h"

#include <QSet>

std::optional<SourcePlatform> ProvenanceData::platform() const { return SourcePlatforms::detect(*this); }

DiscoveredSource ProvenanceData::discoveredSource(const std::optional<QString>& path) const {
    return DiscoveredSource::detect(*this, path);
}

QStringList ProvenanceData::searchTokens() const {
    // Kept in first-added order (the order carries no meaning, but a stable
    // one keeps name rows identical from run to run).
    QStringList tokens;
    QSet<QString> seen;
    const auto add = [&](const QString& token) {
        if (!seen.contains(token)) {
            seen.insert(token);
            tokens << token;
        }
    };
    const QString from = QStringLiteral("from:");
    for (const QString& domain : domains) {
        add(from + domain);
        const QStringList pieces = domain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        // "github.com" gives "from:github.com", "from:github", "github" and "github.com"; a host
        // without a dot, such as "localhost", gives only the two forms with its full name.
        if (pieces.size() >= 2) {
            add(from + pieces.first());
            add(pieces.first());
        }
        add(domain);
    }
    if (agentAppName) {
        QString name = agentAppName->toLower();
        qsizetype start = 0, end = name.size();
        const auto isBlank = [&](qsizetype i) { return name.at(i) == QLatin1Char(' ') || name.at(i) == QLatin1Char('\t'); };
        while (start < end && isBlank(start)) ++start;
        while (end > start && isBlank(end - 1)) --end;
        name = name.mid(start, end - start);
        add(from + name);
        add(QStringLiteral("app:") + name);
        add(name);
    }
    if (const auto detected = platform()) {
        const QString raw = toText(*detected);
        add(from + raw);
        add(raw);
        switch (*detected) {
        case SourcePlatform::instagram: add(QStringLiteral("from:insta")); break;
        case SourcePlatform::twitter: add(QStringLiteral("from:x")); break;
        case SourcePlatform::airdrop: add(QStringLiteral("via:airdrop")); break;
        case SourcePlatform::chatgpt:
            add(QStringLiteral("from:gpt"));
            add(QStringLiteral("from:openai"));
            break;
        default: break;
        }
    }
    // No path is passed, so these words rest on the provenance alone; a source that counts as
    // other adds none.
    const DiscoveredSource source = discoveredSource();
    if (!source.isOther) {
        add(from + source.id);
        add(source.id);
        add(source.title.toLower());
    }
    return tokens;
}
