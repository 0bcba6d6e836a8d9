// The collection records, their derived rules and their JSON form.
#include "collections/CollectionRecords.h"

#include "components/ResultRow.h"
#include "index/Model.h"
#include "Platform/StoreFile.h"

#include <nlohmann/json.hpp>

#include <QFileInfo>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cmath>
#include <stdexcept>
#include <string>

namespace {

using Json = nlohmann::json;

// The member checks below report through here, giving text such as: the member "page" is not a
// whole number. It never returns, so callers can use the value right after their check.
[[noreturn]] void wrong(const char* key, const char* problem) {
    throw std::runtime_error(std::string("the member \"") + key + "\" " + problem);
}

// An explicit null counts the same as an absent member. The pointer refers into `object` and is
// valid only while that lives. find() on something other than an object also finds nothing, which
// is why the record readers test is_object() first: otherwise the error would wrongly name a
// missing member.
const Json* member(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

const Json& required(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) wrong(key, "is missing");
    return *value;
}

QString requiredString(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_string()) wrong(key, "is not text");
    return QString::fromStdString(value.get<std::string>());
}

// Whole numbers pass too, so a date stored without a decimal point still reads.
double requiredNumber(const Json& object, const char* key) {
    const Json& value = required(object, key);
    if (!value.is_number()) wrong(key, "is not a number");
    return value.get<double>();
}

// Only absence gives nullopt. A member that is present with the wrong type throws, here and in the
// other optional readers, so damage is not mistaken for a value left out.
std::optional<QString> optionalString(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) wrong(key, "is not text");
    return QString::fromStdString(value->get<std::string>());
}

std::optional<double> optionalNumber(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    if (!value->is_number()) wrong(key, "is not a number");
    return value->get<double>();
}

std::optional<qint64> optionalInteger(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return std::nullopt;
    // Tests the type as parsed, not the value: 3 passes, while 3.0 is a floating-point number and
    // is refused.
    if (!value->is_number_integer()) wrong(key, "is not a whole number");
    // The parser holds non-negative integers as unsigned, so one above INT64_MAX, such as
    // 9223372036854775808, would turn negative in the conversion to qint64. Negative input is
    // stored signed and skips this test.
    if (value->is_number_unsigned() && value->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        wrong(key, "is too large");
    return value->get<qint64>();
}

// Absent reads as false, so a record without the flag loads as not pinned.
bool optionalBool(const Json& object, const char* key) {
    const Json* value = member(object, key);
    if (!value) return false;
    if (!value->is_boolean()) wrong(key, "is not true or false");
    return value->get<bool>();
}

QUuid requiredUuid(const Json& object, const char* key) {
    const QString text = requiredString(object, key);
    const QUuid id = QUuid::fromString(text);
    static const QString nil = QStringLiteral("00000000-0000-0000-0000-000000000000");
    // fromString() answers the null UUID for text it cannot read, so a null result is accepted
    // only when the text really spells the nil UUID. The length test refuses the form with braces,
    // which has 38 characters.
    if (text.size() != 36 || (id.isNull() && text != nil)) wrong(key, "is not a UUID");
    return id;
}

// Turns a stored date into the form used in memory: a stored 0 becomes 978307200. storedDate() is
// the inverse, and both must be applied to the same members or dates shift by 31 years on each
// round trip.
double fromStoredDate(double seconds) {
    return seconds + CollectionFiles::referenceDateOffset;
}

// The JSON library writes NaN and infinity as null, which member() reads as absent. An optional
// value would vanish unnoticed, and a required one such as `addedAt` would make the whole file
// unreadable, so encoding stops here instead.
double finite(const char* key, double value) {
    if (!std::isfinite(value)) wrong(key, "is not a finite number");
    return value;
}

double storedDate(const char* key, double secondsSince1970) {
    return finite(key, secondsSince1970 - CollectionFiles::referenceDateOffset);
}

std::string uuidText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// Required members are written even when empty, and the optional ones only when set. Json keeps
// its keys sorted, so the order of these lines does not affect the file. A new field must be added
// here and in itemFromJson().
Json itemJson(const CollectionItem& item) {
    Json object{{"id", uuidText(item.id)},
                {"filePath", item.filePath.toStdString()},
                {"fileName", item.fileName.toStdString()},
                {"kind", item.kind.toStdString()},
                {"addedAt", storedDate("addedAt", item.addedAt)}};
    // `moment` and `momentEnd` are plain numbers and are not shifted by the date offset, unlike
    // `addedAt` and `cachedModified`.
    if (item.moment) object["moment"] = finite("moment", *item.moment);
    if (item.momentEnd) object["momentEnd"] = finite("momentEnd", *item.momentEnd);
    if (item.page) object["page"] = *item.page;
    if (item.excerpt) object["excerpt"] = item.excerpt->toStdString();
    if (item.cachedSize) object["cachedSize"] = *item.cachedSize;
    if (item.cachedModified) object["cachedModified"] = storedDate("cachedModified", *item.cachedModified);
    return object;
}

// Any throw here passes up through collectionFromJson() to decodeCollections(), so one bad entry
// rejects the whole list.
CollectionItem itemFromJson(const Json& object) {
    if (!object.is_object()) throw std::runtime_error("an item is not an object");
    CollectionItem item;
    item.id = requiredUuid(object, "id");
    item.filePath = requiredString(object, "filePath");
    item.fileName = requiredString(object, "fileName");
    item.kind = requiredString(object, "kind");
    item.moment = optionalNumber(object, "moment");
    item.momentEnd = optionalNumber(object, "momentEnd");
    item.page = optionalInteger(object, "page");
    item.excerpt = optionalString(object, "excerpt");
    item.addedAt = fromStoredDate(requiredNumber(object, "addedAt"));
    item.cachedSize = optionalInteger(object, "cachedSize");
    if (const auto modified = optionalNumber(object, "cachedModified")) item.cachedModified = fromStoredDate(*modified);
    return item;
}

Json collectionJson(const ProjectCollection& collection) {
    // Starts as an explicit array because a default Json is null: a collection without entries is
    // written with [] and not null.
    Json items = Json::array();
    for (const CollectionItem& item : collection.items) items.push_back(itemJson(item));
    return Json{{"id", uuidText(collection.id)},
                {"name", collection.name.toStdString()},
                {"createdAt", storedDate("createdAt", collection.createdAt)},
                {"isPinned", collection.isPinned},
                {"items", std::move(items)}};
}

ProjectCollection collectionFromJson(const Json& object) {
    if (!object.is_object()) throw std::runtime_error("a collection is not an object");
    ProjectCollection collection;
    collection.id = requiredUuid(object, "id");
    collection.name = requiredString(object, "name");
    collection.createdAt = fromStoredDate(requiredNumber(object, "createdAt"));
    collection.isPinned = optionalBool(object, "isPinned");
    // A collection without the member, or with null, loads with no entries. Any other value that
    // is not a list is an error.
    if (const Json* items = member(object, "items")) {
        if (!items->is_array()) wrong("items", "is not a list");
        for (const Json& item : *items) collection.items.push_back(itemFromJson(item));
    }
    return collection;
}

Json binJson(const SmartBin& bin) {
    Json object{{"id", uuidText(bin.id)},
                {"name", bin.name.toStdString()},
                {"query", bin.query.toStdString()},
                {"createdAt", storedDate("createdAt", bin.createdAt)},
                {"isPinned", bin.isPinned}};
    // Only unset filters are left out. A filter set to an empty string is written as such, so the
    // two states survive a round trip, although fullQueryString() treats them alike.
    const auto put = [&object](const char* key, const std::optional<QString>& value) {
        if (value) object[key] = value->toStdString();
    };
    put("kindFilter", bin.kindFilter);
    put("dateFilter", bin.dateFilter);
    put("folderScope", bin.folderScope);
    put("sourceFilter", bin.sourceFilter);
    put("sizeFilter", bin.sizeFilter);
    return object;
}

SmartBin binFromJson(const Json& object) {
    // As with the other records, the shape is tested before any member is read, so the message
    // names the real problem.
    if (!object.is_object()) throw std::runtime_error("a smart bin is not an object");
    SmartBin bin;
    bin.id = requiredUuid(object, "id");
    bin.name = requiredString(object, "name");
    bin.query = requiredString(object, "query");
    bin.kindFilter = optionalString(object, "kindFilter");
    bin.dateFilter = optionalString(object, "dateFilter");
    bin.folderScope = optionalString(object, "folderScope");
    bin.sourceFilter = optionalString(object, "sourceFilter");
    bin.sizeFilter = optionalString(object, "sizeFilter");
    bin.createdAt = fromStoredDate(requiredNumber(object, "createdAt"));
    bin.isPinned = optionalBool(object, "isPinned");
    return bin;
}

// dump() without an indent puts no white space between the elements, which gives the compact form.
QByteArray compact(const Json& array) {
    // "/" appears only inside strings in this JSON, so escaping every one of
    // them is exact.
    QByteArray bytes = QByteArray::fromStdString(array.dump());
    bytes.replace("/", "\\/");
    return bytes;
}

Json parsedArray(const QByteArray& bytes) {
    QString reason;
    std::optional<Json> parsed = StoreFile::parseJson(bytes, &reason);
    // `reason` finishes the sentence begun with "the file", so the parser's text must read as a
    // continuation of it.
    if (!parsed) throw std::runtime_error("the file " + reason.toStdString());
    Json document = std::move(*parsed);
    if (!document.is_array()) throw std::runtime_error("the file does not hold a list");
    return document;
}

QString quotedWhenSpaced(const QString& value) {
    return value.contains(u' ') ? u'"' + value + u'"' : value;
}

} // namespace

// Tests whether a value is set, not its size, so a moment of 0 still gets a label. When both are
// set, the moment wins over the page.
std::optional<QString> CollectionItem::timeLabel() const {
    if (moment) return ResultRow::clock(*moment);
    if (page) return QStringLiteral("p. %1").arg(*page);
    return std::nullopt;
}

bool CollectionItem::isAvailable() const {
    if (filePath.isEmpty()) return false;
    if (filePath.startsWith(QLatin1String("/Volumes/"))) {
        // For "/Volumes/Disk/a.mov" the parts are "Volumes", "Disk" and "a.mov", so the mount
        // point tested is "/Volumes/Disk". A path with no name after "/Volumes/" has one part and
        // goes on to the ordinary test.
        const QStringList parts = filePath.split(u'/', Qt::SkipEmptyParts);
        if (parts.size() >= 2 && !QFileInfo::exists(QStringLiteral("/Volumes/") + parts[1])) return false;
    }
    const QFileInfo info(filePath);
    // exists() follows a symbolic link to its target and is false when the target is gone. The
    // second test makes such a link count as available, since the link itself is still there.
    return info.exists() || info.isSymLink();
}

CollectionRowRecord CollectionItem::rowRecord() const {
    // The values are matched by position, so the order must follow the fields of
    // CollectionRowRecord. Swapping neighbours of one type, such as the path and the name, would
    // still compile.
    return {id, filePath, fileName, kind, moment, momentEnd, page, excerpt, addedAt, cachedSize, cachedModified};
}

// Joins the trimmed query and the given filters in a fixed order. The query " beach " with kind
// "video", folder "My Clips" and date "today" gives: beach kind:video in:"My Clips" date:"today".
QString SmartBin::fullQueryString() const {
    QStringList parts;
    const QString trimmed = query.trimmed();
    if (!trimmed.isEmpty()) parts << trimmed;
    const auto given = [](const std::optional<QString>& value) { return value && !value->isEmpty(); };
    if (given(kindFilter)) parts << QStringLiteral("kind:") + *kindFilter;
    if (given(folderScope)) parts << QStringLiteral("in:") + quotedWhenSpaced(*folderScope);
    if (given(sourceFilter)) parts << QStringLiteral("from:") + quotedWhenSpaced(*sourceFilter);
    // A date filter holding a colon is taken as a complete query term and passed on unchanged. Any
    // other is wrapped as date:"…", quoted whether or not it has a space.
    if (given(dateFilter))
        parts << (dateFilter->contains(u':') ? *dateFilter : QStringLiteral("date:\"") + *dateFilter + u'"');
    if (given(sizeFilter)) parts << QStringLiteral("size:") + *sizeFilter;
    return parts.join(u' ');
}

namespace CollectionFiles {

// A non-finite number anywhere throws before any bytes are returned, so a caller never gets half a
// file.
QByteArray encodeCollections(const std::vector<ProjectCollection>& collections) {
    Json array = Json::array();
    for (const ProjectCollection& collection : collections) array.push_back(collectionJson(collection));
    return compact(array);
}

QByteArray encodeSmartBins(const std::vector<SmartBin>& bins) {
    Json array = Json::array();
    for (const SmartBin& bin : bins) array.push_back(binJson(bin));
    return compact(array);
}

std::vector<ProjectCollection> decodeCollections(const QByteArray& bytes) {
    std::vector<ProjectCollection> collections;
    // The loop keeps the parsed document alive until it ends. If an element throws, the local list
    // goes with it, which is what makes a partial result impossible.
    for (const Json& element : parsedArray(bytes)) collections.push_back(collectionFromJson(element));
    return collections;
}

std::vector<SmartBin> decodeSmartBins(const QByteArray& bytes) {
    std::vector<SmartBin> bins;
    for (const Json& element : parsedArray(bytes)) bins.push_back(binFromJson(element));
    return bins;
}

// Changes only the records in memory. A kind that is not recognised keeps its stored text.
void upgradeLoaded(std::vector<ProjectCollection>& collections) {
    for (ProjectCollection& collection : collections) {
        if (collection.name == QLatin1String("Project Bin")) collection.name = QStringLiteral("Project Collection");
        for (CollectionItem& item : collection.items)
            if (const auto kind = FileKinds::fromTitleOrRaw(item.kind)) item.kind = toText(*kind);
    }
}

// The first of each group stays and the order is kept. Date, folder, source and size filters are
// not compared: of two bins alike in name, query and kind, the later goes even if their size
// filters differ.
void dropRepeatedBins(std::vector<SmartBin>& bins) {
    std::vector<SmartBin> kept;
    for (SmartBin& bin : bins) {
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&bin](const SmartBin& earlier) {
            return earlier.name == bin.name && earlier.query == bin.query && earlier.kindFilter == bin.kindFilter;
        });
        // A bin is moved only after the comparison, and later bins are compared with `kept`, so no
        // emptied bin is ever read.
        if (!repeated) kept.push_back(std::move(bin));
    }
    bins = std::move(kept);
}

} // namespace CollectionFiles
