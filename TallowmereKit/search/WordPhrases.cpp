// The phrase-noting function of the ranking pass. See WordPhrases.h.
#include "search/WordPhrases.h"

#include "index/Database.h"

#include <algorithm>
#include <sqlite3.h>

namespace {

constexpr const char* pointerType = "tallowmere-word-phrases";

void notePhrases(const Fts5ExtensionApi* api, Fts5Context* fts, sqlite3_context* context, int count,
                 sqlite3_value** values)
{
    sqlite3_result_int(context, 1);
    auto* phrases = count >= 1 ? static_cast<WordPhrases*>(sqlite3_value_pointer(values[0], pointerType)) : nullptr;
    if (!phrases)
        return;
    const int phraseCount = api->xPhraseCount(fts);
    std::uint64_t held = 0;
    for (int p = 0; p < phraseCount && p < WordPhrases::maximumPhrases; ++p) {
        Fts5PhraseIter iterator;
        int column = -1, offset = -1;
        if (api->xPhraseFirst(fts, p, &iterator, &column, &offset) == SQLITE_OK && column >= 0)
            held |= std::uint64_t(1) << p;
    }
    phrases->note(api->xRowid(fts), held, phraseCount);
}

fts5_api* ftsApi(sqlite3* handle)
{
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT fts5(?1)", -1, &statement, nullptr) != SQLITE_OK)
        return nullptr;
    sqlite3_bind_pointer(statement, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    return api;
}

} // namespace

const char* const WordPhrases::function = "tallowmere_phrases";

bool WordPhrases::install(Database& db)
{
    sqlite3* handle = db.handle();
    // Known already (another searcher on the same connection installed it)?
    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT tallowmere_phrases(fts, NULL) FROM fts WHERE 0", -1, &probe, nullptr)
        == SQLITE_OK) {
        sqlite3_finalize(probe);
        return true;
    }
    sqlite3_finalize(probe);
    fts5_api* api = ftsApi(handle);
    if (!api || api->iVersion < 2)
        return false;
    return api->xCreateFunction(api, function, nullptr, notePhrases, nullptr) == SQLITE_OK;
}

void WordPhrases::clear()
{
    m_rows.clear();
    m_phraseCount = -1;
    m_overflow = false;
}

void WordPhrases::bind(sqlite3_stmt* statement, int index)
{
    sqlite3_bind_pointer(statement, index, this, pointerType, nullptr);
}

void WordPhrases::note(std::int64_t rowid, std::uint64_t phrases, int phraseCount)
{
    m_phraseCount = phraseCount;
    m_overflow = m_overflow || phraseCount > maximumPhrases;
    m_rows.push_back({rowid, phrases});
}

bool WordPhrases::finish()
{
    // FTS5 hands the rows over in rowid order; anything else is sorted.
    const auto byRowid = [](const Row& a, const Row& b) { return a.rowid < b.rowid; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byRowid))
        std::sort(m_rows.begin(), m_rows.end(), byRowid);
    return !m_overflow;
}

std::optional<std::uint64_t> WordPhrases::phrasesOf(std::int64_t rowid) const
{
    const auto it = std::lower_bound(m_rows.begin(), m_rows.end(), rowid,
                                     [](const Row& row, std::int64_t id) { return row.rowid < id; });
    if (it == m_rows.end() || it->rowid != rowid)
        return std::nullopt;
    return it->phrases;
}
