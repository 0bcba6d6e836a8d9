// Serialising planned moves.
#include "organize/OrganizerAction.h"

#include <QUrl>
#include <stdexcept>

namespace {

std::string fileURL(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toStdString(); }

// The reverse of fileURL. A bare path such as "/a/b" has no file scheme and is refused. The error
// is one of the JSON library's own, so callers of fromJson can catch a single exception family.
QString pathOf(const nlohmann::json& value) {
    const QUrl url(QString::fromStdString(value.get<std::string>()));
    if (!url.isLocalFile())
        throw nlohmann::json::other_error::create(501, "not a file URL", &value);
    return url.toLocalFile();
}

} // namespace

nlohmann::ordered_json OrganizerAction::toJson() const {
    nlohmann::ordered_json json;
    json["id"] = id.toString(QUuid::WithoutBraces).toUpper().toStdString();
    json["sourceURL"] = fileURL(sourceURL);
    json["targetURL"] = fileURL(targetURL);
    json["folderName"] = folderName.toStdString();
    json["category"] = category.toStdString();
    // Created as an array so that an action without sidecars writes [] and not null. The
    // fingerprints below start as an object for the same reason, as fromJson accepts nothing else
    // there.
    auto sidecars = nlohmann::ordered_json::array();
    for (const QString& sidecar : sidecarURLs)
        sidecars.push_back(fileURL(sidecar));
    json["sidecarURLs"] = sidecars;
    json["isSelected"] = isSelected;
    if (sourceFingerprint)
        json["sourceFingerprint"] = sourceFingerprint->toJson();
    auto prints = nlohmann::ordered_json::object();
    // These keys stay plain paths, unlike the file URLs above, and fromJson reads them back
    // unconverted.
    for (auto it = sidecarFingerprints.cbegin(); it != sidecarFingerprints.cend(); ++it)
        prints[it.key().toStdString()] = it.value().toJson();
    json["sidecarFingerprints"] = prints;
    return json;
}

OrganizerAction OrganizerAction::fromJson(const nlohmann::json& json) {
    OrganizerAction action;
    action.id = QUuid::fromString(QString::fromStdString(json.at("id").get<std::string>()));
    // fromString reports malformed text by returning a null id, not by throwing, so it has to be
    // checked here.
    if (action.id.isNull())
        throw nlohmann::json::other_error::create(501, "bad id", &json);
    action.sourceURL = pathOf(json.at("sourceURL"));
    action.targetURL = pathOf(json.at("targetURL"));
    action.folderName = QString::fromStdString(json.at("folderName").get<std::string>());
    action.category = QString::fromStdString(json.at("category").get<std::string>());
    for (const auto& sidecar : json.at("sidecarURLs"))
        action.sidecarURLs.append(pathOf(sidecar));
    action.isSelected = json.at("isSelected").get<bool>();
    if (json.contains("sourceFingerprint"))
        action.sourceFingerprint = OrganizerFileFingerprint::fromJson(json.at("sourceFingerprint"));
    const auto& prints = json.at("sidecarFingerprints");
    // Without this check a null would be iterated as empty and pass for an action that has no
    // fingerprints.
    if (!prints.is_object())
        throw nlohmann::json::type_error::create(302, "sidecarFingerprints is not an object", &json);
    for (auto it = prints.begin(); it != prints.end(); ++it)
        action.sidecarFingerprints.insert(QString::fromStdString(it.key()), OrganizerFileFingerprint::fromJson(it.value()));
    return action;
}
