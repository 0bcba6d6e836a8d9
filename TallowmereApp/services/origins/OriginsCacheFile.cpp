/*
 * Turns the origins grouping into compact JSON bytes and back, and trims a loaded grouping to the
 * paths still wanted. Encoding and decoding mirror each other: every date loses the 1970 to 2001
 * offset on the way out and regains it on the way in, so both sides must change together. Decoding
 * is all or nothing, and the first value that fails a check ends it without a payload. Nothing
 * here keeps state between calls.
 */
#include "origins/OriginsCacheFile.h"

#include "origins/OriginsPathRule.h"

#include <QDir>
#include "Platform/StoreFile.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// The tags' own item form counts dates from 1970 and writes ids in lower
// case; the cache file wants them from 2001 and in upper case.
json itemToCache(const SourceFileItem& item)
{
    json object = item.toJson();
    object["id"] = item.id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    // A file modified at 978307260 is stored as 60; a date before 2001 becomes negative, which
    // decoding takes like any other number.
    object["modified"] = item.modified - OriginsCacheFile::secondsFrom1970To2001;
    return object;
}

std::optional<SourceFileItem> itemFromCache(const json& object)
{
    auto item = SourceFileItem::fromJson(object);
    if (!item) return std::nullopt;
    // Until this line the item holds the file's count from 2001, because the tags' reader takes
    // the number as it stands.
    item->modified += OriginsCacheFile::secondsFrom1970To2001;
    return item;
}

} // namespace

namespace OriginsCacheFile {

QByteArray encode(const OriginsCachePayload& payload)
{
    json clusters = json::array();
    for (const DiscoveredSourceCluster& cluster : payload.clusters) {
        json items = json::array();
        for (const SourceFileItem& item : cluster.items) items.push_back(itemToCache(item));
        clusters.push_back(json{{"source", cluster.source.toJson()}, {"items", std::move(items)}});
    }
    // The roots and the folder dates are written even when the payload has none, so an absent
    // value comes back from `decode` as an empty one.
    json roots = json::array();
    if (payload.scannedRootPaths)
        for (const QString& root : *payload.scannedRootPaths) roots.push_back(root.toStdString());
    json dates = json::object();
    if (payload.folderModificationDates)
        for (auto it = payload.folderModificationDates->cbegin(); it != payload.folderModificationDates->cend(); ++it)
            dates[it.key().toStdString()] = it.value() - secondsFrom1970To2001;
    const json object{{"lastScanDate", payload.lastScanDate - secondsFrom1970To2001},
                      {"scannedFilesCount", payload.scannedFilesCount},
                      {"clusters", std::move(clusters)},
                      {"scannedRootPaths", std::move(roots)},
                      {"folderModificationDates", std::move(dates)}};
    return QByteArray::fromStdString(object.dump());
}

std::optional<OriginsCachePayload> decode(const QByteArray& bytes)
{
    const std::optional<json> parsed = StoreFile::parseJson(bytes);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const json& object = *parsed;
    const auto date = object.find("lastScanDate");
    const auto count = object.find("scannedFilesCount");
    const auto clusters = object.find("clusters");
    // The count must be a JSON integer, so 12.0 is refused, while a date may be written as 12 or
    // 12.5.
    if (date == object.end() || !date->is_number() || count == object.end() || !count->is_number_integer() ||
        clusters == object.end() || !clusters->is_array())
        return std::nullopt;
    OriginsCachePayload payload;
    payload.lastScanDate = date->get<double>() + secondsFrom1970To2001;
    payload.scannedFilesCount = count->get<qint64>();
    for (const json& cluster : *clusters) {
        if (!cluster.is_object()) return std::nullopt;
        const auto source = cluster.find("source");
        const auto items = cluster.find("items");
        if (source == cluster.end() || items == cluster.end() || !items->is_array()) return std::nullopt;
        auto decodedSource = DiscoveredSource::fromJson(*source);
        if (!decodedSource) return std::nullopt;
        DiscoveredSourceCluster decoded{*decodedSource, {}};
        for (const json& item : *items) {
            auto decodedItem = itemFromCache(item);
            // One unreadable item gives up the clusters decoded so far as well, so a caller never
            // gets part of a grouping.
            if (!decodedItem) return std::nullopt;
            decoded.items.append(std::move(*decodedItem));
        }
        payload.clusters.append(std::move(decoded));
    }
    // This key and the folder dates may be missing, which leaves their optionals unset; present
    // with the wrong type, they reject the file.
    if (const auto roots = object.find("scannedRootPaths"); roots != object.end()) {
        if (!roots->is_array()) return std::nullopt;
        QStringList list;
        for (const json& root : *roots) {
            if (!root.is_string()) return std::nullopt;
            list << QString::fromStdString(root.get<std::string>());
        }
        payload.scannedRootPaths = list;
    }
    if (const auto dates = object.find("folderModificationDates"); dates != object.end()) {
        if (!dates->is_object()) return std::nullopt;
        QHash<QString, double> map;
        for (auto it = dates->begin(); it != dates->end(); ++it) {
            if (!it->is_number()) return std::nullopt;
            map.insert(QString::fromStdString(it.key()), it->get<double>() + secondsFrom1970To2001);
        }
        payload.folderModificationDates = map;
    }
    return payload;
}

QString standardizedPath(const QString& path)
{
    if (path.isEmpty()) return path;
    // Works on the text alone, so symbolic links are not followed: "/a/./b/../c/" becomes "/a/c".
    QString clean = QDir::cleanPath(path);
    while (clean.size() > 1 && clean.endsWith(u'/')) clean.chop(1);
    return clean;
}

QList<DiscoveredSourceCluster> filtered(const QList<DiscoveredSourceCluster>& clusters, const QSet<QString>& roots)
{
    const auto underARoot = [&](const QString& path) {
        if (roots.isEmpty()) return true;
        // Only the item's path is standardized here; the roots are compared as given and must
        // already be in that form.
        const QString standard = standardizedPath(path);
        for (const QString& root : roots) {
            if (standard == root) return true;
            // The closing slash keeps root "/home/a" from matching "/home/ab/x". Root "/" is used
            // as it is, since "//" would match no standardized path.
            const QString prefix = root.endsWith(u'/') ? root : root + u'/';
            if (standard.startsWith(prefix)) return true;
        }
        return false;
    };
    QList<DiscoveredSourceCluster> kept;
    for (const DiscoveredSourceCluster& cluster : clusters) {
        DiscoveredSourceCluster copy{cluster.source, {}};
        for (const SourceFileItem& item : cluster.items)
            if (!OriginsPathRule::isTransientOrIgnoredPath(item.path) && underARoot(item.path)) copy.items.append(item);
        if (!copy.items.isEmpty()) kept.append(std::move(copy));
    }
    return kept;
}

} // namespace OriginsCacheFile
