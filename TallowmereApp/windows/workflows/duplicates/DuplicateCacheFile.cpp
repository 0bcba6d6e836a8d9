// The duplicate cache's JSON form.
#include "workflows/duplicates/DuplicateCacheFile.h"

#include "Platform/StoreFile.h"

#include <nlohmann/json.hpp>

namespace DuplicateCacheFile {

namespace {
// Turns a Payload into compact JSON and back, one function for each direction. Dates are shifted
// between the 1970 and 2001 epochs on the way, and strings pass through the UTF-8 helpers. While
// encode() writes whatever it is given, decode() checks the types as it goes and fills a local
// Payload that is returned only once every member has passed. A failed check or a thrown exception
// therefore never hands back a half-filled result.
std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}
QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
} // namespace

QByteArray encode(const Payload& payload) {
    nlohmann::json groups = nlohmann::json::array();
    for (const DuplicateGroup& group : payload.groups) groups.push_back(group.toJson());
    nlohmann::json custom = nlohmann::json::object();
    // JSON object keys must be strings, so the group id becomes the key and the item id stays an
    // integer value.
    for (const auto& [groupID, itemID] : payload.customKeepers) custom[utf8(groupID)] = itemID;
    nlohmann::json multi = nlohmann::json::object();
    for (const auto& [groupID, ids] : payload.multiKeepers) {
        nlohmann::json list = nlohmann::json::array();
        for (std::int64_t id : ids) list.push_back(id);
        multi[utf8(groupID)] = list;
    }
    nlohmann::json ignored = nlohmann::json::array();
    for (const QString& key : payload.ignoredGroupKeys) ignored.push_back(utf8(key));
    // The date is written relative to 2001: a scan at 978307260 seconds since 1970 is stored as
    // 60, and decode() adds the same offset back.
    const nlohmann::json object = {
        {"lastScanDate", payload.lastScanDate - referenceDateOffset},
        {"scannedFilesCount", payload.scannedFilesCount},
        {"visualImageCount", payload.visualImageCount},
        {"groups", groups},
        {"customKeepers", custom},
        {"multiKeepers", multi},
        {"ignoredGroupKeys", ignored},
    };
    // An indent of -1 gives one line without padding. The replace handler puts U+FFFD in place of
    // invalid UTF-8, where the default handler would throw and no text would be written.
    const std::string text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<Payload> decode(const QByteArray& text, QString* why) {
    // The default reason serves the plain type checks below. The lambda captures it by reference,
    // so a branch with a better message assigns it before calling unreadable().
    QString reason = QStringLiteral("a member has the wrong type");
    const auto unreadable = [&]() -> std::optional<Payload> {
        if (why) *why = reason;
        return std::nullopt;
    };
    try {
        QString notJson;
        const std::optional<nlohmann::json> parsed = StoreFile::parseJson(text, &notJson);
        if (!parsed) {
            reason = QStringLiteral("the text ") + notJson;
            return unreadable();
        }
        const nlohmann::json& object = *parsed;
        if (!object.is_object()) {
            reason = QStringLiteral("the text is not a JSON object");
            return unreadable();
        }
        Payload payload;
        // A missing key makes at() throw, which ends in the catch below. The two optional keys are
        // looked up with find() instead, so their absence leaves an empty container.
        const nlohmann::json& date = object.at("lastScanDate");
        if (!date.is_number()) return unreadable();
        payload.lastScanDate = date.get<double>() + referenceDateOffset;
        const nlohmann::json& scanned = object.at("scannedFilesCount");
        const nlohmann::json& images = object.at("visualImageCount");
        if (!scanned.is_number_integer() || !images.is_number_integer()) return unreadable();
        payload.scannedFilesCount = scanned.get<std::int64_t>();
        payload.visualImageCount = images.get<std::int64_t>();
        const nlohmann::json& groups = object.at("groups");
        if (!groups.is_array()) return unreadable();
        for (const nlohmann::json& group : groups) payload.groups.push_back(DuplicateGroup::fromJson(group));
        const nlohmann::json& custom = object.at("customKeepers");
        if (!custom.is_object()) return unreadable();
        for (const auto& [groupID, itemID] : custom.items()) {
            if (!itemID.is_number_integer()) return unreadable();
            payload.customKeepers[fromUtf8(groupID)] = itemID.get<std::int64_t>();
        }
        if (const auto multi = object.find("multiKeepers"); multi != object.end()) {
            if (!multi->is_object()) return unreadable();
            for (const auto& [groupID, ids] : multi->items()) {
                if (!ids.is_array()) return unreadable();
                // The set is created before its ids are read, so an empty list keeps its group key
                // with an empty set. Repeated ids collapse: [4, 4, 7] gives {4, 7}.
                std::set<std::int64_t>& set = payload.multiKeepers[fromUtf8(groupID)];
                for (const nlohmann::json& id : ids) {
                    if (!id.is_number_integer()) return unreadable();
                    set.insert(id.get<std::int64_t>());
                }
            }
        }
        if (const auto ignored = object.find("ignoredGroupKeys"); ignored != object.end()) {
            if (!ignored->is_array()) return unreadable();
            for (const nlohmann::json& key : *ignored) {
                if (!key.is_string()) return unreadable();
                payload.ignoredGroupKeys.insert(fromUtf8(key.get<std::string>()));
            }
        }
        return payload;
    } catch (const std::exception& error) {
        // Malformed JSON, a missing key, a wrong type or an unknown kind: the
        // whole file is unreadable.
        reason = QString::fromUtf8(error.what());
        return unreadable();
    }
}

} // namespace DuplicateCacheFile
