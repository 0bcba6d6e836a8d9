/*
 * Builds, edits, compares and applies the filters of one query. The file test is a chain of early
 * returns in which every filter that is set has to pass: values handed in by the caller are
 * compared first, and the tag and origin tests, which may go through QueryNeighbours to the file
 * itself, come last. The tag list is the single store behind both the one-tag accessors and the
 * test for several tags.
 */
#include "search/QueryFilters.h"

#include "search/QueryText.h"

#include <QFileInfo>

// Inside the initialisers the names mean the parameters, so the emptiness test reads the `tags`
// argument before it is moved from. `kindsFromWord` is not a parameter and stays false; the query
// parser sets it afterwards.
QueryFilters::QueryFilters(std::optional<double> minModified, std::optional<double> maxModified,
                           std::optional<QString> pathSubstring, std::optional<QString> pathPrefix,
                           std::optional<qint64> minSize, std::optional<qint64> maxSize,
                           std::optional<QSet<FileKind>> kinds, std::optional<DominantColorName> color,
                           std::optional<QString> tag, QStringList tags, std::optional<QString> provenance,
                           std::optional<QString> filenameSubstring)
    : minModified(minModified), maxModified(maxModified), pathSubstring(std::move(pathSubstring)),
      pathPrefix(std::move(pathPrefix)), minSize(minSize), maxSize(maxSize), kinds(std::move(kinds)), color(color),
      tags(!tags.isEmpty() ? std::move(tags) : tag ? QStringList{*tag} : QStringList{}),
      provenance(std::move(provenance)), filenameSubstring(std::move(filenameSubstring)) {}

bool QueryFilters::sameTag(const QString& a, const QString& b) {
    if (QString::localeAwareCompare(a.toLower(), b.toLower()) == 0) return true;
    // Only the gray test trims its input: " Grey" and "gray" are the same tag however the
    // collation treats the space.
    const QString left = QueryText::trimmed(a).toLower();
    const QString right = QueryText::trimmed(b).toLower();
    auto isGray = [](const QString& s) { return s == QLatin1String("gray") || s == QLatin1String("grey"); };
    return isGray(left) && isGray(right);
}

std::optional<QString> QueryFilters::tag() const {
    if (tags.isEmpty()) return std::nullopt;
    return tags.first();
}

void QueryFilters::setTag(const std::optional<QString>& value) {
    if (!value) {
        tags.clear();
        return;
    }
    // With red and blue stored, setting "Red" keeps both in their stored spelling, while setting
    // "green" leaves green alone.
    for (const QString& existing : tags)
        if (sameTag(*value, existing)) return;
    tags = QStringList{*value};
}

// Presence counts, not content: a text that is present but empty still makes the filters
// non-empty, whereas `kinds` must hold at least one entry.
bool QueryFilters::isEmpty() const {
    return !minModified && !maxModified && !pathSubstring && !pathPrefix && !minSize && !maxSize && !color
        && !provenance && !filenameSubstring && (!kinds || kinds->isEmpty()) && tags.isEmpty();
}

bool QueryFilters::matches(const QString& path, FileKind kind, double modified, qint64 size,
                           const std::optional<QStringList>& fileTags) const {
    if (kinds && !kinds->contains(kind)) return false;
    // Both ends of the time and size ranges are inclusive: with `minSize` 100, a file of 100
    // passes and one of 99 fails.
    if (minModified && modified < *minModified) return false;
    if (maxModified && modified > *maxModified) return false;
    if (minSize && size < *minSize) return false;
    if (maxSize && size > *maxSize) return false;
    if (filenameSubstring) {
        // Only the part after the last slash is searched, so "report" does not match
        // "/report/a.txt" here, though it would as a `pathSubstring`.
        const QString name = path.section(QLatin1Char('/'), -1);
        if (!name.contains(*filenameSubstring, Qt::CaseInsensitive)) return false;
    }
    if (pathSubstring && !path.contains(*pathSubstring, Qt::CaseInsensitive)) return false;
    if (pathPrefix && !pathPrefix->isEmpty()) {
        QString prefix = *pathPrefix;
        // One trailing slash is dropped so that "/a/b/" and "/a/b" act alike; the slash added back
        // below keeps "/a/b" from accepting "/a/bc/x". The root is left whole, because "/" plus
        // another slash would match no ordinary path. This comparison is case-sensitive.
        if (prefix != QLatin1String("/") && prefix.endsWith(QLatin1Char('/'))) prefix.chop(1);
        const bool inside = prefix == QLatin1String("/")
            ? path.startsWith(QLatin1Char('/'))
            : path == prefix || path.startsWith(prefix + QLatin1Char('/'));
        if (!inside) return false;
    }
    if (!tags.isEmpty()) {
        // The file is asked only when the caller has no tag names for it.
        if (fileTags && fileTags->isEmpty()) return false;
        // Every wanted tag must be found; one that is missing rejects the file.
        for (const QString& wanted : tags) {
            const bool found = fileTags ? std::any_of(fileTags->begin(), fileTags->end(),
                                                      [&](const QString& name) {
                                                          return QueryNeighbours::areTagsEqual(wanted, name);
                                                      })
                                        : QueryNeighbours::hasTag(wanted, path);
            if (!found) return false;
        }
    }
    // Kept last because `originMatches` inspects the file, which is wasted work once a cheaper
    // test has failed.
    if (provenance && !provenance->isEmpty() && !QueryNeighbours::originMatches(path, *provenance)) return false;
    return true;
}

bool QueryFilters::operator==(const QueryFilters& other) const {
    // Equal sizes keep the index into the other list in range. Order matters: red, blue differs
    // from blue, red.
    if (tags.size() != other.tags.size()) return false;
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (!QueryText::canonicallyEqual(tags[i], other.tags[i])) return false;
    return minModified == other.minModified && maxModified == other.maxModified
        && QueryText::canonicallyEqual(pathSubstring, other.pathSubstring)
        && QueryText::canonicallyEqual(pathPrefix, other.pathPrefix) && minSize == other.minSize
        && maxSize == other.maxSize && kinds == other.kinds && color == other.color
        && QueryText::canonicallyEqual(provenance, other.provenance)
        && QueryText::canonicallyEqual(filenameSubstring, other.filenameSubstring);
}
