// Reading and editing the searcher's file table. See FileTable.h.
#include "search/FileTable.h"

#include "index/Database.h"
#include "index/Statement.h"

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
}
