// Encoding and decoding organizer journals.
#include "organize/OrganizerJournalEntry.h"

#include <QDateTime>
#include <nlohmann/json.hpp>

namespace {
// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double referenceDateSince1970 = 978307200.0;
}

// The clock is read in whole milliseconds and shifted to the 2001 epoch: 978307200500 ms since
// 1970 gives 0.5.
double OrganizerJournalEntry::now() {
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - referenceDateSince1970;
}

// QUuid writes its letters in lower case, so they are raised here; the "id" key and the file name
// both use this one form.
QString OrganizerJournalEntry::idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

QByteArray OrganizerJournalEntry::encodePair(const MovedFilePair& pair) {
    nlohmann::ordered_json item;
    // This key must be written first: salvage finds pairs by the bytes {"originalPath": and
    // ordered_json keeps the order of insertion, where plain json would sort the keys.
    item["originalPath"] = pair.originalPath.toStdString();
    item["currentPath"] = pair.currentPath.toStdString();
    // A pair without a fingerprint or without created folders omits that key, and pairFrom reads
    // the absence back as none or an empty list.
    if (pair.movedFingerprint)
        item["fingerprint"] = pair.movedFingerprint->toJson();
    if (!pair.createdFolders.isEmpty()) {
        auto folders = nlohmann::ordered_json::array();
        for (const QString& folder : pair.createdFolders)
            folders.push_back(folder.toStdString());
        item["createdFolders"] = folders;
    }
    // Compact JSON has "/" only inside strings, so every one is escaped.
    return QByteArray::fromStdString(item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .replace("/", "\\/");
}

// Builds the object by joining bytes: the three head keys are dumped as a complete object,
// reopened, and given the pairs already encoded. The pairs are copied as they are, so each must
// come from encodePair with its slashes escaped.
QByteArray OrganizerJournalEntry::encode(const QList<QByteArray>& encodedPairs) const {
    nlohmann::ordered_json head;
    head["id"] = idText(id).toStdString();
    head["timestamp"] = timestamp;
    head["rootDirectoryPath"] = rootDirectoryPath.toStdString();
    QByteArray bytes =
        QByteArray::fromStdString(head.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)).replace("/", "\\/");
    bytes.chop(1);  // the closing brace
    // The opening ,"movedPairs":[ takes 15 bytes and the closing ]} takes 2. With n pairs there
    // are n - 1 commas, so the extra is 16 + n, and the loop adds the n.
    qsizetype size = bytes.size() + 16;
    for (const QByteArray& pair : encodedPairs)
        size += pair.size() + 1;
    bytes.reserve(size);
    bytes += ",\"movedPairs\":[";
    for (qsizetype i = 0; i < encodedPairs.size(); ++i) {
        if (i > 0)
            bytes += ',';
        bytes += encodedPairs[i];
    }
    bytes += "]}";
    return bytes;
}

QByteArray OrganizerJournalEntry::encode() const {
    QList<QByteArray> pairs;
    pairs.reserve(movedPairs.size());
    for (const MovedFilePair& pair : movedPairs)
        pairs.append(encodePair(pair));
    return encode(pairs);
}

namespace {

// A pair from its JSON object; none without both paths.
std::optional<OrganizerJournalEntry::MovedFilePair> pairFrom(const nlohmann::json& pair) {
    if (!pair.is_object())
        return std::nullopt;
    const auto original = pair.find("originalPath");
    const auto current = pair.find("currentPath");
    // Types are checked before get(), which would throw on a value that isn't a string.
    if (original == pair.end() || !original->is_string() || current == pair.end() || !current->is_string())
        return std::nullopt;
    OrganizerJournalEntry::MovedFilePair moved{QString::fromStdString(original->get<std::string>()),
                                               QString::fromStdString(current->get<std::string>()), std::nullopt, {}};
    // The extra identity and folder records are optional. A damaged
    // fingerprint becomes one no file has, so undo leaves that item alone.
    try {
        // Read before the folders, so a damaged fingerprint jumps to the handler and the pair
        // keeps an empty folder list. The size of -1 set there can't match an existing file.
        if (const auto print = pair.find("fingerprint"); print != pair.end())
            moved.movedFingerprint = OrganizerFileFingerprint::fromJson(*print);
        if (const auto folders = pair.find("createdFolders"); folders != pair.end() && folders->is_array())
            for (const auto& folder : *folders)
                if (folder.is_string())
                    moved.createdFolders.append(QString::fromStdString(folder.get<std::string>()));
    } catch (const nlohmann::json::exception&) {
        moved.movedFingerprint = OrganizerFileFingerprint{0, 0, -1, 0, 0};
    }
    return moved;
}

// The end (one past) of the JSON value that opens at `start` with '{' or '"',
// strings and escapes respected; -1 when the bytes end first.
qsizetype valueEnd(const QByteArray& bytes, qsizetype start) {
    int depth = 0;
    bool inString = false;
    // Braces count only outside strings: for {"a":"}"} the brace at index 6 is passed over and the
    // result is 9.
    for (qsizetype i = start; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote doesn't end the
            // string.
            if (c == '\\') ++i;
            else if (c == '"') {
                inString = false;
                if (depth == 0) return i + 1;
            }
        } else if (c == '"') inString = true;
        else if (c == '{') ++depth;
        else if (c == '}' && --depth == 0) return i + 1;
    }
    return -1;
}

// The JSON value after the first `"key":` in `bytes`, when it parses.
nlohmann::json valueAfter(const QByteArray& bytes, const QByteArray& key) {
    // Relies on the compact form encode() writes, with no space after the colon. Quotes inside a
    // stored path are escaped, so a path holding this text can't match.
    const QByteArray marker = '"' + key + "\":";
    const qsizetype at = bytes.indexOf(marker);
    // A JSON null is neither a number nor a string, so salvage keeps the field's default.
    if (at < 0) return nullptr;
    const qsizetype start = at + marker.size();
    // A string needs the full scan because a path may hold commas or braces. If its closing quote
    // is missing, the number rule below takes over and the piece fails to parse.
    qsizetype end = start < bytes.size() && bytes[start] == '"' ? valueEnd(bytes, start) : -1;
    if (end < 0) {
        // A number: up to the next comma or brace.
        end = start;
        while (end < bytes.size() && bytes[end] != ',' && bytes[end] != '}') ++end;
    }
    // With exceptions off, bad input gives a discarded value that fails the callers' type tests.
    return nlohmann::json::parse(bytes.constBegin() + start, bytes.constBegin() + end, nullptr, false);
}

} // namespace

OrganizerJournalEntry OrganizerJournalEntry::salvage(const QByteArray& bytes, const QUuid& id) {
    OrganizerJournalEntry entry;
    entry.id = id;
    if (const auto stamp = valueAfter(bytes, "timestamp"); stamp.is_number()) entry.timestamp = stamp.get<double>();
    if (const auto root = valueAfter(bytes, "rootDirectoryPath"); root.is_string())
        entry.rootDirectoryPath = QString::fromStdString(root.get<std::string>());
    // Every pair opens with its original path (encodePair); each one that is
    // whole parses on its own.
    static const QByteArray opening = "{\"originalPath\":";
    for (qsizetype at = bytes.indexOf(opening); at >= 0; at = bytes.indexOf(opening, at + 1)) {
        const qsizetype end = valueEnd(bytes, at);
        if (end < 0) break;
        const auto json = nlohmann::json::parse(bytes.constBegin() + at, bytes.constBegin() + end, nullptr, false);
        if (auto pair = pairFrom(json)) {
            entry.movedPairs.append(std::move(*pair));
            // The loop adds 1, so the search resumes right after a pair that was read. After one
            // that was not, it moves on by a single byte and can still find a pair opening inside
            // the damaged stretch.
            at = end - 1;
        }
    }
    return entry;
}

std::optional<OrganizerJournalEntry> OrganizerJournalEntry::decode(const QByteArray& bytes) {
    const auto json = nlohmann::json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    if (!json.is_object())
        return std::nullopt;
    const auto id = json.find("id");
    const auto stamp = json.find("timestamp");
    const auto root = json.find("rootDirectoryPath");
    const auto pairs = json.find("movedPairs");
    if (id == json.end() || !id->is_string() || stamp == json.end() || !stamp->is_number() || root == json.end()
        || !root->is_string() || pairs == json.end() || !pairs->is_array())
        return std::nullopt;
    OrganizerJournalEntry entry;
    entry.id = QUuid::fromString(QString::fromStdString(id->get<std::string>()));
    // Malformed id text gives a null id, and so does an id of all zeros; both reject the journal.
    if (entry.id.isNull())
        return std::nullopt;
    entry.timestamp = stamp->get<double>();
    entry.rootDirectoryPath = QString::fromStdString(root->get<std::string>());
    for (const auto& pair : *pairs) {
        auto moved = pairFrom(pair);
        // One bad pair rejects the whole journal, so a caller never takes a shortened list for a
        // complete one; salvage is the reader that keeps the rest.
        if (!moved)
            return std::nullopt;
        entry.movedPairs.append(std::move(*moved));
    }
    return entry;
}
