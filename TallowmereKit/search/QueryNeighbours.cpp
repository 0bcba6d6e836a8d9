/*
 * Passes the query side's questions on to the colour, folder, tag and provenance code, mostly as
 * single calls. Logic of its own is limited to expanding home folders and matching a file's
 * origin. It keeps no state between calls, so the functions can be called in any order.
 */
#include "search/QueryNeighbours.h"

#include "index/FolderSelection.h"
#include "index/Rules.h"
#include "tags/FinderTag.h"
#include "tags/ProvenanceInspector.h"
#include "tags/SourcePlatform.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

QString toText(DominantColorName color) { return DominantColorNames::rawValue(color); }

template <> std::optional<DominantColorName> fromText<DominantColorName>(QStringView text) {
    return DominantColorNames::fromRawValue(text);
}

namespace QueryNeighbours {

DominantColorName classifyRGB(float r, float g, float b) { return ColorPaletteExtractor::classifyRGB(r, g, b); }

std::optional<DominantColorName> colorFromToken(QStringView token) {
    return DominantColorNames::fromToken(token.toString());
}

bool isSecret(const QString& fileName) {
    return Rules::isSecret(fileName);
}

std::optional<QString> skipReason(const QString& folder, const QString& home, const QStringList& excluded) {
    return Rules::skipReason(folder, home, excluded);
}

std::optional<FileKind> classify(const QString& path, const QSet<QString>& excludedExtensions) {
    // Only the excluded extensions come from the caller; the other index options keep their
    // defaults.
    IndexOptions options;
    options.excludedExtensions = excludedExtensions;
    const Classification verdict = Rules::classify(path, Rules::contentType(path), options);
    return verdict.kind();
}

// A path without a leading tilde, or one whose user cannot be looked up, comes back unchanged.
QString expandTilde(const QString& path) {
    if (!path.startsWith(QLatin1Char('~'))) return path;
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    // For "~guest/docs" the slash is at 6, so five characters from 1 give "guest". Without a
    // slash, -1 takes the rest; "~/docs" gives an empty name, meaning the application's own home
    // folder.
    const QString user = path.mid(1, slash < 0 ? -1 : slash - 1);
    QString home;
    if (user.isEmpty()) {
        home = AppPaths::home();
    } else {
        // The strings of `entry`, `pw_dir` among them, live in this buffer, so it must outlast the
        // copy into `home`.
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        // An unknown user can return 0 with `found` left null, so both are checked. An entry too
        // large for the buffer also ends here.
        if (getpwnam_r(user.toLocal8Bit().constData(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return path;
        home = QString::fromLocal8Bit(found->pw_dir);
    }
    return slash < 0 ? home : home + path.mid(slash);
}

QString canonicalPath(const QString& path) {
    return FolderSelection::canonicalURL(path);
}

bool areTagsEqual(const QString& a, const QString& b) {
    return FinderTag::areTagsEqual(a, b);
}

bool hasTag(const QString& tag, const QString& path) {
    return FinderTag::hasTag(tag, path);
}

// The word must not be empty, since every text contains the empty string; `QueryFilters::matches`
// skips the call in that case.
bool originMatches(const QString& path, const QString& provenance) {
    const ProvenanceData data = ProvenanceInspector::inspect(path);
    const QString lower = provenance.toLower();
    // Platform names and their short forms must equal the whole word. A mismatch is not final: the
    // word is then sought as a part of the domains, the app name and the addresses, so "git" finds
    // "github.com".
    if (const auto platform = SourcePlatforms::detect(data)) {
        if (toText(*platform).compare(provenance, Qt::CaseInsensitive) == 0) return true;
        if (*platform == SourcePlatform::instagram && lower == QLatin1String("insta")) return true;
        if (*platform == SourcePlatform::twitter && lower == QLatin1String("x")) return true;
    }
    for (const QString& domain : data.domains)
        if (domain.contains(provenance, Qt::CaseInsensitive)) return true;
    if (data.agentAppName && data.agentAppName->contains(provenance, Qt::CaseInsensitive)) return true;
    for (const QString& address : data.whereFroms)
        if (address.contains(provenance, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace QueryNeighbours
