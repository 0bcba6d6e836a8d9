/*
 * Converts a file item to JSON and back. Reading is all or nothing: a required key that is missing
 * or of the wrong type, or an optional one that is present but unusable, rejects the whole item
 * instead of filling in a default.
 */
#include "tags/SourceFileItem.h"

#include "tags/ProvenanceInspector.h"

#include <nlohmann/json.hpp>

nlohmann::json SourceFileItem::toJson() const {
    nlohmann::json json;
    json["id"] = id.toString(QUuid::WithoutBraces).toStdString();
    json["url"] = url.toStdString();
    json["name"] = name.toStdString();
    json["path"] = path.toStdString();
    json["size"] = size;
    json["modified"] = modified;
    json["source"] = source.toJson();
    // Unset optionals are left out, not written as null, because fromJson refuses a key that is
    // present without a string.
    if (platform) json["platform"] = toText(*platform).toStdString();
    if (originDomain) json["originDomain"] = originDomain->toStdString();
    if (whereFromURL) json["whereFromURL"] = ProvenanceInspector::redactedAddress(*whereFromURL).toStdString();
    json["isMissing"] = isMissing;
    return json;
}

std::optional<SourceFileItem> SourceFileItem::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto text = [&](const char* key) -> std::optional<QString> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    SourceFileItem item;
    const auto id = text("id"), url = text("url"), name = text("name"), path = text("path");
    if (!id || !url || !name || !path) return std::nullopt;
    // Malformed text yields a null UUID, so the next check refuses both bad text and an all-zero
    // id.
    item.id = QUuid::fromString(*id);
    if (item.id.isNull()) return std::nullopt;
    item.url = *url;
    item.name = *name;
    item.path = *path;
    const auto size = json.find("size");
    const auto modified = json.find("modified");
    const auto missing = json.find("isMissing");
    const auto source = json.find("source");
    // The size must be a JSON integer, so 12.0 is refused, while the modified time may be an
    // integer or a fraction.
    if (size == json.end() || !size->is_number_integer() || modified == json.end() || !modified->is_number() ||
        missing == json.end() || !missing->is_boolean() || source == json.end())
        return std::nullopt;
    item.size = size->get<qint64>();
    item.modified = modified->get<double>();
    item.isMissing = missing->get<bool>();
    const auto decodedSource = DiscoveredSource::fromJson(*source);
    if (!decodedSource) return std::nullopt;
    item.source = *decodedSource;
    if (json.contains("platform")) {
        const auto platformText = text("platform");
        if (!platformText) return std::nullopt;
        // A platform text this build does not know rejects the item, so renaming a platform's text
        // makes items saved with the old one unreadable.
        item.platform = fromText<SourcePlatform>(*platformText);
        if (!item.platform) return std::nullopt;
    }
    if (json.contains("originDomain")) {
        item.originDomain = text("originDomain");
        if (!item.originDomain) return std::nullopt;
    }
    if (json.contains("whereFromURL")) {
        item.whereFromURL = text("whereFromURL");
        if (!item.whereFromURL) return std::nullopt;
    }
    return item;
}
