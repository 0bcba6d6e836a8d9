// Reading and editing the searcher's file table. See FileTable.h.
#include "search/FileTable.h"

#include "index/Database.h"
#include "index/Statement.h"

#include <QStringMatcher>
#include <algorithm>
#include <exception>
#include <future>
#include <limits>
#include <sqlite3.h>

namespace {

QStringView lastComponentView(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString FileTable::fold(QStringView text)
{
    QString folded(text.size(), Qt::Uninitialized);
    foldInto(text, reinterpret_cast<char16_t*>(folded.data()));
    return folded;
}

void FileTable::foldInto(QStringView text, char16_t* out)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            // ASCII folds as it lowers: A to Z alone change.
            out[i] = c.unicode() >= u'A' && c.unicode() <= u'Z' ? char16_t(c.unicode() + 32) : c.unicode();
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t scalar = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            out[i] = QChar::highSurrogate(scalar);
            out[i + 1] = QChar::lowSurrogate(scalar);
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(c.unicode())));
        }
    }
}

void FileTable::readRange(Database& db, std::int64_t from, std::int64_t to, std::int64_t rows)
{
    // Room for the rows of the range: all the table's or one per id.
    const std::size_t expected = std::size_t(std::max<std::int64_t>(0, std::min(to - from + 1, rows)));
    m_slotOf.reserve(expected);
    m_id.reserve(expected);
    m_path.reserve(expected);
    m_foldedName.reserve(expected);
    m_kind.reserve(expected);
    m_mtime.reserve(expected);
    m_size.reserve(expected);
    m_live.reserve(expected);
    // The few kind texts of the table, each looked up once.
    std::vector<std::pair<QByteArray, std::optional<FileKind>>> kinds;
    db.query(QStringLiteral("SELECT id, kind, mtime, path, size FROM files WHERE id >= ? AND id <= ?"),
             {SQLValue(from), SQLValue(to)}, [&](Statement& row) {
                 std::optional<FileKind> kind;
                 if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 1))) {
                     const QByteArrayView bytes(text, sqlite3_column_bytes(row.handle(), 1));
                     auto known = std::find_if(kinds.begin(), kinds.end(),
                                               [&](const auto& entry) { return entry.first == bytes; });
                     if (known == kinds.end())
                         known = kinds.insert(kinds.end(), {bytes.toByteArray(),
                                                            fromText<FileKind>(QString::fromUtf8(bytes))});
                     kind = known->second;
                 }
                 add(row.int64(0), kind, row.isNull(2) ? 0 : row.real(2), row.text(3).value_or(QString()),
                     row.int64(4));
             });
}

void FileTable::append(FileTable&& part)
{
    m_slotOf.reserve(m_slotOf.size() + part.m_id.size());
    for (std::uint32_t slot = 0; slot < part.slotCount(); ++slot) {
        m_slotOf.emplace(part.m_id[slot], std::uint32_t(m_id.size()));
        m_id.push_back(part.m_id[slot]);
        m_path.push_back(std::move(part.m_path[slot]));
        m_foldedName.push_back(std::move(part.m_foldedName[slot]));
        m_kind.push_back(part.m_kind[slot]);
        m_mtime.push_back(part.m_mtime[slot]);
        m_size.push_back(part.m_size[slot]);
        m_live.push_back(part.m_live[slot]);
    }
}

std::unique_ptr<FileTable> FileTable::read(Database& db)
{
    // Ids run in ranges: a large table is read in parts on connections of
    // their own at once (the rows are parsed and their names folded there),
    // the first part on the caller's, and the parts joined in id order, the
    // order of one scan of the table. A command-line search waits for this.
    std::int64_t first = 0, last = -1, rows = 0;
    // Each bound on its own: min and max in one select scan the whole table.
    db.query(QStringLiteral("SELECT (SELECT min(id) FROM files), (SELECT max(id) FROM files), "
                            "(SELECT count(*) FROM files)"),
             {}, [&](Statement& row) {
                 if (!row.isNull(0)) {
                     first = row.int64(0);
                     last = row.int64(1);
                     rows = row.int64(2);
                 }
             });
    auto table = std::make_unique<FileTable>();
    if (last < first) {
        table->joinNames();
        return table;
    }
    // A table of its own file (not one in memory) whose ids the sums below
    // cannot overflow is split; parts hold the ids [from, to], to included.
    const char* file = sqlite3_db_filename(db.handle(), "main");
    const bool splittable = file && *file && first >= 0 && last < std::numeric_limits<std::int64_t>::max() / 2;
    const std::int64_t parts = splittable ? std::clamp<std::int64_t>(rows / rowsPerPart, 1, maximumParts) : 1;
    const std::int64_t step = parts > 1 ? (last - first + 1) / parts + 1 : 0;
    const auto partEnd = [&](std::int64_t k) { return k + 1 == parts ? last : first + (k + 1) * step - 1; };
    const QString path = splittable ? QString::fromUtf8(file) : QString();
    std::vector<std::future<std::unique_ptr<FileTable>>> others;
    for (std::int64_t k = 1; k < parts; ++k)
        others.push_back(std::async(std::launch::async, [path, from = first + k * step, to = partEnd(k), rows] {
            auto part = std::make_unique<FileTable>();
            part->readRange(*Database::open(path, Database::Access::readOnly), from, to, rows);
            return part;
        }));
    table->readRange(db, first, partEnd(0), rows);
    // Every part is waited for before a failure of one is passed on.
    std::vector<std::unique_ptr<FileTable>> read;
    std::exception_ptr failure;
    for (auto& part : others) {
        try {
            read.push_back(part.get());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    for (auto& part : read)
        table->append(std::move(*part));
    table->joinNames();
    return table;
}

void FileTable::add(std::int64_t id, std::optional<FileKind> kind, double mtime, QString path, std::int64_t size)
{
    const auto [it, added] = m_slotOf.emplace(id, std::uint32_t(m_id.size()));
    const std::uint32_t slot = it->second;
    if (!added) {
        m_kind[slot] = kind ? std::int8_t(*kind) : std::int8_t(-1);
        m_mtime[slot] = mtime;
        m_size[slot] = size;
        setPath(slot, path);
        return;
    }
    m_id.push_back(id);
    m_foldedName.push_back(fold(lastComponentView(path)));
    m_path.push_back(std::move(path));
    m_kind.push_back(kind ? std::int8_t(*kind) : std::int8_t(-1));
    m_mtime.push_back(mtime);
    m_size.push_back(size);
    m_live.push_back(true);
}

void FileTable::setPath(std::uint32_t slot, const QString& path)
{
    m_path[slot] = path;
    m_foldedName[slot] = fold(lastComponentView(path));
    m_joined = false;
}

void FileTable::remove(std::int64_t file)
{
    const auto it = m_slotOf.find(file);
    if (it == m_slotOf.end())
        return;
    m_live[it->second] = false;
    m_path[it->second].clear();
    m_foldedName[it->second].clear();
    m_slotOf.erase(it);
    m_joined = false;
}

void FileTable::joinNames() const
{
    qsizetype length = 0;
    for (const QString& name : m_foldedName)
        length += name.size() + 1;
    m_joinedNames.clear();
    m_joinedNames.reserve(length);
    m_nameStart.clear();
    m_nameStart.reserve(m_foldedName.size());
    for (const QString& name : m_foldedName) {
        m_nameStart.push_back(m_joinedNames.size());
        m_joinedNames += QChar(u'\0');
        m_joinedNames += name;
    }
    m_joined = true;
}

std::vector<std::uint32_t> FileTable::namesMatching(const QString& foldedPrefix,
                                                    const std::vector<QString>& foldedParts) const
{
    std::vector<std::uint32_t> slots;
    const auto holdsNul = [](const QString& text) { return text.contains(QChar(u'\0')); };
    if (foldedPrefix.isEmpty() || holdsNul(foldedPrefix)
        || std::any_of(foldedParts.begin(), foldedParts.end(),
                       [&](const QString& part) { return part.isEmpty() || holdsNul(part); })) {
        // Texts the joined names cannot be searched for: name by name.
        forEach([&](std::uint32_t slot) {
            const QString& name = m_foldedName[slot];
            bool holds = name.startsWith(foldedPrefix);
            if (!holds && !foldedParts.empty())
                holds = std::all_of(foldedParts.begin(), foldedParts.end(),
                                    [&](const QString& part) { return name.contains(part); });
            if (holds)
                slots.push_back(slot);
        });
        return slots;
    }
    if (!m_joined)
        joinNames();
    const QStringView joined(m_joinedNames);
    const auto slotAt = [&](qsizetype offset) {
        return std::uint32_t(std::upper_bound(m_nameStart.begin(), m_nameStart.end(), offset) - m_nameStart.begin() - 1);
    };
    const auto nameEnd = [&](std::uint32_t slot) {
        return slot + 1 < m_nameStart.size() ? m_nameStart[slot + 1] : joined.size();
    };
    // Names starting with the prefix: the prefix right after a NUL.
    const QString startMark = QChar(u'\0') + foldedPrefix;
    const QStringMatcher startMatcher(startMark, Qt::CaseSensitive);
    for (qsizetype at = startMatcher.indexIn(joined, 0); at >= 0; at = startMatcher.indexIn(joined, at + 1)) {
        const std::uint32_t slot = slotAt(at);
        if (m_live[slot])
            slots.push_back(slot);
    }
    if (!foldedParts.empty()) {
        // Names holding the first part, then tested for the others.
        const QStringMatcher first(foldedParts.front(), Qt::CaseSensitive);
        const std::size_t prefixed = slots.size();
        for (qsizetype at = first.indexIn(joined, 0); at >= 0;) {
            const std::uint32_t slot = slotAt(at);
            const QStringView name = joined.mid(m_nameStart[slot] + 1, nameEnd(slot) - m_nameStart[slot] - 1);
            const bool holdsAll = std::all_of(foldedParts.begin() + 1, foldedParts.end(),
                                              [&](const QString& part) { return name.contains(part); });
            if (m_live[slot] && holdsAll
                && !std::binary_search(slots.begin(), slots.begin() + std::ptrdiff_t(prefixed), slot))
                slots.push_back(slot);
            at = first.indexIn(joined, nameEnd(slot));
        }
        std::inplace_merge(slots.begin(), slots.begin() + std::ptrdiff_t(prefixed), slots.end());
    }
    return slots;
}
