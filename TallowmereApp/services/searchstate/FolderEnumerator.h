// The shallow listing of one folder that the browsing window's folder feeds
// and its column browser show: subfolders with the number of entries they
// hold, applications, then plain files, filtered by kind, date, size and tag.
// The applications section lists the XDG application folders instead, the
// first folder winning for each application name. Runs on a worker thread;
// the listing is bounded and stops when its stop token is requested.
#pragma once

#include "Platform/Error.h"
#include "index/Model.h"
#include "search/SearchHit.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <vector>

// What a listing keeps.
struct FolderListingFilters {
    std::optional<QSet<FileKind>> kinds;  // plain files only
    std::optional<double> since;          // seconds since 1970; every entry
    std::optional<std::int64_t> minSize;  // not folders or applications
    std::optional<std::int64_t> maxSize;  // not folders or applications
    std::optional<QString> tag;           // tag names, letter case ignored
};

// A folder that exists but cannot be listed; the message is the system's
// description of the failure.
class FolderListingError : public TallowmereError {
public:
    using TallowmereError::TallowmereError;
};

class FolderEnumerator {
public:
    // Listing the applications section's folder
    // (StudioNavigationRules::applicationsFolder) lists `applicationRoots()`.
    // Entries examined per listed folder at most.
    static constexpr int maximumEntries = 50'000;
    // Entries counted per subfolder at most.
    static constexpr qint64 maximumCounted = 1'000'000;

    struct Listing {
        std::vector<SearchHit> hits;
        bool wasLimited = false;  // a folder held more than maximumEntries
    };

    // Throws FolderListingError when `folder` cannot be listed (an
    // application folder that cannot be listed is skipped instead). A
    // requested stop ends the listing early with what it has.
    static Listing list(const QString& folder, const FolderListingFilters& filters, std::stop_token stop = {},
                        const std::optional<QStringList>& applicationRoots = std::nullopt);

    // The XDG application folders that exist, most important first.
    static QStringList applicationRoots();

    // The kind a listed file gets from its extension (letter case ignored).
    static FileKind kindByExtension(const QString& path);

    // The listing order: folder hits by path, then application hits by path
    // (case-insensitive, locale-aware, not numeric-aware, stable), then the
    // plain files newest first (stable). Also the order of the tag feed.
    static void sortByPath(std::vector<SearchHit>& hits);
    static void sortNewestFirst(std::vector<SearchHit>& hits);
};
