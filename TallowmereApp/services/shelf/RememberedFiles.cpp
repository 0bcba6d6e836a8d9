// The shared form of the remembered-files stores' paths, folders and files.
#include "shelf/RememberedFiles.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/StoreFile.h"
#include "Platform/UserDefaults.h"
#include "Platform/WriteReplacing.h"
#include "appcore/AppSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <stdexcept>

namespace RememberedFiles {

namespace {

// Does not return, so the readers below can use a value right after their check. The text names
// the member, for example: member "openCount" is missing.
[[noreturn]] void wrong(const char* key, const char* what) {
    throw std::runtime_error(std::string("member \"") + key + "\" " + what);
}

// Treats an absent member and a null one alike. The pointer leads into `object` and is valid only
// as long as that is.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

// Null counts as missing here too, so a mandatory member cannot be satisfied by writing null.
const nlohmann::json& required(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) wrong(key, "is missing");
    return *found;
}

} // namespace

// An explicit directory wins, then a "saved" folder under the index directory when the defaults
// name a suite, and last the application support folder.
QString storeFolder(const std::optional<QString>& directory) {
    if (directory) return *directory;
    if (UserDefaults::standard().text(QStringLiteral("defaultsSuite")))
        return AppSettings::load().indexDirectory + QStringLiteral("/saved");
    return AppPaths::applicationSupport();
}

QString isoDate(double secondsSince1970) {
    // `floor` rounds towards the past on both sides of 1970: -0.5 becomes -1 and gives
    // 1969-12-31T23:59:59Z, where the cast alone would cut it to 0 and name the next day.
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(secondsSince1970)), QTimeZone::utc())
        .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ"));
}

std::string dateMember(const char* key, double secondsSince1970) {
    // Only what reads back: four-digit years, from 0001-01-01 to 9999-12-31.
    // A date past them would make the whole file unreadable at the next start.
    if (!std::isfinite(secondsSince1970)) wrong(key, "is not a finite date");
    // The upper bound is the first second of the year 10000 and is itself refused; 253402300799.9
    // still passes, as `isoDate` floors it to the last second of 9999.
    if (secondsSince1970 < -62'135'596'800.0 || secondsSince1970 >= 253'402'300'800.0)
        wrong(key, "is a date outside the years 1 to 9999");
    return isoDate(secondsSince1970).toStdString();
}

// The pattern fixes the exact shape, which `Qt::ISODate` alone would accept more loosely; the
// parser then refuses impossible values such as month 13, which the pattern lets through.
std::optional<double> parseIsoDate(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!form.match(text).hasMatch()) return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    if (!date.isValid()) return std::nullopt;
    return double(date.toSecsSinceEpoch());
}

// May throw: `dump` refuses strings that are not valid UTF-8, so callers have to catch. The text
// "a/b" is written as "a\/b", and a JSON parser reads it back as "a/b".
QByteArray encode(const nlohmann::json& array) {
    // Objects keep their members sorted by name. "/" appears only inside
    // strings in this JSON, so writing every one of them escaped is exact.
    QByteArray bytes = QByteArray::fromStdString(array.dump(2));
    bytes.replace("/", "\\/");
    return bytes;
}

// Keeps a missing file apart from a damaged one, so callers can start quietly in the first case
// and report the second. Valid JSON that is not an array counts as damaged.
ReadResult readArray(const QString& path) {
    StoreFile::Json read = StoreFile::readJson(path);
    if (std::holds_alternative<StoreFile::Missing>(read)) return Missing{};
    if (const auto* damaged = std::get_if<StoreFile::Damaged>(&read)) return Damaged{damaged->reason};
    nlohmann::json& document = std::get<nlohmann::json>(read);
    if (!document.is_array()) return Damaged{QStringLiteral("does not hold a list")};
    // `document` is a reference into `read`, so returning it without the move would copy the whole
    // tree.
    return std::move(document);
}

// Turns exceptions into text so that it can run as a queued job: an empty result means success,
// anything else is the reason. The file is readable and writable by its owner only.
QString writeFile(const QByteArray& bytes, const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    try {
        // Only a folder that is missing is made (and made private); one the
        // user set up keeps its permissions, so a write-protected folder
        // makes the save fail instead of being opened up.
        if (!FileSystem::isDirectory(folder)) FileSystem::createPrivateFolder(folder);
        writeReplacing(bytes, path, 0600);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QStringList defaultVolumeRoots() {
    QString user = qEnvironmentVariable("USER");
    // Without USER the last part of the home path serves as the name. With neither there are no
    // roots, and `isOnUnmountedVolume` then answers false for every path.
    if (user.isEmpty()) user = QFileInfo(AppPaths::home()).fileName();
    if (user.isEmpty()) return {};
    return {QStringLiteral("/media/") + user, QStringLiteral("/run/media/") + user};
}

// Takes the first folder below a root as the drive and asks whether it exists: for the root
// "/media/user" and "/media/user/USB/a.txt" it looks for "/media/user/USB". The mount table is not
// read, so a leftover folder of that name counts as mounted.
bool isOnUnmountedVolume(const QString& path, const QStringList& roots) {
    for (const QString& root : roots) {
        const QString base = PathText::standardized(root);
        // The added slash keeps "/media/user2/x" from matching the root "/media/user". Empty roots
        // and "/" are passed over.
        if (base.isEmpty() || base == QLatin1String("/") || !path.startsWith(base + QLatin1Char('/'))) continue;
        const QString volume = path.mid(base.size() + 1).section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
        // The path is the root with nothing but slashes after it, so it names no drive.
        if (volume.isEmpty()) return false;
        return !FileSystem::exists(base + QLatin1Char('/') + volume);
    }
    return false;
}

// Returns where the damaged content was put, or an empty string when it could not be read or
// written. Regular content is copied, so the original stays in place.
QString keepDamagedCopy(const QString& path) {
    // A store that is a link is set aside as the link itself: its target is
    // someone else's file, neither read nor copied into the store's folder.
    const StoreFile::Bytes read = StoreFile::readBytes(path);
    const auto* damaged = std::get_if<StoreFile::Damaged>(&read);
    if (damaged && damaged->link) return StoreFile::setAside(path);
    const auto* bytes = std::get_if<QByteArray>(&read);
    if (!bytes) return QString();
    // An earlier damaged copy is kept too: a later one gets the time in its name.
    QString copy = path + QStringLiteral(".damaged");
    // `exists` follows links and is false for a dangling one; the second test finds that link, so
    // its name is not reused.
    if (QFileInfo::exists(copy) || QFileInfo(copy).isSymLink())
        copy += QDateTime::currentDateTimeUtc().toString(QStringLiteral("-yyyyMMdd-HHmmss-zzz"));
    try {
        writeReplacing(*bytes, copy, 0600);
    } catch (const std::exception&) {
        return QString();
    }
    return copy;
}

QString requiredString(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = required(object, key);
    if (!value.is_string()) wrong(key, "is not text");
    return QString::fromStdString(value.get<std::string>());
}

bool requiredBool(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = required(object, key);
    if (!value.is_boolean()) wrong(key, "is not true or false");
    return value.get<bool>();
}

qint64 requiredInt(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = required(object, key);
    // Tests the JSON type, not the value: 3 is accepted and 3.0 is refused.
    if (!value.is_number_integer()) wrong(key, "is not a whole number");
    return value.get<qint64>();
}

double requiredDate(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = required(object, key);
    if (!value.is_string()) wrong(key, "is not a date");
    const auto date = parseIsoDate(QString::fromStdString(value.get<std::string>()));
    if (!date) wrong(key, "is not a date of the form YYYY-MM-DDTHH:MM:SSZ");
    return *date;
}

// One value that is not text rejects the whole object; no partial map is returned.
QMap<QString, QString> requiredInfo(const nlohmann::json& object, const char* key) {
    const nlohmann::json& value = required(object, key);
    if (!value.is_object()) wrong(key, "is not an object");
    QMap<QString, QString> info;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!it.value().is_string()) wrong(key, "holds a value that is not text");
        info.insert(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    }
    return info;
}

// Absent or null gives no value, but a member of the wrong type still throws, so damage is not
// mistaken for an omitted member. The optional readers below do the same.
std::optional<QString> optionalString(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) wrong(key, "is not text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> optionalInt(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number_integer()) wrong(key, "is not a whole number");
    return value->get<qint64>();
}

std::optional<double> optionalNumber(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (!value) return std::nullopt;
    // Accepts whole numbers too, so 12 reads as 12.0.
    if (!value->is_number()) wrong(key, "is not a number");
    return value->get<double>();
}

std::optional<double> optionalDate(const nlohmann::json& object, const char* key) {
    const nlohmann::json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) wrong(key, "is not a date");
    const auto date = parseIsoDate(QString::fromStdString(value->get<std::string>()));
    if (!date) wrong(key, "is not a date of the form YYYY-MM-DDTHH:MM:SSZ");
    return date;
}

nlohmann::json infoObject(const QMap<QString, QString>& info) {
    // Starts as an explicit object so that an empty map is written as {}. A default value would be
    // null, which `requiredInfo` reports as missing.
    nlohmann::json object = nlohmann::json::object();
    for (auto it = info.cbegin(); it != info.cend(); ++it) object[it.key().toStdString()] = it.value().toStdString();
    return object;
}

// Judges by name alone and never asks the disk, so it also works for files that are gone. The path
// must end in ".app" exactly; only the optional address is compared without regard to case, so
// "Tool.APP" passes only when given as `url`.
bool isPackageOrApp(const QString& path, const std::optional<QString>& url) {
    if (path.endsWith(QStringLiteral(".app"))) return true;
    if (url && QFileInfo(*url).suffix().toLower() == QLatin1String("app")) return true;
    return false;
}

} // namespace RememberedFiles
