// One indexed file that may take part in a duplicate group, as the searcher's
// duplicate-candidate query makes it and the duplicate scans group it, with
// its JSON object form ("id", "path", "size", "modified", and "width" and
// "height" only when known). Plain value, no I/O.
#pragma once

#include <QString>
#include <QUrl>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

struct DuplicateItem {
    std::int64_t id = 0;  // the file's row id in the index
    QString path;         // absolute POSIX path
    std::int64_t size = 0;
    double modified = 0;  // seconds since 1970
    std::optional<std::int64_t> width;
    std::optional<std::int64_t> height;

    bool operator==(const DuplicateItem&) const = default;

    QUrl url() const { return QUrl::fromLocalFile(path); }
    QString name() const;
    QString formattedSize() const;

    nlohmann::json toJson() const;
    // Throws TallowmereError when a required key is missing or has the wrong type.
    static DuplicateItem fromJson(const nlohmann::json& object);
};
