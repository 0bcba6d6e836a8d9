// VaultItem: see VaultItem.h.
#include "prefs/VaultItem.h"
#include "Platform/StoreFile.h"

#include "Platform/Error.h"
#include "Platform/PathText.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QSet>

namespace {

// Seconds from 1970-01-01 to 2001-01-01 (UTC).
constexpr double referenceEpoch = 978307200;

// Marked noreturn because callers carry on as if the check had passed, for instance by using an
// iterator they have just tested.
[[noreturn]] void damaged(const QString& why) {
    throw TallowmereError(QStringLiteral("The private collection's registry is damaged: ") + why);
}

// A missing key and a value of another type are both refused; an empty string passes.
QString requireString(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) damaged(QStringLiteral("\"%1\" is missing or not text").arg(QLatin1String(key)));
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

// False for entries adopted without an origin and for any text that is not an absolute path.
bool VaultItem::isOriginalPathKnown() const {
    return originalPath.startsWith(QLatin1Char('/')) && originalPath != recoveredOrigin;
}

// Goes by the extension alone, in any case: "A.JPG" is an image, and an unknown or missing
// extension gives "doc".
QString VaultItem::kindOf(const QString& fileName) {
    static const QSet<QString> images{"jpg", "jpeg", "png", "heic", "webp", "gif", "tiff"};
    static const QSet<QString> videos{"mp4", "mov", "m4v", "mkv", "avi", "webm"};
    static const QSet<QString> audio{"mp3", "m4a", "wav", "aac", "flac"};
    const QString ext = PathText::extensionOf(fileName).toLower();
    if (images.contains(ext)) return QStringLiteral("image");
    if (videos.contains(ext)) return QStringLiteral("video");
    if (audio.contains(ext)) return QStringLiteral("audio");
    if (ext == QLatin1String("pdf")) return QStringLiteral("pdf");
    return QStringLiteral("doc");
}

QString VaultItem::idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Keeps a stored name to one entry of the folder: a slash or ".." could lead elsewhere, and a null
// character would end the path early in system calls.
bool VaultItem::isPlainFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// All or nothing: the first bad entry throws and no partial list is returned, so a later rewrite
// cannot silently drop the entries that failed. Unknown keys are ignored.
QList<VaultItem> VaultItem::decodeRegistry(const QByteArray& json) {
    const std::optional<nlohmann::json> parsed = StoreFile::parseJson(json);
    if (!parsed) damaged(QStringLiteral("not JSON"));
    const nlohmann::json& document = *parsed;
    if (!document.is_array()) damaged(QStringLiteral("not a list"));
    QList<VaultItem> items;
    for (const nlohmann::json& object : document) {
        if (!object.is_object()) damaged(QStringLiteral("an entry is not an object"));
        VaultItem item;
        const QString idText = requireString(object, "id");
        item.id = QUuid::fromString(idText);
        if (item.id.isNull()) damaged(QStringLiteral("\"%1\" is not an id").arg(idText));
        item.originalPath = requireString(object, "originalPath");
        item.fileName = requireString(object, "fileName");
        item.kind = requireString(object, "kind");
        item.vaultRelativePath = requireString(object, "vaultRelativePath");
        const auto size = object.find("fileSize");
        if (size == object.end() || !size->is_number()) damaged(QStringLiteral("\"fileSize\" is missing or not a number"));
        // Accepts a size written as a decimal number too, cutting off the fraction: 12.0 becomes
        // 12.
        item.fileSize = size->is_number_integer() ? size->get<qint64>() : qint64(size->get<double>());
        const auto added = object.find("addedAt");
        if (added == object.end() || !added->is_number()) damaged(QStringLiteral("\"addedAt\" is missing or not a number"));
        // The file counts seconds from 2001 and the program from 1970: a stored 0 becomes
        // 978307200 here, and encodeRegistry subtracts the same amount.
        item.addedAt = added->get<double>() + referenceEpoch;
        items.append(item);
    }
    return items;
}

// The counterpart of decodeRegistry: key names and the shift of addedAt must change in both
// together, or existing registries stop being readable.
QByteArray VaultItem::encodeRegistry(const QList<VaultItem>& items) {
    nlohmann::json document = nlohmann::json::array();
    for (const VaultItem& item : items) {
        document.push_back({{"id", idText(item.id).toStdString()},
                            {"originalPath", item.originalPath.toStdString()},
                            {"fileName", item.fileName.toStdString()},
                            {"fileSize", item.fileSize},
                            {"kind", item.kind.toStdString()},
                            {"vaultRelativePath", item.vaultRelativePath.toStdString()},
                            {"addedAt", item.addedAt - referenceEpoch}});
    }
    // "/" only occurs inside strings, where "\/" is its escaped form.
    std::string text = document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    QByteArray bytes;
    bytes.reserve(qsizetype(text.size()));
    for (char c : text) {
        // Turns "/a/b" into "\/a\/b", which a JSON parser reads back as the same text. The result
        // can outgrow the reserved size; the array then grows by itself.
        if (c == '/') bytes.append('\\');
        bytes.append(c);
    }
    return bytes;
}

// Mixes in the date and size as well as the id, so a changed entry generally hashes differently
// from its earlier state and should not be altered while it is a key in a hash.
size_t qHash(const VaultItem& item, size_t seed) {
    return qHashMulti(seed, item.id, item.originalPath, item.fileName, item.fileSize, item.kind,
                      item.vaultRelativePath, item.addedAt);
}
