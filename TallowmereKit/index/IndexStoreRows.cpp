// Writing one file's row, its segments and their full-text rows, and moving a
// file through its reading states. The pipeline groups these calls into its
// own immediate transactions; resetAll() and readAgainOnce() run their own.
#include "index/IndexStore.h"

#include "index/IndexSchema.h"
#include "index/Statement.h"
#include "index/Vectors.h"
#include "Platform/PathText.h"
#include "search/SearchText.h"
#include "tags/ProvenanceInspector.h"

#include <QDateTime>
#include <array>
#include <limits>
#include <sqlite3.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

using PathText::lastComponent;

double now() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

} // namespace

QString IndexStore::folderText(const QString& path, const QString& home) {
    QString folder = path.left(qMax<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
    // Only a real folder boundary counts: home /home/ann does not own /home/ann-old.
    if (!home.isEmpty() && home != QLatin1String("/")
        && (folder == home || folder.startsWith(home + QLatin1Char('/'))))
        folder = folder.mid(home.size());
    return folder.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

QString IndexStore::folderAndProvenanceText(const QString& path) const {
    // The sync asks for every new file, folder after folder: the words of the
    // last folder are kept, and most files carry no origin at all, whose
    // words (none) are worked out once.
    struct LastFolder {
        QString folder, home, words;
    };
    thread_local LastFolder last;
    const QStringView folderPath = QStringView(path).left(qMax<qsizetype>(0, path.lastIndexOf(QLatin1Char('/'))));
    if (folderPath != last.folder || m_home != last.home || last.folder.isNull())
        last = {folderPath.toString(), m_home, folderText(path, m_home)};
    const QString& folder = last.words;
    static const ProvenanceData unknownOrigin;
    static const QString unknownOriginWords = unknownOrigin.searchTokens().join(QLatin1Char(' '));
    const ProvenanceData provenance = ProvenanceInspector::inspect(path);
    const QString origin =
        provenance == unknownOrigin ? unknownOriginWords : provenance.searchTokens().join(QLatin1Char(' '));
    if (origin.isEmpty()) return folder;
    return folder + QLatin1Char(' ') + origin;
}

FileRecord IndexStore::record(const Statement& row) {
    FileRecord file;
    file.id = row.int64(0);
    file.path = row.text(1).value_or(QString());
    file.kind = fromText<FileKind>(row.text(2).value_or(QString())).value_or(FileKind::doc);
    file.size = row.int64(3);
    file.mtime = row.real(4);
    file.inode = std::uint64_t(row.int64(5));
    file.device = std::uint64_t(row.int64(6));
    file.state = row.text(7).value_or(QString());
    return file;
}

std::pair<QString, QString> IndexStore::nameRow(const QString& path) const {
    // Files of one folder (with no origin) share their body: it is
    // normalized once for them.
    struct LastBody {
        QString text, normalized;
    };
    thread_local LastBody last;
    const QString body = folderAndProvenanceText(path);
    if (body != last.text || last.text.isNull()) last = {body, SearchText::normalized(body)};
    return {SearchText::normalized(lastComponent(path)), last.normalized};
}

std::int64_t IndexStore::insert(const Candidate& candidate) {
    m_db->run(QStringLiteral("INSERT INTO files(path, kind, size, mtime, inode, device) VALUES(?, ?, ?, ?, ?, ?)"),
              {candidate.path, toText(candidate.kind), candidate.size, candidate.mtime,
               std::int64_t(candidate.inode), std::int64_t(candidate.device)});
    const std::int64_t id = m_db->lastInsertID();
    m_db->run(QStringLiteral("INSERT INTO segments(file, kind, modality) VALUES(?, 'name', 'none')"), {id});
    const std::int64_t segment = m_db->lastInsertID();
    auto [name, body] = nameRow(candidate.path);
    // Inside a group (the sync), written at its end, as addSegment's rows.
    m_db->runAtGroupEnd(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)"),
                        {segment, std::move(name), std::move(body)});
    return id;
}

namespace {

sqlite3_stmt* prepared(Database& db, const QByteArray& sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db.handle(), sql.constData(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                           nullptr)
            != SQLITE_OK
        || !statement) {
        const QString message = db.errorMessage();
        sqlite3_finalize(statement);
        throw Database::Failure(message + QStringLiteral(" (in: ") + QString::fromUtf8(sql.left(160)) + u')');
    }
    return statement;
}

// `head` followed by `rows` copies of `row`, comma-separated.
QByteArray rowsStatement(const char* head, const char* row, int rows) {
    QByteArray sql(head);
    for (int i = 0; i < rows; ++i) {
        if (i > 0) sql += ", ";
        sql += row;
    }
    return sql;
}

// Bound as it is: the bytes stay alive and unchanged until the statement has
// been stepped and reset, and every step binds all its values anew.
void bindText(Database& db, sqlite3_stmt* statement, int index, const QByteArray& utf8) {
    if (sqlite3_bind_text64(statement, index, utf8.constData(), sqlite3_uint64(utf8.size()), SQLITE_STATIC,
                            SQLITE_UTF8)
        != SQLITE_OK)
        throw Database::Failure(db.errorMessage());
}

void bindInt(Database& db, sqlite3_stmt* statement, int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement, index, value) != SQLITE_OK) throw Database::Failure(db.errorMessage());
}

void bindReal(Database& db, sqlite3_stmt* statement, int index, double value) {
    if (sqlite3_bind_double(statement, index, value) != SQLITE_OK) throw Database::Failure(db.errorMessage());
}

const char* const fileRowsHead = "INSERT INTO files(path, kind, size, mtime, inode, device) VALUES";
const char* const fileRow = "(?, ?, ?, ?, ?, ?)";
const char* const segmentRowsHead = "INSERT INTO segments(file, kind, modality) VALUES";
const char* const segmentRow = "(?, 'name', 'none')";

} // namespace

IndexStore::NewFiles::NewFiles(IndexStore& store) : m_store(store) {
    Database& db = *store.m_db;
    try {
        for (int wide = 0; wide < 2; ++wide) {
            const int rows = wide ? batch : 1;
            m_files[wide] = prepared(db, rowsStatement(fileRowsHead, fileRow, rows));
            m_segments[wide] = prepared(db, rowsStatement(segmentRowsHead, segmentRow, rows));
        }
        m_names = prepared(db, "INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)");
        m_largestFile = prepared(db, "SELECT max(id) FROM files");
        m_largestSegment = prepared(db, "SELECT max(id) FROM segments");
    } catch (...) {
        finalizeAll();
        throw;
    }
}

IndexStore::NewFiles::~NewFiles() { finalizeAll(); }

void IndexStore::NewFiles::finalizeAll() {
    for (sqlite3_stmt** statement :
         {&m_files[0], &m_files[1], &m_segments[0], &m_segments[1], &m_names, &m_largestFile, &m_largestSegment}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void IndexStore::NewFiles::step(sqlite3_stmt* statement) {
    const int status = sqlite3_step(statement);
    // Reset right away: the statement ends its part of the transaction, and
    // its error text is still the connection's.
    const QString message = status == SQLITE_DONE ? QString() : m_store.m_db->errorMessage();
    sqlite3_reset(statement);
    if (status != SQLITE_DONE) throw Database::Failure(message);
}

std::optional<std::int64_t> IndexStore::NewFiles::nextID(sqlite3_stmt* largest, int count) {
    const int status = sqlite3_step(largest);
    const std::int64_t id = status == SQLITE_ROW ? sqlite3_column_int64(largest, 0) : 0;
    const QString message = status == SQLITE_ROW ? QString() : m_store.m_db->errorMessage();
    sqlite3_reset(largest);
    if (status != SQLITE_ROW) throw Database::Failure(message);
    // SQLite gives a new row the largest id plus one, and picks one at
    // random only once the largest possible id is taken.
    if (id > std::numeric_limits<std::int64_t>::max() - count) return std::nullopt;
    return id + 1;
}

void IndexStore::NewFiles::add(const Candidate& candidate) {
    auto [name, body] = m_store.nameRow(candidate.path);
    if (body != m_lastBody || m_lastBody.isNull()) {
        m_lastBodyText = body.toUtf8();
        m_lastBody = std::move(body);
    }
    m_taken.push_back({candidate.path.toUtf8(), candidate.kind, candidate.size, candidate.mtime,
                       std::int64_t(candidate.inode), std::int64_t(candidate.device), name.toUtf8(), m_lastBodyText});
}

void IndexStore::NewFiles::flush(std::vector<std::int64_t>& ids) {
    Database& db = *m_store.m_db;
    // The kinds' names, made once.
    static const std::array<QByteArray, allFileKinds.size()> kindNames = [] {
        std::array<QByteArray, allFileKinds.size()> names;
        for (FileKind kind : allFileKinds) names[std::size_t(kind)] = toText(kind).toUtf8();
        return names;
    }();
    const std::vector<File> taken = std::move(m_taken);
    m_taken.clear();
    for (std::size_t start = 0; start < taken.size();) {
        // The rows of one statement get ids one after another, each the
        // largest one plus one, as single inserts would give them.
        std::optional<std::int64_t> firstFile, firstSegment;
        if (!m_oneByOne && taken.size() - start >= std::size_t(batch)) {
            firstFile = nextID(m_largestFile, batch);
            firstSegment = nextID(m_largestSegment, batch);
        }
        const int wide = firstFile && firstSegment ? 1 : 0;
        const int rows = wide ? batch : 1;
        sqlite3_stmt* files = m_files[wide];
        for (int row = 0; row < rows; ++row) {
            const File& file = taken[start + std::size_t(row)];
            const int at = row * 6;
            bindText(db, files, at + 1, file.path);
            bindText(db, files, at + 2, kindNames[std::size_t(file.kind)]);
            bindInt(db, files, at + 3, file.size);
            bindReal(db, files, at + 4, file.mtime);
            bindInt(db, files, at + 5, file.inode);
            bindInt(db, files, at + 6, file.device);
        }
        step(files);
        const std::int64_t fileID = wide ? *firstFile : db.lastInsertID();
        if (wide && db.lastInsertID() != fileID + rows - 1)
            throw Database::Failure(QStringLiteral("new file rows were not numbered in order"));
        sqlite3_stmt* segments = m_segments[wide];
        for (int row = 0; row < rows; ++row) bindInt(db, segments, row + 1, fileID + row);
        step(segments);
        const std::int64_t segmentID = wide ? *firstSegment : db.lastInsertID();
        if (wide && db.lastInsertID() != segmentID + rows - 1)
            throw Database::Failure(QStringLiteral("new name segments were not numbered in order"));
        for (int row = 0; row < rows; ++row) {
            const File& file = taken[start + std::size_t(row)];
            ids.push_back(fileID + row);
            m_held.push_back({segmentID + row, file.name, file.body});
        }
        start += std::size_t(rows);
    }
}

void IndexStore::NewFiles::writeNames() {
    Database& db = *m_store.m_db;
    const std::vector<Name> held = std::move(m_held);
    m_held.clear();
    // One row a statement: a statement of many rows would take a savepoint,
    // and the full-text table writes out what it holds at every savepoint.
    for (const Name& each : held) {
        bindInt(db, m_names, 1, each.segment);
        bindText(db, m_names, 2, each.name);
        bindText(db, m_names, 3, each.body);
        step(m_names);
    }
}

void IndexStore::setPicturePrint(std::int64_t file, const QByteArray& print) {
    m_db->run(QStringLiteral("INSERT OR REPLACE INTO picture_prints(file, size, mtime, print) SELECT id, size, mtime, ? FROM files "
                             "WHERE id = ?"),
              {SQLValue::blob(print), file});
}

void IndexStore::requeue(std::int64_t id, const Candidate& changed) {
    IndexSchema::deleteSegments(*m_db, id, true);
    m_db->run(QStringLiteral("DELETE FROM picture_prints WHERE file = ?"), {id});
    m_db->run(QStringLiteral("UPDATE files SET kind = ?, size = ?, mtime = ?, inode = ?, device = ?, state = "
                             "'pending', browsable = 1, detail = NULL,\ninfo = NULL, indexed_at = NULL WHERE id = ?"),
              {toText(changed.kind), changed.size, changed.mtime, std::int64_t(changed.inode),
               std::int64_t(changed.device), id});
}

void IndexStore::updateDevice(std::int64_t id, std::uint64_t device) {
    m_db->run(QStringLiteral("UPDATE files SET device = ? WHERE id = ?"), {std::int64_t(device), id});
}

void IndexStore::deleteFile(std::int64_t id) {
    m_db->run(QStringLiteral("DELETE FROM fts WHERE rowid IN (SELECT id FROM segments WHERE file = ?)"), {id});
    m_db->run(QStringLiteral("DELETE FROM files WHERE id = ?"), {id});
}

SegmentText SegmentText::of(const QString& text) {
    SegmentText made;
    if (text.isEmpty()) return made;
    const QString body = SearchText::normalized(text);
    made.body = body.toUtf8();
    if (body != text) made.original = text.toUtf8();
    made.indexed = true;
    return made;
}

// A vector of the wrong length or with a NaN or infinity would poison every
// later score; it is refused before anything is written.
void IndexStore::checkVector(const std::vector<float>& vector) {
    if (auto problem = Vectors::storageProblem(vector)) throw Database::Failure(*problem);
}

namespace {

// The one write of a segment for both addSegment()s: its row, and its
// full-text row when `body` is not NULL (`original` NULL when the body is the
// text itself).
std::int64_t writeSegment(Database& db, std::int64_t file, SegmentKind kind, Modality modality,
                          std::optional<double> loc, std::optional<double> locEnd, SQLValue excerpt, SQLValue body,
                          SQLValue original, const std::optional<std::vector<float>>& vector) {
    if (vector) IndexStore::checkVector(*vector);
    db.run(QStringLiteral("INSERT INTO segments(file, kind, modality, loc, loc_end, excerpt, vec) VALUES(?, ?, ?, ?, "
                          "?, ?, ?)"),
           {file, toText(kind), vector ? toText(modality) : QStringLiteral("none"), SQLValue::optional(loc),
            SQLValue::optional(locEnd), std::move(excerpt), vector ? SQLValue(Vectors::half(*vector)) : SQLValue()});
    const std::int64_t segment = db.lastInsertID();
    // Inside a group of jobs, written at the group's end (runAtGroupEnd): the
    // full-text index then writes one segment for the whole group.
    if (body.type() != SQLValue::Type::null)
        db.runAtGroupEnd(QStringLiteral("INSERT INTO fts(rowid, name, body, original) VALUES(?, '', ?, ?)"),
                         {segment, std::move(body), std::move(original)});
    return segment;
}

} // namespace

std::int64_t IndexStore::addSegment(std::int64_t file, SegmentKind kind, Modality modality, std::optional<double> loc,
                                    std::optional<double> locEnd, const std::optional<QString>& excerpt,
                                    const std::optional<QString>& text,
                                    const std::optional<std::vector<float>>& vector,
                                    const std::optional<QString>& normalizedText) {
    if (!text || text->isEmpty())
        return writeSegment(*m_db, file, kind, modality, loc, locEnd, SQLValue::optional(excerpt), SQLValue(),
                            SQLValue(), vector);
    QString body = normalizedText ? *normalizedText : SearchText::normalized(*text);
    SQLValue original = body != *text ? SQLValue(*text) : SQLValue();
    return writeSegment(*m_db, file, kind, modality, loc, locEnd, SQLValue::optional(excerpt),
                        SQLValue(std::move(body)), std::move(original), vector);
}

std::int64_t IndexStore::addSegment(std::int64_t file, SegmentKind kind, Modality modality, std::optional<double> loc,
                                    std::optional<double> locEnd, const QByteArray& excerptUtf8,
                                    const SegmentText& text, const std::optional<std::vector<float>>& vector) {
    return writeSegment(*m_db, file, kind, modality, loc, locEnd, SQLValue::utf8(excerptUtf8),
                        text.indexed ? SQLValue::utf8(text.body) : SQLValue(),
                        text.original.isNull() ? SQLValue() : SQLValue::utf8(text.original), vector);
}

namespace {

// Printable ASCII other than the quote and the backslash: written into JSON
// as it is.
bool plainJson(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'"' || c == u'\\') return false;
    return true;
}

// A file's info as stored: compact JSON with sorted keys, or NULL when empty.
// Written once per file read; the usual info (counts and places, all plain)
// is written directly, the same text the JSON library writes.
SQLValue infoValue(const QMap<QString, QString>& info) {
    if (info.isEmpty()) return SQLValue();
    bool plain = true;
    qsizetype length = 2;
    for (auto it = info.begin(); it != info.end() && plain; ++it) {
        plain = plainJson(it.key()) && plainJson(it.value());
        length += it.key().size() + it.value().size() + 6;
    }
    if (plain) {
        // QMap orders its keys as the library's std::map does when they are ASCII.
        QString text;
        text.reserve(length);
        text += u'{';
        for (auto it = info.begin(); it != info.end(); ++it) {
            if (it != info.begin()) text += u',';
            text += u'"';
            text += it.key();
            text += QLatin1String("\":\"");
            text += it.value();
            text += u'"';
        }
        text += u'}';
        return SQLValue(std::move(text));
    }
    nlohmann::json object = nlohmann::json::object(); // std::map: keys come out sorted
    for (auto it = info.begin(); it != info.end(); ++it) object[it.key().toStdString()] = it.value().toStdString();
    return SQLValue(QString::fromStdString(object.dump()));
}

} // namespace

void IndexStore::finish(std::int64_t id, const QString& state, const std::optional<QString>& detail,
                        const QMap<QString, QString>& info) {
    m_db->run(QStringLiteral("UPDATE files SET state = ?, browsable = ?, detail = ?, info = ?, indexed_at = ? WHERE id = ?"),
              {state, int(IndexSchema::isBrowsable(state)), SQLValue::optional(detail), infoValue(info), now(), id});
}

bool IndexStore::finishPending(std::int64_t id, const QString& state, const std::optional<QString>& detail,
                               const QMap<QString, QString>& info) {
    // Once for every file read. A pending file is browsable; read (done or
    // partial) it stays so, and the statement leaves `browsable`, and with it
    // the browse indexes, alone.
    if (IndexSchema::isBrowsable(state)) {
        m_db->run(QStringLiteral("UPDATE files SET state = ?, detail = ?, info = ?, indexed_at = ? WHERE id = ? AND "
                                 "state = 'pending'"),
                  {state, SQLValue::optional(detail), infoValue(info), now(), id});
    } else {
        m_db->run(QStringLiteral("UPDATE files SET state = ?, browsable = 0, detail = ?, info = ?, indexed_at = ? WHERE "
                                 "id = ? AND state = 'pending'"),
                  {state, SQLValue::optional(detail), infoValue(info), now(), id});
    }
    return m_db->changes() > 0;
}

bool IndexStore::markStopped(const QString& path, const QString& why) {
    std::optional<std::pair<std::int64_t, QString>> found;
    m_db->query(QStringLiteral("SELECT id, state FROM files WHERE path = ?"), {path},
                [&](Statement& s) { found = {s.int64(0), s.text(1).value_or(QString())}; });
    if (!found) return false;
    if (found->second == QLatin1String("partial"))
        finish(found->first, QStringLiteral("done"), QStringLiteral("The rest couldn't be read: it ") + why, {});
    else
        finish(found->first, QStringLiteral("failed"), QStringLiteral("It ") + why, {});
    return true;
}

QMap<QString, QString> IndexStore::info(std::int64_t id) const {
    std::optional<QString> stored;
    m_db->query(QStringLiteral("SELECT info FROM files WHERE id = ?"), {id}, [&](Statement& s) { stored = s.text(0); });
    if (!stored) return {};
    return parsedInfo(*stored);
}

QMap<QString, QString> IndexStore::parsedInfo(const QString& stored) {
    QMap<QString, QString> result;
    const nlohmann::json parsed = nlohmann::json::parse(stored.toStdString(), nullptr, false);
    if (!parsed.is_object()) return result;
    for (const auto& [key, value] : parsed.items()) {
        if (!value.is_string()) return {};
        result.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return result;
}

std::optional<std::int64_t> IndexStore::lastPlace(std::int64_t id) const {
    std::optional<std::int64_t> place;
    m_db->query(QStringLiteral("SELECT MAX(loc) FROM segments WHERE file = ? AND kind IN ('page', 'page_image', "
                               "'chunk')"),
                {id}, [&](Statement& s) {
                    if (!s.isNull(0)) place = std::int64_t(s.real(0));
                });
    return place;
}

void IndexStore::resetAll(int rowsPerStatement) {
    // In runs of rows: one statement over a whole large index would hold
    // every page it changes in memory until it ends.
    m_db->transaction([&] {
        m_db->forEachSlice(QStringLiteral("segments"), rowsPerStatement, [&](std::int64_t from, std::int64_t to) {
            m_db->run(QStringLiteral("DELETE FROM fts WHERE rowid IN (SELECT id FROM segments WHERE id >= ?1 AND id < ?2 "
                                     "AND kind != 'name')"),
                      {from, to});
            m_db->run(QStringLiteral("DELETE FROM segments WHERE id >= ?1 AND id < ?2 AND kind != 'name'"), {from, to});
        });
        m_db->forEachSlice(QStringLiteral("files"), rowsPerStatement, [&](std::int64_t from, std::int64_t to) {
            m_db->run(QStringLiteral("UPDATE files SET state = 'pending', browsable = 1, detail = NULL, info = NULL, "
                                     "indexed_at = NULL WHERE id >= ?1 AND id < ?2"),
                      {from, to});
        });
        setMeta(QStringLiteral("fingerprint"), std::nullopt);
    });
}

int IndexStore::readAgainOnce() {
    std::set<std::int64_t> ids;
    QStringList noted;
    if (!meta(QStringLiteral("scans_ocr"))) {
        m_db->query(QStringLiteral("SELECT DISTINCT file FROM segments WHERE kind = 'page_image'"), {},
                    [&](Statement& s) { ids.insert(s.int64(0)); });
        noted << QStringLiteral("scans_ocr");
    }
    if (!meta(QStringLiteral("pictures_drawn"))) {
        m_db->query(QStringLiteral("SELECT id FROM files WHERE kind = 'image' AND state = 'skipped' AND detail = ?"),
                    {QStringLiteral("small image 0\u00D70")}, [&](Statement& s) { ids.insert(s.int64(0)); });
        noted << QStringLiteral("pictures_drawn");
    }
    if (noted.isEmpty()) return 0;
    m_db->transaction([&] {
        for (std::int64_t id : ids) {
            IndexSchema::deleteSegments(*m_db, id, true);
            m_db->run(QStringLiteral("UPDATE files SET state = 'pending', browsable = 1, detail = NULL, info = NULL, "
                                     "indexed_at = NULL WHERE id = ?"),
                      {id});
        }
        for (const QString& key : noted) setMeta(key, QStringLiteral("1"));
    });
    return int(ids.size());
}
