// What the stores of remembered files (pins, recently opened) share: the one
// form every stored path takes, the folder their files live in, the JSON
// form of their files (an array of objects, members sorted, pretty-printed,
// "/" written as "\/", dates as "YYYY-MM-DDTHH:MM:SSZ" in UTC), reading such
// a file with a clear message when it is damaged, writing it whole, the
// test for files on removable drives that are not mounted, and the services
// the stores ask for (tests pass their own).
#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

class PrivacyShieldStore;
class SecretVaultManager;
class ToastManager;
class UserDefaults;

struct RememberedFilesServices {
    ToastManager* toasts = nullptr;         // null: the shared one
    UserDefaults* defaults = nullptr;       // null: the standard user defaults
    PrivacyShieldStore* shield = nullptr;   // null: the shared one
    SecretVaultManager* vault = nullptr;    // null: the shared one
    std::function<void(const QString&)> log;  // null: the application log
    // The folders removable drives are mounted in; none: /media/$USER and
    // /run/media/$USER.
    std::optional<QStringList> volumeRoots;
    // The desktop's list of recently used files that an empty list of
    // recently opened files is filled from; none: the user's own.
    std::optional<QString> recentlyUsedFile;
    // The folders whose files the import from that list never takes; none:
    // the system and volatile ones (SystemRecentFiles::systemPlaces).
    std::optional<QStringList> recentSkippedPlaces;
};

namespace RememberedFiles {

// The folder of the stores' files: `directory` when given; in a development
// run (the standard defaults hold a "defaultsSuite" text) the folder "saved"
// in the settings' index folder; else the application-support folder.
QString storeFolder(const std::optional<QString>& directory);

QString isoDate(double secondsSince1970);
// The stored text of the date member `key`; throws std::runtime_error naming
// the member when the date is not a finite number or lies outside the years
// 1 to 9999 (its text would not read back).
std::string dateMember(const char* key, double secondsSince1970);
// Exactly "YYYY-MM-DDTHH:MM:SSZ"; none for any other form.
std::optional<double> parseIsoDate(const QString& text);

// The bytes of a stored array. Throws std::exception for a value JSON cannot
// hold (a number that is not finite).
QByteArray encode(const nlohmann::json& array);

// Reading a store's file: nothing there, the array, or why it is damaged.
struct Missing {};
struct Damaged {
    QString reason;
};
using ReadResult = std::variant<Missing, nlohmann::json, Damaged>;
ReadResult readArray(const QString& path);
// Writes a store's bytes whole over `path` (temporary file, flush, rename),
// creating its folder with the missing parents first (owner-only; folders
// already there keep their permissions). Returns why it failed, empty when
// the file was written. Any thread; the stores call it on their save queue.
QString writeFile(const QByteArray& bytes, const QString& path);

// The folders removable drives are mounted in: /media/$USER and
// /run/media/$USER.
QStringList defaultVolumeRoots();
// True when `path` lies on a drive below one of `roots` whose mount folder
// (the root's child on the way to `path`) is not there: the drive is not
// mounted. A path that is a root itself, or lies elsewhere, gives false.
bool isOnUnmountedVolume(const QString& path, const QStringList& roots);

// Keeps a copy of a damaged file beside it ("<name>.damaged", or with the
// time added when that exists) so that the next save loses nothing of it;
// returns the copy's path, empty on failure.
QString keepDamagedCopy(const QString& path);

// Required members throw std::runtime_error naming the member.
QString requiredString(const nlohmann::json& object, const char* key);
bool requiredBool(const nlohmann::json& object, const char* key);
qint64 requiredInt(const nlohmann::json& object, const char* key);
double requiredDate(const nlohmann::json& object, const char* key);
QMap<QString, QString> requiredInfo(const nlohmann::json& object, const char* key);
// Optional members: missing or null is none; a wrong type throws.
std::optional<QString> optionalString(const nlohmann::json& object, const char* key);
std::optional<qint64> optionalInt(const nlohmann::json& object, const char* key);
std::optional<double> optionalNumber(const nlohmann::json& object, const char* key);
std::optional<double> optionalDate(const nlohmann::json& object, const char* key);

nlohmann::json infoObject(const QMap<QString, QString>& info);

// The members every remembered result row stores (path, name, kind, where
// in the file it matched, cached facts, info, folder or not), written and
// read the same way by each store. Throws for a number JSON cannot hold.
template <typename Item>
void writeRowMembers(nlohmann::json& object, const Item& item) {
    const auto finite = [](const char* key, double value) {
        if (!std::isfinite(value))
            throw std::runtime_error(std::string("the value of \"") + key + "\" is not a finite number");
        return value;
    };
    object["filePath"] = item.filePath.toStdString();
    object["fileName"] = item.fileName.toStdString();
    object["kindRaw"] = item.kindRaw.toStdString();
    object["info"] = infoObject(item.info);
    object["isFolder"] = item.isFolder;
    if (item.segmentRaw) object["segmentRaw"] = item.segmentRaw->toStdString();
    if (item.segmentID) object["segmentID"] = *item.segmentID;
    if (item.loc) object["loc"] = finite("loc", *item.loc);
    if (item.locEnd) object["locEnd"] = finite("locEnd", *item.locEnd);
    if (item.focus) object["focus"] = finite("focus", *item.focus);
    if (item.excerpt) object["excerpt"] = item.excerpt->toStdString();
    if (item.cachedSize) object["cachedSize"] = *item.cachedSize;
    if (item.cachedModified) object["cachedModified"] = dateMember("cachedModified", *item.cachedModified);
}

template <typename Item>
void readRowMembers(const nlohmann::json& object, Item& item) {
    item.filePath = requiredString(object, "filePath");
    item.fileName = requiredString(object, "fileName");
    item.kindRaw = requiredString(object, "kindRaw");
    item.segmentRaw = optionalString(object, "segmentRaw");
    item.segmentID = optionalInt(object, "segmentID");
    item.loc = optionalNumber(object, "loc");
    item.locEnd = optionalNumber(object, "locEnd");
    item.focus = optionalNumber(object, "focus");
    item.excerpt = optionalString(object, "excerpt");
    item.cachedSize = optionalInt(object, "cachedSize");
    item.cachedModified = optionalDate(object, "cachedModified");
    item.info = requiredInfo(object, "info");
    item.isFolder = requiredBool(object, "isFolder");
}

// A store's file read into its items: nothing there, the items, or a
// damaged file with which file and why (`damage`) and where its copy is kept
// (`copyNote`), so that the store can log it and start empty.
template <typename Item>
struct ReadItems {
    bool missing = false;
    std::optional<std::vector<Item>> items;
    QString damage;
    QString copyNote;
};

template <typename Item, typename Decode>
ReadItems<Item> readItems(const QString& path, Decode decode) {
    ReadItems<Item> result;
    const ReadResult read = readArray(path);
    if (std::holds_alternative<Missing>(read)) {
        result.missing = true;
        return result;
    }
    QString reason;
    std::vector<Item> decoded;
    if (const auto* damaged = std::get_if<Damaged>(&read)) {
        reason = damaged->reason;
    } else {
        try {
            for (const nlohmann::json& element : std::get<nlohmann::json>(read)) decoded.push_back(decode(element));
        } catch (const std::exception& error) {
            reason = QString::fromUtf8(error.what());
        }
    }
    if (reason.isEmpty()) {
        result.items = std::move(decoded);
        return result;
    }
    const QString copy = keepDamagedCopy(path);
    result.damage = QStringLiteral("%1 %2").arg(path, reason);
    result.copyNote = copy.isEmpty() ? QStringLiteral(" (no copy of the damaged file could be made)")
                                     : QStringLiteral(" (the damaged file is kept as %1)").arg(copy);
    return result;
}

// A path ending in ".app", or a URL whose extension is "app". There are no
// file packages on this platform, so nothing else counts.
bool isPackageOrApp(const QString& path, const std::optional<QString>& url = std::nullopt);

} // namespace RememberedFiles
