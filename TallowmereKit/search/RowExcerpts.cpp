// FTS5's excerpt from a row's own text. See RowExcerpts.h.
#include "search/RowExcerpts.h"

#include "index/Database.h"
#include "index/Statement.h"

#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

// The full-text table as the index declares it: the excerpts below are
// those of this tokenizer and of FTS5's full detail.
constexpr const char* declaredTable =
    "fts5(name, body, original UNINDEXED, tokenize = \"porter unicode61 remove_diacritics 2 categories 'L* N* Co M*'\")";
constexpr const char* stemmer = "porter";
const char* const stemmerArguments[] = {"unicode61", "remove_diacritics", "2", "categories", "L* N* Co M*"};
// Longer tokens are cut by FTS5 before they are indexed or looked up.
constexpr int longestToken = 32768;
// snippet(fts, 1, '«', '»', '…', 12)
constexpr int excerptColumn = 1;
constexpr int excerptTokens = 12;
constexpr const char* openMark = "\xC2\xAB";
constexpr const char* closeMark = "\xC2\xBB";
constexpr const char* ellipsis = "\xE2\x80\xA6";

struct Token {
    std::size_t term = 0;  // in the arena
    int termLength = 0;
    int start = 0, end = 0;  // bytes of the text
};

struct Gathering {
    std::string* arena;
    std::vector<Token>* tokens;
    bool plain = true;  // no colocated token, none FTS5 would cut
};

int takeToken(void* context, int flags, const char* token, int length, int start, int end)
{
    auto* gathering = static_cast<Gathering*>(context);
    if ((flags & FTS5_TOKEN_COLOCATED) || length > longestToken || length < 0) {
        gathering->plain = false;
        return SQLITE_OK;
    }
    gathering->tokens->push_back({gathering->arena->size(), length, start, end});
    gathering->arena->append(token, std::size_t(length));
    return SQLITE_OK;
}

// An instance of a phrase in the body: its first token and its phrase.
struct Instance {
    int offset = 0;
    int phrase = 0;
};

} // namespace

struct RowExcerpts::Tokenizer {
    fts5_tokenizer api{};
    Fts5Tokenizer* instance = nullptr;
    ~Tokenizer()
    {
        if (instance)
            api.xDelete(instance);
    }
    // The tokens of `text` in order; false when the tokenizer failed or gave
    // a token this reading does not place as FTS5 does.
    bool run(int flags, const char* text, int length, std::string& arena, std::vector<Token>& tokens)
    {
        arena.clear();
        tokens.clear();
        Gathering gathering{&arena, &tokens};
        return api.xTokenize(instance, &gathering, flags, text, length, takeToken) == SQLITE_OK && gathering.plain;
    }
};

RowExcerpts::~RowExcerpts() = default;

std::unique_ptr<RowExcerpts> RowExcerpts::make(Database& db, const QString& match)
{
    std::optional<QString> declaration;
    try {
        db.query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'fts'"), {},
                 [&](Statement& row) { declaration = row.text(0); });
    } catch (const Database::Failure&) {
        return nullptr;
    }
    if (!declaration || !declaration->endsWith(QLatin1String(" USING ") + QLatin1String(declaredTable)))
        return nullptr;
    fts5_api* api = db.fullTextApi();
    if (!api)
        return nullptr;
    std::unique_ptr<RowExcerpts> made(new RowExcerpts);
    made->m_tokenizer = std::make_unique<Tokenizer>();
    void* context = nullptr;
    if (api->xFindTokenizer(api, stemmer, &context, &made->m_tokenizer->api) != SQLITE_OK
        || made->m_tokenizer->api.xCreate(context, const_cast<const char**>(stemmerArguments),
                                          int(std::size(stemmerArguments)), &made->m_tokenizer->instance)
               != SQLITE_OK)
        return nullptr;

    // The expression: quoted phrases (a `*` right after one makes its last
    // term a prefix), joined by OR, grouped by parentheses; nothing else.
    const QByteArray text = match.toUtf8();
    const char* at = text.constData();
    const char* const end = at + text.size();
    bool operand = true;  // an operand is expected next
    int depth = 0;
    std::string arena;
    std::vector<Token> tokens;
    while (true) {
        while (at < end && *at == ' ')
            ++at;
        if (at == end)
            break;
        if (operand && *at == '(') {
            ++depth;
            ++at;
        } else if (operand && *at == '"') {
            std::string phrase;
            ++at;
            while (true) {
                if (at == end)
                    return nullptr;
                if (*at == '"') {
                    if (at + 1 < end && at[1] == '"') {
                        phrase += '"';
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                phrase += *at++;
            }
            Phrase parsed;
            if (at < end && *at == '*') {
                parsed.prefix = true;
                ++at;
            }
            if (!made->m_tokenizer->run(FTS5_TOKENIZE_QUERY | (parsed.prefix ? FTS5_TOKENIZE_PREFIX : 0),
                                        phrase.data(), int(phrase.size()), arena, tokens)
                || tokens.empty())
                return nullptr;
            for (const Token& token : tokens)
                parsed.terms.push_back(arena.substr(token.term, std::size_t(token.termLength)));
            made->m_phrases.push_back(std::move(parsed));
            operand = false;
        } else if (!operand && *at == ')' && depth > 0) {
            --depth;
            ++at;
        } else if (!operand && end - at > 3 && std::memcmp(at, "OR", 2) == 0 && (at[2] == ' ')) {
            operand = true;
            at += 2;
        } else {
            return nullptr;
        }
    }
    if (operand || depth != 0 || made->m_phrases.empty())
        return nullptr;
    return made;
}

RowExcerpts::Outcome RowExcerpts::excerpt(const std::optional<QByteArray>& name, const std::optional<QByteArray>& body,
                                          const std::optional<QByteArray>& sizes, QString& out)
{
    // FTS5 hands the excerpt back as a C string.
    if (body && body->contains('\0'))
        return Outcome::leftToFts;
    // The token counts of the name and the body in the size record.
    int counted[2] = {0, 0};
    {
        if (!sizes)
            return Outcome::leftToFts;
        const auto* at = reinterpret_cast<const unsigned char*>(sizes->constData());
        const auto* const end = at + sizes->size();
        // SQLite's varints: seven bits a byte, the high bit set on all but
        // the last (a count beyond 2^28 is not read here).
        for (int& count : counted) {
            std::uint64_t value = 0;
            for (int length = 0;; ++length) {
                if (at == end || length == 4)
                    return Outcome::leftToFts;
                value = (value << 7) | (*at & 0x7f);
                if (!(*at++ & 0x80))
                    break;
            }
            count = int(value);
        }
    }
    std::string arena;
    std::vector<Token> tokens;
    const auto termAt = [&](std::size_t position) {
        return std::string_view(arena).substr(tokens[position].term, std::size_t(tokens[position].termLength));
    };
    const auto phraseAt = [&](const Phrase& phrase, std::size_t position) {
        if (position + phrase.terms.size() > tokens.size())
            return false;
        for (std::size_t t = 0; t < phrase.terms.size(); ++t) {
            const std::string_view term = termAt(position + t);
            const bool last = t + 1 == phrase.terms.size();
            if (last && phrase.prefix ? !term.starts_with(phrase.terms[t]) : term != phrase.terms[t])
                return false;
        }
        return true;
    };
    // A row matches when any phrase occurs in either column.
    bool matches = false;
    if (name) {
        if (!m_tokenizer->run(FTS5_TOKENIZE_AUX, name->constData(), int(name->size()), arena, tokens))
            return Outcome::leftToFts;
        if (int(tokens.size()) != counted[0])
            return Outcome::leftToFts;
        for (std::size_t position = 0; position < tokens.size() && !matches; ++position)
            for (const Phrase& phrase : m_phrases)
                if (phraseAt(phrase, position)) {
                    matches = true;
                    break;
                }
    }
    // A NULL body has no excerpt; a row matching in neither column is not
    // one FTS5 would hand out.
    if (!body)
        return Outcome::none;
    if (!m_tokenizer->run(FTS5_TOKENIZE_AUX, body->constData(), int(body->size()), arena, tokens)
        || int(tokens.size()) != counted[1])
        return Outcome::leftToFts;
    // The instances of the body in FTS5's order: by position, then phrase.
    std::vector<Instance> instances;
    for (std::size_t position = 0; position < tokens.size(); ++position)
        for (std::size_t p = 0; p < m_phrases.size(); ++p)
            if (phraseAt(m_phrases[p], position))
                instances.push_back({int(position), int(p)});
    if (!matches && instances.empty())
        return Outcome::none;
    const int size = int(tokens.size());
    const int phraseCount = int(m_phrases.size());
    const auto phraseSize = [&](int phrase) { return int(m_phrases[std::size_t(phrase)].terms.size()); };
    const char* const text = body->constData();

    // The first token of every sentence: the first of all, and every one
    // after white space that follows a full stop or a colon.
    std::vector<int> sentences;
    for (int position = 0; position < size; ++position) {
        if (position == 0) {
            sentences.push_back(0);
            continue;
        }
        const int start = tokens[std::size_t(position)].start;
        int i = start - 1;
        char c = 0;
        for (; i >= 0; --i) {
            c = text[i];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
        }
        if (i != start - 1 && (c == '.' || c == ':'))
            sentences.push_back(position);
    }

    // The score of the window of `excerptTokens` from `from`: 1000 for each
    // phrase's first instance in it, 1 for each further one; with `adjusted`,
    // the window's start moved to centre its instances, inside the body.
    std::vector<unsigned char> seen(std::size_t(phraseCount), 0);
    const auto score = [&](int from, int* adjusted) {
        std::fill(seen.begin(), seen.end(), 0);
        const long long windowEnd = (long long)from + excerptTokens;
        int total = 0, first = -1, last = 0;
        for (const Instance& instance : instances)
            if (instance.offset >= from && instance.offset < windowEnd) {
                total += seen[std::size_t(instance.phrase)] ? 1 : 1000;
                seen[std::size_t(instance.phrase)] = 1;
                if (first < 0)
                    first = instance.offset;
                last = instance.offset + phraseSize(instance.phrase);
            }
        if (adjusted) {
            long long start = first - (excerptTokens - (last - first)) / 2;
            if (start + excerptTokens > size)
                start = size - excerptTokens;
            if (start < 0)
                start = 0;
            *adjusted = int(start);
        }
        return total;
    };
    int bestScore = 0, bestStart = 0;
    for (const Instance& instance : instances) {
        int adjusted = 0;
        int total = score(instance.offset, &adjusted);
        if (total > bestScore) {
            bestScore = total;
            bestStart = adjusted;
        }
        if (!sentences.empty() && size > excerptTokens) {
            std::size_t s = 0;
            for (; s + 1 < sentences.size(); ++s)
                if (sentences[s + 1] > instance.offset)
                    break;
            if (sentences[s] < instance.offset) {
                total = score(sentences[s], nullptr) + (sentences[s] == 0 ? 120 : 100);
                if (total > bestScore) {
                    bestScore = total;
                    bestStart = sentences[s];
                }
            }
        }
    }

    // The window with its instances marked; instances that overlap are
    // marked as one.
    std::size_t next = 0;
    int markStart = -1, markEnd = -1;
    const auto nextMark = [&] {
        markStart = markEnd = -1;
        for (; next < instances.size(); ++next) {
            const int offset = instances[next].offset;
            const int last = offset - 1 + phraseSize(instances[next].phrase);
            if (markStart < 0) {
                markStart = offset;
                markEnd = last;
            } else if (offset <= markEnd) {
                markEnd = std::max(markEnd, last);
            } else {
                break;
            }
        }
    };
    nextMark();
    const int rangeStart = bestStart;
    const int rangeEnd = bestStart + excerptTokens - 1;
    std::string made;
    if (rangeStart > 0)
        made += ellipsis;
    while (markStart >= 0 && markStart < rangeStart)
        nextMark();
    int copied = 0;
    for (int position = rangeStart; position <= rangeEnd && position < size; ++position) {
        const Token& token = tokens[std::size_t(position)];
        if (rangeStart > 0 && position == rangeStart)
            copied = token.start;
        if (position == markStart) {
            made.append(text + copied, std::size_t(token.start - copied));
            made += openMark;
            copied = token.start;
        }
        if (position == markEnd) {
            made.append(text + copied, std::size_t(token.end - copied));
            made += closeMark;
            copied = token.end;
            nextMark();
        }
        if (position == rangeEnd) {
            // A mark open across the window's end is left to FTS5.
            if (markStart >= 0 && markStart <= rangeEnd)
                return Outcome::leftToFts;
            made.append(text + copied, std::size_t(token.end - copied));
            copied = token.end;
        }
    }
    if (rangeEnd >= size - 1)
        made.append(text + copied, std::size_t(body->size() - copied));
    else
        made += ellipsis;
    out = QString::fromUtf8(made.data(), qsizetype(made.size()));
    return Outcome::excerpt;
}
