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

std::int64_t IndexStore::insert(const Candidate& candidate) {
    m_db->run(QStringLiteral("INSERT INTO files(path, kind, size, mtime, inode, device) VALUES(?, ?, ?, ?, ?, ?)"),
              {candidate.path, toText(candidate.kind), candidate.size, candidate.mtime,
               std::int64_t(candidate.inode), std::int64_t(candidate.device)});
    const std::int64_t id = m_db->lastInsertID();
    m_db->run(QStringLiteral("INSERT INTO segments(file, kind, modality) VALUES(?, 'name', 'none')"), {id});
    const std::int64_t segment = m_db->lastInsertID();
    // Files of one folder (with no origin) share their body: it is
    // normalized once for them.
    struct LastBody {
        QString text, normalized;
    };
    thread_local LastBody last;
    const QString body = folderAndProvenanceText(candidate.path);
    if (body != last.text || last.text.isNull()) last = {body, SearchText::normalized(body)};
    // Inside a group (the sync), written at its end, as addSegment's rows.
    m_db->runAtGroupEnd(QStringLiteral("INSERT INTO fts(rowid, name, body) VALUES(?, ?, ?)"),
                        {segment, SearchText::normalized(lastComponent(candidate.path)), last.normalized});
    return id;
}

void IndexStore::requeue(std::int64_t id, const Candidate& changed) {
    IndexSchema::deleteSegments(*m_db, id, true);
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

std::int64_t IndexStore::addSegment(std::int64_t file, SegmentKind kind, Modality modality, std::optional<double> loc,
                                    std::optional<double> locEnd, const std::optional<QString>& excerpt,
                                    const std::optional<QString>& text,
                                    const std::optional<std::vector<float>>& vector,
                                    const std::optional<QString>& normalizedText) {
    // A vector of the wrong length or with a NaN or infinity would poison
    // every later score; refuse it before anything is written.
    if (vector) {
        if (auto problem = Vectors::storageProblem(*vector)) throw Database::Failure(*problem);
    }
    m_db->run(QStringLiteral("INSERT INTO segments(file, kind, modality, loc, loc_end, excerpt, vec) VALUES(?, ?, ?, "
                             "?, ?, ?, ?)"),
              {file, toText(kind), vector ? toText(modality) : QStringLiteral("none"), SQLValue::optional(loc),
               SQLValue::optional(locEnd), SQLValue::optional(excerpt),
               vector ? SQLValue(Vectors::half(*vector)) : SQLValue()});
    const std::int64_t segment = m_db->lastInsertID();
    if (text && !text->isEmpty()) {
        // Inside a group of jobs, written at the group's end (runAtGroupEnd):
        // the full-text index then writes one segment for the whole group.
        const QString body = normalizedText ? *normalizedText : SearchText::normalized(*text);
        m_db->runAtGroupEnd(QStringLiteral("INSERT INTO fts(rowid, name, body, original) VALUES(?, '', ?, ?)"),
                            {segment, body, body != *text ? SQLValue(*text) : SQLValue()});
    }
    return segment;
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
