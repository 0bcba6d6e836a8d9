// Reading and editing the searcher's file table. See FileTable.h.
#include "search/FileTable.h"

#include "index/Database.h"
#include "index/Statement.h"

#include <QStringMatcher>
#include <algorithm>

namespace {

QStringView lastComponentView(const QString& path)
{
    return QStringView(path).mid(path.lastIndexOf(u'/') + 1);
}

} // namespace

QString FileTable::fold(QStringView text)
{
    QString folded;
    folded.resize(text.size());
    char16_t* out = reinterpret_cast<char16_t*>(folded.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            const char32_t scalar = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            out[i] = QChar::highSurrogate(scalar);
            out[i + 1] = QChar::lowSurrogate(scalar);
            ++i;
        } else {
            out[i] = char16_t(QChar::toCaseFolded(char32_t(c.unicode())));
        }
    }
    return folded;
}

std::unique_ptr<FileTable> FileTable::read(Database& db)
{
    auto table = std::make_unique<FileTable>();
    db.query(QStringLiteral("SELECT id, kind, mtime, path, size FROM files"), {}, [&](Statement& row) {
        std::optional<FileKind> kind;
        if (const auto kindText = row.text(1))
            kind = fromText<FileKind>(*kindText);
        table->add(row.int64(0), kind, row.isNull(2) ? 0 : row.real(2), row.text(3).value_or(QString()),
                   row.int64(4));
    });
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
