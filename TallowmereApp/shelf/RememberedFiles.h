// What the stores of remembered files (pins, recently opened) share: the one
// form every stored path takes, the folder their files live in, the JSON
// form of their files (an array of objects, members sorted, pretty-printed,
// "/" written as "\/", dates as "YYYY-MM-DDTHH:MM:SSZ" in UTC), reading such
// a file with a clear message when it is damaged, and the services the stores
// ask for (tests pass their own).
#pragma once

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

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
};

namespace RememberedFiles {

// Absolute, "." and ".." resolved by name, no repeated or trailing "/"
// (links are not followed).
QString standardizedPath(const QString& path);
QString lastComponent(const QString& path);

// The folder of the stores' files: `directory` when given; in a development
// run (the standard defaults hold a "defaultsSuite" text) the folder "saved"
// in the settings' index folder; else the application-support folder.
QString storeFolder(const std::optional<QString>& directory);

QString isoDate(double secondsSince1970);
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

// A path ending in ".app", or a URL whose extension is "app". There are no
// file packages on this platform, so nothing else counts.
bool isPackageOrApp(const QString& path, const std::optional<QString>& url = std::nullopt);

} // namespace RememberedFiles
