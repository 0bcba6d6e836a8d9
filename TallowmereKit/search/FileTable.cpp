// Reading and editing the searcher's file table. See FileTable.h.
#include "search/FileTable.h"

#include "index/Database.h"
#include "index/Statement.h"
#include "Platform/MappedFile.h"

#include <QStringMatcher>
#include <algorithm>
#include <bit>
#include <exception>
#include <future>
#include <limits>
#include <stdexcept>
#include <sqlite3.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

QStringView lastComponentView(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

// Finds a text in the joined names. With AVX2, sixteen places at a time are
// tested for the text's first and last unit and only places holding both
// are compared whole: the names are short words, whose units a Boyer-Moore
// skip table rarely lets a matcher skip, so at 100,000 names this takes a
// fraction of the matcher's two milliseconds. Without AVX2, Qt's matcher.
class JoinedNameFinder {
public:
    explicit JoinedNameFinder(const QString& text) : m_text(text), m_matcher(text, Qt::CaseSensitive) {}

    // The first place at or after `from` where the text starts, or -1.
    qsizetype indexIn(QStringView names, qsizetype from) const
    {
#if defined(__x86_64__)
        if (wide())
            return indexInWide(names, from);
#endif
        return m_matcher.indexIn(names, from);
    }

private:
#if defined(__x86_64__)
    static bool wide()
    {
        static const bool avx2 = [] {
            __builtin_cpu_init();
            return __builtin_cpu_supports("avx2") != 0;
        }();
        return avx2;
    }

    __attribute__((target("avx2"))) qsizetype indexInWide(QStringView names, qsizetype from) const
    {
        const auto* units = reinterpret_cast<const char16_t*>(names.utf16());
        const auto* text = reinterpret_cast<const char16_t*>(m_text.utf16());
        const qsizetype length = m_text.size();
        const qsizetype size = names.size();
        if (length == 0)
            return from <= size ? std::max<qsizetype>(from, 0) : -1;
        from = std::max<qsizetype>(from, 0);
        // The unit tested first: the text's own first unit, but for a text
        // that starts with the NUL every name begins after, the one after it.
        const qsizetype lead = length > 2 && text[0] == u'\0' ? 1 : 0;
        const __m256i first = _mm256_set1_epi16(short(text[lead]));
        const __m256i last = _mm256_set1_epi16(short(text[length - 1]));
        const auto holdsAt = [&](qsizetype at) { return std::equal(text, text + length, units + at); };
        qsizetype at = from;
        // Each step reads the sixteen units from `at + lead` and the sixteen
        // from the text's last unit on.
        for (; at + length - 1 + 16 <= size; at += 16) {
            const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + at + lead));
            const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + at + length - 1));
            auto mask = std::uint32_t(_mm256_movemask_epi8(
                _mm256_and_si256(_mm256_cmpeq_epi16(starts, first), _mm256_cmpeq_epi16(ends, last))));
            while (mask != 0) {
                const qsizetype place = at + qsizetype(std::countr_zero(mask) / 2);
                if (holdsAt(place))
                    return place;
                mask &= mask - 1;
                mask &= mask - 1;  // both bytes of the unit
            }
        }
        for (; at + length <= size; ++at)
            if (holdsAt(at))
                return at;
        return -1;
    }
#endif

    QString m_text;
    QStringMatcher m_matcher;
};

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

namespace {

// The rows of one id range of the files table, as read.
struct IndexRows {
    std::vector<std::int64_t> ids;
    std::vector<std::int8_t> kinds;
    std::vector<double> mtimes;
    std::vector<QString> paths;
    std::vector<std::int64_t> sizes;

    void read(Database& db, std::int64_t from, std::int64_t to, std::int64_t rows)
    {
        // Room for the rows of the range: all the table's or one per id.
        const std::size_t expected = std::size_t(std::max<std::int64_t>(0, std::min(to - from + 1, rows)));
        ids.reserve(expected);
        kinds.reserve(expected);
        mtimes.reserve(expected);
        paths.reserve(expected);
        sizes.reserve(expected);
        // The few kind texts of the table, each looked up once.
        std::vector<std::pair<QByteArray, std::optional<FileKind>>> known;
        db.query(QStringLiteral("SELECT id, kind, mtime, path, size FROM files WHERE id >= ? AND id <= ? ORDER BY id"),
                 {SQLValue(from), SQLValue(to)}, [&](Statement& row) {
                     std::optional<FileKind> kind;
                     if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row.handle(), 1))) {
                         const QByteArrayView bytes(text, sqlite3_column_bytes(row.handle(), 1));
                         auto found = std::find_if(known.begin(), known.end(),
                                                   [&](const auto& entry) { return entry.first == bytes; });
                         if (found == known.end())
                             found = known.insert(known.end(), {bytes.toByteArray(),
                                                                fromText<FileKind>(QString::fromUtf8(bytes))});
                         kind = found->second;
                     }
                     ids.push_back(row.int64(0));
                     kinds.push_back(kind ? std::int8_t(*kind) : std::int8_t(-1));
                     mtimes.push_back(row.isNull(2) ? 0 : row.real(2));
                     paths.push_back(row.text(3).value_or(QString()));
                     sizes.push_back(row.int64(4));
                 });
    }
};

} // namespace

FileTable::FileTable() = default;
FileTable::~FileTable() = default;

std::unique_ptr<FileTable> FileTable::read(Database& db)
{
    // Ids run in ranges: a large table is read in parts on connections of
    // their own at once, the first part on the caller's, and the parts
    // taken in id order, the order of one scan of the table. A command-line
    // search waits for this.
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
    std::vector<std::unique_ptr<IndexRows>> parts;
    if (last >= first) {
        // A table of its own file (not one in memory) whose ids the sums
        // below cannot overflow is split; parts hold the ids [from, to].
        const char* file = sqlite3_db_filename(db.handle(), "main");
        const bool splittable = file && *file && first >= 0 && last < std::numeric_limits<std::int64_t>::max() / 2;
        const std::int64_t count = splittable ? std::clamp<std::int64_t>(rows / rowsPerPart, 1, maximumParts) : 1;
        const std::int64_t step = count > 1 ? (last - first + 1) / count + 1 : 0;
        const auto partEnd = [&](std::int64_t k) { return k + 1 == count ? last : first + (k + 1) * step - 1; };
        const QString path = splittable ? QString::fromUtf8(file) : QString();
        std::vector<std::future<std::unique_ptr<IndexRows>>> others;
        for (std::int64_t k = 1; k < count; ++k)
            others.push_back(std::async(std::launch::async, [path, from = first + k * step, to = partEnd(k), rows] {
                auto part = std::make_unique<IndexRows>();
                part->read(*Database::open(path, Database::Access::readOnly), from, to, rows);
                return part;
            }));
        parts.push_back(std::make_unique<IndexRows>());
        parts.back()->read(db, first, partEnd(0), rows);
        // Every part is waited for before a failure of one is passed on.
        std::exception_ptr failure;
        for (auto& part : others) {
            try {
                parts.push_back(part.get());
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
    }
    // The names are folded into one buffer reused row by row.
    QString folded;
    auto table = std::make_unique<FileTable>();
    table->m_bytes = encode(
        [&](const std::function<void(const Row&)>& visit) {
            for (const auto& part : parts)
                for (std::size_t r = 0; r < part->ids.size(); ++r) {
                    const QStringView name = lastComponentView(part->paths[r]);
                    folded.resize(name.size());
                    foldInto(name, reinterpret_cast<char16_t*>(folded.data()));
                    visit({part->ids[r], part->mtimes[r], part->sizes[r], part->kinds[r], part->paths[r], folded});
                }
        },
        QByteArray());
    if (!table->view(table->m_bytes.constData(), std::size_t(table->m_bytes.size())))
        throw std::logic_error("the file table's own layout does not add up");
    return table;
}

std::uint32_t FileTable::slotOf(std::int64_t file) const
{
    if (m_rows == 0)
        return noSlot;
    // Ids are mostly dense (rows are seldom removed), so a file usually lies
    // as far from the first slot as its id from the first id; a search
    // looks up every candidate, so that guess saves the binary search's
    // scattered reads.
    if (const std::uint64_t guess = std::uint64_t(file) - std::uint64_t(m_ids[0]); guess < m_rows && m_ids[guess] == file)
        return live(std::uint32_t(guess)) ? std::uint32_t(guess) : noSlot;
    const std::int64_t* end = m_ids + m_rows;
    const std::int64_t* at = std::lower_bound(m_ids, end, file);
    if (at == end || *at != file)
        return noSlot;
    const auto slot = std::uint32_t(at - m_ids);
    return live(slot) ? slot : noSlot;
}

std::optional<FileKind> FileTable::kind(std::uint32_t slot) const
{
    const std::int8_t kind = m_kinds[slot];
    return kind < 0 || kind > std::int8_t(FileKind::code) ? std::nullopt : std::optional(FileKind(kind));
}

QStringView FileTable::pathView(std::uint32_t slot) const
{
    if (!live(slot))
        return {};
    if (!m_moved.empty())
        if (const auto it = m_moved.find(slot); it != m_moved.end())
            return it->second.path;
    // Bounds tested on use: a row of a damaged block reads as empty.
    const std::uint64_t from = m_pathAt[slot], to = m_pathAt[slot + 1];
    return from < to && to <= m_pathUnits ? QStringView(m_paths + from, qsizetype(to - from - 1)) : QStringView();
}

QStringView FileTable::foldedNameView(std::uint32_t slot) const
{
    if (!live(slot))
        return {};
    if (!m_moved.empty())
        if (const auto it = m_moved.find(slot); it != m_moved.end())
            return it->second.foldedName;
    const std::uint64_t from = m_nameAt[slot], to = m_nameAt[slot + 1];
    return from < to && to <= m_nameUnits ? QStringView(m_names + from + 1, qsizetype(to - from - 1)) : QStringView();
}

void FileTable::setPath(std::uint32_t slot, const QString& path)
{
    m_moved[slot] = {path, fold(lastComponentView(path))};
}

void FileTable::remove(std::int64_t file)
{
    const std::uint32_t slot = slotOf(file);
    if (slot == noSlot)
        return;
    if (m_dead.empty())
        m_dead.assign(m_rows, false);
    m_dead[slot] = true;
    m_moved.erase(slot);
}

std::vector<std::uint32_t> FileTable::namesMatching(const QString& foldedPrefix,
                                                    const std::vector<QString>& foldedParts) const
{
    std::vector<std::uint32_t> slots;
    const auto holdsNul = [](const QString& text) { return text.contains(QChar(u'\0')); };
    const auto matches = [&](QStringView name) {
        return name.startsWith(foldedPrefix)
               || (!foldedParts.empty() && std::all_of(foldedParts.begin(), foldedParts.end(),
                                                       [&](const QString& part) { return name.contains(part); }));
    };
    if (foldedPrefix.isEmpty() || holdsNul(foldedPrefix)
        || std::any_of(foldedParts.begin(), foldedParts.end(),
                       [&](const QString& part) { return part.isEmpty() || holdsNul(part); })) {
        // Texts the joined names cannot be searched for: name by name.
        forEach([&](std::uint32_t slot) {
            if (matches(foldedNameView(slot)))
                slots.push_back(slot);
        });
        return slots;
    }
    // The block's names, each after a NUL; a moved slot's name in the block
    // is its old one, so moved slots are tested on their own.
    const QStringView joined(m_names, qsizetype(m_nameUnits > 0 ? m_nameUnits - 1 : 0));
    const auto slotAt = [&](qsizetype offset) {
        const auto* at = std::upper_bound(m_nameAt, m_nameAt + m_rows, std::uint64_t(offset));
        return std::uint32_t(std::max<std::ptrdiff_t>(at - m_nameAt - 1, 0));
    };
    const auto nameEnd = [&](std::uint32_t slot) {
        return std::clamp<qsizetype>(qsizetype(m_nameAt[slot + 1]), 0, joined.size());
    };
    const auto taken = [&](std::uint32_t slot) { return live(slot) && (m_moved.empty() || !m_moved.contains(slot)); };
    // Names starting with the prefix: the prefix right after a NUL.
    const QString startMark = QChar(u'\0') + foldedPrefix;
    const JoinedNameFinder startMatcher(startMark);
    for (qsizetype at = startMatcher.indexIn(joined, 0); at >= 0; at = startMatcher.indexIn(joined, at + 1)) {
        const std::uint32_t slot = slotAt(at);
        if (taken(slot))
            slots.push_back(slot);
    }
    if (!foldedParts.empty()) {
        // Names holding the first part, then tested for the others.
        const JoinedNameFinder first(foldedParts.front());
        const std::size_t prefixed = slots.size();
        for (qsizetype at = first.indexIn(joined, 0); at >= 0;) {
            const std::uint32_t slot = slotAt(at);
            const QStringView name = foldedNameView(slot);
            const bool holdsAll = std::all_of(foldedParts.begin() + 1, foldedParts.end(),
                                              [&](const QString& part) { return name.contains(part); });
            if (taken(slot) && holdsAll
                && !std::binary_search(slots.begin(), slots.begin() + std::ptrdiff_t(prefixed), slot))
                slots.push_back(slot);
            at = first.indexIn(joined, std::max(nameEnd(slot), at + 1));
        }
        std::inplace_merge(slots.begin(), slots.begin() + std::ptrdiff_t(prefixed), slots.end());
    }
    if (!m_moved.empty()) {
        const auto unmoved = std::ptrdiff_t(slots.size());
        for (const auto& [slot, moved] : m_moved)
            if (live(slot) && matches(moved.foldedName))
                slots.push_back(slot);
        std::sort(slots.begin() + unmoved, slots.end());
        std::inplace_merge(slots.begin(), slots.begin() + unmoved, slots.end());
    }
    return slots;
}
