// The word side of a search: query terms and FTS5 patterns, the recognisers
// of lookup queries and kind hints, and the word phase that pages bm25-ranked
// full-text hits and measures how many terms each file covers. Runs on the
// searcher's queue, once per search; never throws.
#include "search/Searcher.h"

#include "extract/CodeLookup.h"
#include "extract/TextUnits.h"
#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "search/QuerySynonyms.h"
#include "search/SearchText.h"
#include "search/SearcherFileFilter.h"

#include <QStringView>

#include <span>

namespace {

// A page shorter than this tells readWordPage that no ranked rows are left; a full page means
// another may follow.
constexpr int pageRows = 1000;
// With 1000 rows a page the last offset read is 9000, so one expression ranks at most 10000 rows
// however common its words are.
constexpr int pageOffsetLimit = 10000;
// A file holds one hit at most, so this caps distinct files. The cap is shared: synonym hits only
// fill what the query's own words left free.
constexpr int maximumWordHits = 100;
// Words gathered ahead read the excerpts of this many leading hits at once:
// the printed rows are nearly always among them.
constexpr std::size_t leadingExcerpts = 50;
// One slice is enough to fill the hit list when its rows belong to different files that pass the
// filter.
constexpr std::size_t segmentSlice = 128;

// Combining marks count as part of a word, because Bengali and Hindi write vowels with them.
// Without the mark categories "ছবি" would lose its final vowel sign and no longer equal its entry
// in the word tables.
bool isAlphanumericScalar(char32_t scalar)
{
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase: case QChar::Letter_Lowercase: case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier: case QChar::Letter_Other:
    case QChar::Mark_NonSpacing: case QChar::Mark_SpacingCombining: case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit: case QChar::Number_Letter: case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

// Narrower than isAlphanumericScalar: marks are not accepted, so a combining mark ends a piece. It
// cuts the bodies of visual tags into words.
bool isLetterOrNumberScalar(char32_t scalar)
{
    return QChar::isLetter(scalar) || QChar::isNumber(scalar);
}

// Splits at every scalar the predicate rejects, dropping empty pieces.
template <typename Keep>
QStringList splitScalars(const QString& text, Keep keep)
{
    QStringList pieces;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t scalar = text[i].unicode();
        qsizetype width = 1;
        // Only a complete surrogate pair is joined into one scalar. A lone half is handed to the
        // predicate under its own value, so malformed text cannot make the loop read past the end.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(text[i], text[i + 1]);
            width = 2;
        }
        if (keep(scalar)) {
            current += QStringView(text).mid(i, width);
        } else if (!current.isEmpty()) {
            pieces.append(current);
            current.clear();
        }
        // Steps over the low half of a pair; the loop's own increment covers the first unit.
        i += width - 1;
    }
    // The loop stores a piece only when a rejected scalar follows it, so text ending in a word,
    // such as the "cd" of "ab cd", is stored here.
    if (!current.isEmpty())
        pieces.append(current);
    return pieces;
}

// Counts code points rather than UTF-16 units: a character outside the basic plane has size 2 in a
// QString but counts as 1. The length limits on terms and kind words rely on this.
qsizetype scalarCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        ++count;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return count;
}

// terms and kindHints both cut the query here, so the stopword and kind tables must spell their
// entries the way this function yields them: normalized and in lower case.
QStringList normalizedPieces(const QString& text)
{
    return splitScalars(SearchText::normalized(text).toLower(), isAlphanumericScalar);
}

// Makes an FTS5 string. Inside the quotes words such as OR and NOT are plain text instead of
// operators, and an inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// The ids go straight into the SQL text. That works without binding because they are integers and
// can hold no quoting or syntax.
QString idList(const std::vector<std::int64_t>& ids)
{
    QStringList parts;
    parts.reserve(qsizetype(ids.size()));
    for (const std::int64_t id : ids)
        parts.append(QString::number(id));
    return parts.join(u',');
}

} // namespace

// Built on the first call; C++ lets one thread initialise the static while others wait. Several
// kind words ("photo", "pdf") are listed too, so they never become search terms, though kindHints
// still sees them because it does not start from terms.
const QSet<QString>& Searcher::stopwords()
{
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "a", "an", "the", "of", "in", "on", "at", "to", "for", "with", "and", "or", "my", "me", "that",
            "this", "these", "those", "from", "about", "where", "what", "which", "who", "when", "is", "was",
            "are", "were", "be", "it", "its", "some", "any", "find", "show", "file", "files", "photo", "photos",
            "picture", "image", "images", "screenshot", "screenshots", "video", "videos", "pdf", "document",
            "documents", "recording",
            "এবং", "ও", "এই", "সেই", "একটি", "আমার", "থেকে", "জন্য", "সাথে", "মধ্যে", "কোথায়", "কোন", "কী", "কি",
            "যে", "ছবি", "স্ক্রিনশট", "ভিডিও", "ফাইল", "পিডিএফ",
            "في", "من", "على", "الى", "عن", "مع", "هذا", "هذه", "ذلك", "التي", "الذي", "اين", "ما", "صورة",
            "صور", "لقطة", "شاشة", "فيديو", "ملف", "مستند"};
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromUtf8(word));
        return set;
    }();
    return words;
}

// Maps a word to a single kind. A word entered in two groups would keep only the later one, since
// insert replaces the value.
const QHash<QString, FileKind>& Searcher::kindWords()
{
    static const QHash<QString, FileKind> words = [] {
        const struct { FileKind kind; std::initializer_list<const char*> words; } groups[] = {
            {FileKind::screenshot, {"screenshot", "screenshots", "স্ক্রিনশট", "لقطة"}},
            {FileKind::image, {"photo", "photos", "picture", "pictures", "image", "images", "wallpaper",
                               "wallpapers", "ছবি", "صورة", "صور"}},
            {FileKind::pdf, {"pdf", "pdfs", "paper", "papers", "পিডিএফ"}},
            {FileKind::doc, {"document", "documents", "note", "notes", "নোট", "مستند", "ملاحظات"}},
            {FileKind::video, {"video", "videos", "clip", "movie", "ভিডিও", "فيديو", "مقطع"}},
            {FileKind::audio, {"audio", "song", "songs", "music", "track", "tracks", "soundtrack", "soundtracks",
                               "podcast", "podcasts", "voice", "sound", "sounds", "tune", "tunes", "mp3", "অডিও",
                               "গান", "গানের", "রেকর্ডিং", "صوت", "تسجيل", "اغنية", "موسيقى", "गाना", "गाने", "गीत",
                               "संगीत", "ध्वनि", "आवाज"}},
        };
        QHash<QString, FileKind> map;
        for (const auto& group : groups)
            for (const char* word : group.words)
                map.insert(QString::fromUtf8(word), group.kind);
        return map;
    }();
    return words;
}

// Keeps the order of first appearance and drops repeats, stopwords and single-character pieces:
// "the red x Car red" gives red, car, provided normalization leaves those words alone. The index
// of a term matters later, as patterns, synonym groups and coverage positions all refer to it.
QStringList Searcher::terms(const QString& text)
{
    QStringList result;
    QSet<QString> seen;
    for (const QString& piece : normalizedPieces(text)) {
        if (scalarCount(piece) <= 1 || stopwords().contains(piece) || seen.contains(piece))
            continue;
        seen.insert(piece);
        result.append(piece);
    }
    return result;
}

// Returns one pattern per term at the same index, which wordPhase and the coverage code depend on.
QStringList Searcher::patterns(const QStringList& terms, bool prefixLast)
{
    QStringList result;
    for (qsizetype i = 0; i < terms.size(); ++i) {
        QString pattern = quoted(terms[i]);
        // The star goes outside the quotes, where FTS5 reads it as a prefix mark. With prefixLast,
        // the terms "red" and "blu" become "red" and "blu"*, so a last word still being typed
        // already matches; words that inflect get the star at any position.
        if ((prefixLast && i == terms.size() - 1) || SearchText::inflects(terms[i]))
            pattern += u'*';
        result.append(pattern);
    }
    return result;
}

// Returns nothing when the text leaves no terms, for instance when it consists of stopwords, so a
// caller never receives an empty MATCH expression.
std::optional<QString> Searcher::ftsQuery(const QString& text, bool prefixLast)
{
    const QStringList list = patterns(terms(text), prefixLast);
    if (list.isEmpty())
        return std::nullopt;
    return list.join(QStringLiteral(" OR "));
}

// A number is required. Together with a letter it is enough at any length, as in "b12"; without a
// letter the term must count more than three units, so "42" is not taken for a code.
bool Searcher::isLookupTerm(const QString& term)
{
    bool number = false, letter = false;
    // The predicate keeps everything, so the term comes back as one piece, or as none when it is
    // empty, and an empty term is then no lookup term.
    for (const QString& piece : splitScalars(term, [](char32_t) { return true; })) {
        for (qsizetype i = 0; i < piece.size(); ++i) {
            char32_t scalar = piece[i].unicode();
            if (piece[i].isHighSurrogate() && i + 1 < piece.size()) {
                scalar = QChar::surrogateToUcs4(piece[i], piece[i + 1]);
                ++i;
            }
            number = number || QChar::isNumber(scalar);
            letter = letter || QChar::isLetter(scalar);
        }
    }
    return number && (letter || TextUnits::count(term) > 3);
}

// The strict form: every term has to look like a code. The empty list is refused first, because
// the loop would otherwise accept it.
bool Searcher::isLookup(const QStringList& terms)
{
    if (terms.isEmpty())
        return false;
    for (const QString& term : terms)
        if (!isLookupTerm(term))
            return false;
    return true;
}

// The looser form: one code-like term is enough, and so are joining marks between plain words.
bool Searcher::isLookupQuery(const QString& text, const QStringList& terms)
{
    if (isLookup(terms))
        return true;
    for (const QString& term : terms)
        if (isLookupTerm(term))
            return true;
    // The marks are looked for in the raw text because terms are cut at them: "foo_bar" arrives as
    // foo and bar. At least two terms are needed, so a stray dash beside a single word does not
    // count.
    if (terms.size() >= 2) {
        const QString trimmed = text.trimmed();
        return trimmed.contains(u'-') || trimmed.contains(u'_') || trimmed.contains(QStringLiteral("::"));
    }
    return false;
}

// Starts from the pieces and not from terms, which would already have removed words such as
// "photo" and "video" as stopwords.
QSet<FileKind> Searcher::kindHints(const QString& text)
{
    QSet<FileKind> kinds;
    const auto& words = kindWords();
    for (const QString& piece : normalizedPieces(text)) {
        if (const auto it = words.constFind(piece); it != words.constEnd()) {
            kinds.insert(it.value());
            continue;
        }
        // No exact entry: an inflected form counts when it begins with a listed word of more than
        // two scalars. The first match ends the scan, and QHash has no defined order, so listed
        // words that are prefixes of one another need the same kind, as গান and গানের have.
        for (auto it = words.constBegin(); it != words.constEnd(); ++it) {
            if (SearchText::inflects(it.key()) && scalarCount(it.key()) > 2 && piece.startsWith(it.key())) {
                kinds.insert(it.value());
                break;
            }
        }
    }
    return kinds;
}

// LIMIT 1 ends the query at the first match, since only existence matters. A failed query counts
// as "not indexed", which makes wordPhase fall back to a prefix search for the word.
bool Searcher::isIndexed(const QString& pattern)
{
    bool found = false;
    try {
        m_store->db().query(QStringLiteral("SELECT 1 FROM fts WHERE fts MATCH ? LIMIT 1"), {SQLValue(pattern)},
                            [&](Statement&) { found = true; });
    } catch (const Database::Failure&) {
        return false;
    }
    return found;
}

// Appends to the hits already present, so those of an earlier expression stay in front. It ends
// when the hit list is full, a page comes back short or the offset limit is reached. A
// Database::Failure passes through to wordPhase, with the hits gathered so far still in the
// caller's vector.
void Searcher::readWordPage(const QString& match, WordPage::Segments segments, WordEvidence& evidence,
                            bool visualTagTest, FileFilter& filter, std::vector<WordHit>& hits, bool notePhrases)
{
    Database& db = m_store->db();
    // Each hit carries the index of the expression that found it, so that fillExcerpts can later
    // ask FTS5 for an excerpt under that same expression.
    const int matchIndex = int(evidence.matches.size());
    evidence.matches.append(match);
    // Seeded with the earlier hits so that a file found by the query's own words is not added
    // again for a synonym. Only the presence of a key is tested.
    std::unordered_map<std::int64_t, bool> hasHit;
    for (const WordHit& hit : hits)
        hasHit[hit.file] = true;
    for (int offset = 0;; offset += pageRows) {
        // The first page notes the phrases of every matching row for the
        // coverage measurement.
        const bool noting = notePhrases && offset == 0 && segments == WordPage::Segments::all;
        // A search kept beside the index ranks names alone without looking
        // up the segment of every matching row (the phrases it notes then
        // serve no coverage measurement).
        const bool namesBeside = segments == WordPage::Segments::namesOnly && m_phrases.beside();
        const std::vector<std::int64_t> ranked =
            WordPage::ranked(db, match, segments, pageRows, offset, noting || namesBeside ? &m_phrases : nullptr,
                             m_phrasesInstalled.value_or(false));
        // Tells measureCoverage whether the notes of this page can stand in for its queries. It is
        // set on the noting page alone, not when names are ranked with the tokens kept beside the
        // index.
        if (noting)
            evidence.phrasesNoted = m_phrases.finish();
        // The segments are read a slice at a time: a page usually fills the
        // hits long before its last row.
        for (std::size_t first = 0; first < ranked.size() && hits.size() < maximumWordHits; first += segmentSlice) {
            // The last slice is cut to what is left: 300 ranked rows are read as 128, 128 and 44.
            const auto slice = std::span(ranked).subspan(first, std::min(segmentSlice, ranked.size() - first));
            const std::vector<WordPage::Row> rows = WordPage::rows(db, slice);
            // Visual tags count only when a term is one of their words.
            std::unordered_map<std::int64_t, QString> tagBodies;
            // The tag texts of a slice are fetched in one read, not row by row.
            if (visualTagTest) {
                std::vector<std::int64_t> tagRows;
                for (const WordPage::Row& row : rows)
                    if (row.kind == QLatin1String("visual_tag"))
                        tagRows.push_back(row.segment);
                tagBodies = WordPage::column(db, WordPage::Column::body, tagRows);
            }
            for (const WordPage::Row& row : rows) {
                if (visualTagTest && row.kind == QLatin1String("visual_tag")) {
                    const auto body = tagBodies.find(row.segment);
                    // A tag whose body was not returned is treated as empty text; it yields no
                    // words and the row is skipped.
                    const QStringList tagWords = splitScalars(
                        body == tagBodies.end() ? QString() : body->second.toLower(), isLetterOrNumberScalar);
                    bool tagMatches = false;
                    for (const QString& term : evidence.terms)
                        tagMatches = tagMatches || tagWords.contains(term);
                    if (!tagMatches)
                        continue;
                    // Recorded before the checks below, so a file counts as labelled even when an
                    // earlier row already gave it its hit.
                    evidence.labelled.insert(row.file);
                }
                if (hits.size() >= maximumWordHits)
                    break;
                // The first row accepted for a file becomes its hit and later rows of that file
                // are passed over. Testing hasHit first also spares the filter a second look at a
                // file that already has a hit.
                if (hasHit.contains(row.file) || !filter.passes(row.file))
                    continue;
                hasHit[row.file] = true;
                // The excerpt stays empty for now: readExcerpts fetches it only for files that
                // reach the final ranking.
                hits.push_back({row.file, row.segment, std::nullopt, matchIndex});
            }
        }
        if (int(ranked.size()) < pageRows || offset + pageRows >= pageOffsetLimit || hits.size() >= maximumWordHits)
            return;
    }
}

// Works on its arguments alone, without a searcher, which lets readExcerptsAhead run it on another
// thread with its own store. The match value of each hit must be an index into matches.
void Searcher::fillExcerpts(Database& db, const QStringList& terms, const QStringList& matches,
                            const std::vector<WordHit*>& hits)
{
    // From the original text where the terms show in it, else FTS5's
    // excerpt of the normalized body under the expression that found it.
    std::vector<std::int64_t> segments;
    segments.reserve(hits.size());
    for (const WordHit* hit : hits)
        segments.push_back(hit->segment);
    // The rows are read once, for their original text and for the excerpts.
    const auto stored = WordPage::storedRows(db, segments);
    // One bucket per expression, so FTS5 is asked once for each expression that still has hits
    // without an excerpt instead of once per hit.
    std::vector<std::vector<std::int64_t>> withoutExcerpt(std::size_t(matches.size()));
    for (WordHit* hit : hits) {
        if (const auto row = stored.find(hit->segment); row != stored.end() && row->second.original)
            hit->snippet = SearchText::snippet(QString::fromUtf8(*row->second.original), terms, 12);
        if (!hit->snippet)
            withoutExcerpt[std::size_t(hit->match)].push_back(hit->segment);
    }
    for (std::size_t m = 0; m < withoutExcerpt.size(); ++m) {
        if (withoutExcerpt[m].empty())
            continue;
        const auto excerpts = WordPage::snippets(db, matches[qsizetype(m)], withoutExcerpt[m], &stored);
        // A hit that FTS5 returns no excerpt for either keeps an empty snippet.
        for (WordHit* hit : hits)
            if (!hit->snippet && std::size_t(hit->match) == m)
                if (const auto excerpt = excerpts.find(hit->segment); excerpt != excerpts.end())
                    hit->snippet = excerpt->second;
    }
}

// Needs a store of the evidence's own, which prepareWords sets beforehand; without one it does
// nothing and readExcerpts later reads every excerpt itself.
void Searcher::readExcerptsAhead(WordEvidence& evidence)
{
    if (!evidence.store || evidence.hits.empty())
        return;
    const std::size_t count = std::min(evidence.hits.size(), leadingExcerpts);
    std::vector<WordHit> leading(evidence.hits.begin(), evidence.hits.begin() + std::ptrdiff_t(count));
    // The task owns copies of all it uses, so the evidence may be moved while it runs, and its
    // shared pointer keeps the store open. Destroying a future made by std::async waits for the
    // task, so dropping the evidence early blocks until the excerpts are read.
    evidence.excerptsAhead =
        std::async(std::launch::async, [store = evidence.store, terms = evidence.terms,
                                        matches = evidence.matches, leading = std::move(leading)]() mutable {
            try {
                std::vector<WordHit*> all;
                for (WordHit& hit : leading)
                    all.push_back(&hit);
                fillExcerpts(store->db(), terms, matches, all);
                // The copies go back in the order of evidence.hits; readExcerpts pairs them with
                // the hits by index. The empty vector of a failed read pairs with none, so all
                // hits are read again there.
                return std::move(leading);
            } catch (const Database::Failure&) {
                // The search reads them itself.
                return std::vector<WordHit>();
            }
        });
}

// Runs after ranking and touches only ranked files that have a word hit; files found by meaning
// alone have no entry here.
void Searcher::readExcerpts(WordEvidence& evidence, const std::vector<RankedFile>& ranked)
{
    // The leading hits' excerpts read ahead, while the vectors were fused.
    std::vector<WordHit> ahead;
    // Waits for the reading task. Once it has ended, the evidence's store can be used again below
    // without two threads sharing its connection.
    if (evidence.excerptsAhead.valid())
        ahead = evidence.excerptsAhead.get();
    std::unordered_map<std::int64_t, std::size_t> hitOf;
    // Maps a file to its place in evidence.hits. That place also addresses the copy in ahead,
    // whose hits are the leading part of the same list.
    for (std::size_t k = 0; k < evidence.hits.size(); ++k)
        hitOf.emplace(evidence.hits[k].file, k);
    // Holds pointers into evidence.hits, so that vector must not grow or be moved before
    // fillExcerpts returns.
    std::vector<WordHit*> wanted;
    for (const RankedFile& entry : ranked)
        if (const auto it = hitOf.find(entry.file); it != hitOf.end()) {
            WordHit& hit = evidence.hits[it->second];
            if (it->second < ahead.size() && ahead[it->second].segment == hit.segment)
                hit.snippet = ahead[it->second].snippet;
            else
                wanted.push_back(&hit);
        }
    if (wanted.empty())
        return;
    try {
        // Evidence that was prepared ahead is read through the store it was gathered from, other
        // evidence through the searcher's own.
        fillExcerpts(evidence.store ? evidence.store->db() : m_store->db(), evidence.terms, evidence.matches, wanted);
    } catch (const Database::Failure&) {
        // Hits without an excerpt show their stored one.
    }
}

// Turns the text into patterns, ranks hits for them, fills the free places with synonym hits and
// then measures coverage. Database failures are absorbed on the way, so the result may hold fewer
// hits or less coverage but is still usable.
Searcher::WordEvidence Searcher::wordPhase(const QString& text, bool prefixLast, bool exact, FileFilter& filter)
{
    WordEvidence evidence;
    evidence.terms = terms(text);
    QStringList patternList;
    if (isCode())
        evidence.identifier = CodeLookup::identifier(text);
    // An identifier is searched as a single phrase: words inside one FTS5 string must stand next
    // to each other in this order. That leaves one pattern, whatever the number of terms.
    if (evidence.identifier) {
        patternList = {quoted(evidence.identifier->join(u' '))};
    } else {
        patternList = patterns(evidence.terms, prefixLast);
        // isIndexed costs a query, so it comes last, after the length test and the test for an
        // existing star. Words counting fewer than three units stay whole, as their prefixes would
        // match far too much.
        for (qsizetype j = 0; j < evidence.terms.size(); ++j) {
            // A word that never occurs whole in the index is searched as a prefix.
            if (TextUnits::count(evidence.terms[j]) >= 3 && !patternList[j].endsWith(u'*')
                && !isIndexed(patternList[j]))
                patternList[j] += u'*';
        }
    }

    // Runs parallel to the terms; an empty string means that the term has no synonyms.
    std::vector<QString> termGroups(std::size_t(evidence.terms.size()));
    std::optional<QString> relationalGroup;
    bool anyGroup = false;
    // Synonyms are left out of exact searches, identifier searches and the code index, where only
    // the words as written should match.
    if (!exact && !evidence.identifier && !isCode() && !evidence.terms.isEmpty()) {
        // Yields one bracketed alternative, ("car" OR "auto") for the words car and auto. The
        // brackets keep it a unit when groups are joined, and an empty list would give "()", so
        // callers check for that first.
        const auto groupOf = [](const QStringList& words) {
            QStringList alternatives;
            for (const QString& word : words)
                alternatives.append(quoted(SearchText::normalized(word)));
            return u'(' + alternatives.join(QStringLiteral(" OR ")) + u')';
        };
        const auto& dictionary = QuerySynonyms::dictionary();
        for (qsizetype j = 0; j < evidence.terms.size(); ++j) {
            const QStringList synonyms = dictionary.value(evidence.terms[j]);
            if (!synonyms.isEmpty()) {
                termGroups[std::size_t(j)] = groupOf(synonyms);
                anyGroup = true;
            }
        }
        // These belong to the terms taken together and not to a single one, so they are kept apart
        // from termGroups and credited differently.
        const QStringList relational = QuerySynonyms::relationalSynonyms(evidence.terms);
        if (!relational.isEmpty()) {
            relationalGroup = groupOf(relational);
            anyGroup = true;
        }
    }

    // Declared outside the try block so that hits found before a failure survive it.
    std::vector<WordHit> hits;
    try {
        if (!patternList.isEmpty()) {
            // Installation is attempted once per searcher; the optional remembers a refusal as
            // well as a success.
            if (!m_phrasesInstalled)
                m_phrasesInstalled = WordPhrases::install(m_store->db());
            // The noted expression is the OR of the patterns, each one phrase.
            m_phrases.expectOredPhrases(int(patternList.size()));
            // Must follow expectOredPhrases, which announces how many phrases the notes will
            // cover. Longer pattern lists than WordPhrases allows go without notes, and their
            // coverage is then measured by queries.
            readWordPage(patternList.join(QStringLiteral(" OR ")),
                         exact ? WordPage::Segments::namesOnly : WordPage::Segments::all, evidence,
                         !evidence.identifier, filter, hits,
                         m_phraseNoting && *m_phrasesInstalled
                             && patternList.size() <= WordPhrases::maximumPhrases);
        }
        // Runs second and only with places left, so a synonym never pushes out a file that holds
        // the query's own words. File names are excluded from this pass.
        if (anyGroup && hits.size() < maximumWordHits) {
            QStringList groups;
            for (const QString& group : termGroups)
                if (!group.isEmpty())
                    groups.append(group);
            if (relationalGroup)
                groups.append(*relationalGroup);
            readWordPage(groups.join(QStringLiteral(" OR ")), WordPage::Segments::notNames, evidence, false, filter,
                         hits);
        }
    } catch (const Database::Failure&) {
        // A rejected full-text expression or a failed step only shortens the evidence.
    }
    evidence.hits = std::move(hits);
    if (!evidence.hits.empty())
        measureCoverage(evidence, patternList, termGroups, relationalGroup);
    return evidence;
}

// Coverage is the share of patterns a file matches, with a synonym worth 0.85 of its term. With
// three terms, two matched directly and one by synonym, it is 1/3 + 1/3 + 0.85/3 = 0.95. Each term
// is credited once per file.
void Searcher::measureCoverage(WordEvidence& evidence, const QStringList& patternList,
                               const std::vector<QString>& termGroups, const std::optional<QString>& relationalGroup)
{
    // Bit numbers in the notes are pattern indexes, so the notes are used only when their phrase
    // count equals the number of patterns; otherwise the queries below do the work.
    if (evidence.phrasesNoted && m_phrases.phraseCount() == patternList.size()) {
        measureCoverageFromPhrases(evidence, patternList, termGroups, relationalGroup);
        return;
    }
    std::vector<std::int64_t> ids;
    for (const WordHit& hit : evidence.hits) {
        ids.push_back(hit.file);
        // Gives every hit an entry, so a file that earns no credit is present with 0.
        evidence.coverage.emplace(hit.file, 0.0);
    }
    const QString inList = QStringLiteral("s.file IN (") + idList(ids) + u')';
    const QString base = QStringLiteral("SELECT DISTINCT s.file FROM fts JOIN segments s ON s.id = fts.rowid\n"
                                        "WHERE fts MATCH ? ");
    // Not zero here: there are hits to measure only when there were patterns to search.
    const double n = double(patternList.size());
    auto& matched = evidence.matched;
    // The first credit for a position stands and later ones are ignored. Direct matches must
    // therefore be credited before synonyms, or a term could be stuck at 0.85 of its share.
    const auto credit = [&](const QString& restriction, const QString& match, qsizetype position, double amount) {
        m_store->db().query(base + restriction + inList, {SQLValue(match)}, [&](Statement& row) {
            const std::int64_t file = row.int64(0);
            auto& positions = matched[file];
            if (positions.contains(position))
                return;
            positions.insert(position);
            evidence.coverage[file] += amount;
        });
    };
    try {
        for (qsizetype j = 0; j < patternList.size(); ++j) {
            const QString& pattern = patternList[j];
            const bool termPosition = j < evidence.terms.size();
            // True for a star added for typing or for a word missing from the index. Inflecting
            // terms take the other branch and keep their prefix match for tags too.
            if (!evidence.identifier && pattern.endsWith(u'*') && termPosition
                && !SearchText::inflects(evidence.terms[j])) {
                // Visual tags never match by prefix.
                credit(QStringLiteral("AND s.kind != 'visual_tag' AND "), pattern, j, 1.0 / n);
                // Dropping the star turns the pattern back into the whole word. The position is
                // the same as above, so a file matching in both ways is credited once.
                credit(QStringLiteral("AND s.kind = 'visual_tag' AND "), pattern.chopped(1), j, 1.0 / n);
            } else {
                credit(QStringLiteral("AND "), pattern, j, 1.0 / n);
            }
        }
        for (std::size_t j = 0; j < termGroups.size(); ++j)
            if (!termGroups[j].isEmpty())
                credit(QStringLiteral("AND s.kind != 'name' AND "), termGroups[j], qsizetype(j), 0.85 / n);
        // A floor instead of an addition: a file at 0.5 rises to 0.85 and one at 1.0 keeps its
        // value. No position is marked as matched, because this group stands for no single term.
        if (relationalGroup) {
            m_store->db().query(base + QStringLiteral("AND s.kind != 'name' AND ") + inList,
                                {SQLValue(*relationalGroup)}, [&](Statement& row) {
                                    double& coverage = evidence.coverage[row.int64(0)];
                                    coverage = std::max(coverage, 0.85);
                                });
        }
    } catch (const Database::Failure&) {
        // Coverage gathered so far stands; the search goes on.
    }
}

// Applies the same credits as the queries in measureCoverage, but takes direct matches from the
// phrase bits noted while ranking. FTS5 is asked only about whole-word tags and synonyms, and only
// within segments of the hit files.
void Searcher::measureCoverageFromPhrases(WordEvidence& evidence, const QStringList& patternList,
                                         const std::vector<QString>& termGroups,
                                         const std::optional<QString>& relationalGroup)
{
    std::vector<std::int64_t> files;
    files.reserve(evidence.hits.size());
    for (const WordHit& hit : evidence.hits) {
        files.push_back(hit.file);
        evidence.coverage.emplace(hit.file, 0.0);
    }
    struct Fact {
        std::int64_t segment = 0;
        std::int64_t file = 0;
        bool visualTag = false;
        bool name = false;
    };
    std::vector<Fact> facts;
    std::unordered_map<std::int64_t, std::int64_t> fileOf;
    const double n = double(patternList.size());
    auto& matched = evidence.matched;
    const auto credit = [&](std::int64_t file, qsizetype position, double amount) {
        auto& positions = matched[file];
        if (positions.contains(position))
            return;
        positions.insert(position);
        evidence.coverage[file] += amount;
    };
    // Which of `segments` match `expression` (an expression without prefix
    // terms), each credited to its file.
    const auto creditMatching = [&](const QString& expression, const std::vector<std::int64_t>& segments,
                                    const auto& creditFile) {
        for (const std::int64_t segment : WordPage::matching(m_store->db(), expression, segments))
            if (const auto it = fileOf.find(segment); it != fileOf.end())
                creditFile(it->second);
    };
    try {
        // The ids travel as one JSON value, so the statement text stays the same for any number of
        // files.
        m_store->db().query(
            QStringLiteral("SELECT id, file, kind FROM segments WHERE file IN (SELECT value FROM json_each(?))"),
            {SQLValue(WordPage::jsonList(files))}, [&](Statement& row) {
                const std::optional<QString> kind = row.text(2);
                facts.push_back({row.int64(0), row.int64(1), kind == QLatin1String("visual_tag"),
                                 kind == QLatin1String("name")});
                fileOf.emplace(facts.back().segment, facts.back().file);
            });
        // One mask per segment, parallel to facts, with bit j set when pattern j matched there. A
        // segment absent from the notes gets 0 and so earns no direct credit.
        std::vector<std::uint64_t> held(facts.size(), 0);
        for (std::size_t k = 0; k < facts.size(); ++k)
            held[k] = m_phrases.phrasesOf(facts[k].segment).value_or(0);
        // The lists overlap: a visual tag is not a name, so it is in both and can also match by
        // synonym.
        std::vector<std::int64_t> visualTags, notNames;
        for (const Fact& fact : facts) {
            if (fact.visualTag)
                visualTags.push_back(fact.segment);
            if (!fact.name)
                notNames.push_back(fact.segment);
        }
        for (qsizetype j = 0; j < patternList.size(); ++j) {
            const QString& pattern = patternList[j];
            const bool termPosition = j < evidence.terms.size();
            // The mask has 64 bits, so j must stay below 64; wordPhase asks for notes only when
            // the list is within WordPhrases::maximumPhrases.
            const std::uint64_t bit = std::uint64_t(1) << j;
            // Visual tags never match by prefix: theirs is the whole word.
            const bool wholeWordTags = !evidence.identifier && pattern.endsWith(u'*') && termPosition
                                       && !SearchText::inflects(evidence.terms[j]);
            // The noted phrase carried the star, so for "scre"* a tag "screen" has its bit set as
            // well. Such tags are passed over here and tested again below for the whole word
            // "scre".
            for (std::size_t k = 0; k < facts.size(); ++k)
                if ((held[k] & bit) && !(wholeWordTags && facts[k].visualTag))
                    credit(facts[k].file, j, 1.0 / n);
            if (wholeWordTags && !visualTags.empty())
                creditMatching(pattern.chopped(1), visualTags,
                               [&](std::int64_t file) { credit(file, j, 1.0 / n); });
        }
        // Comes after the direct credits for the same reason as in measureCoverage: a position
        // already filled at full value is not lowered or added to.
        for (std::size_t j = 0; j < termGroups.size(); ++j)
            if (!termGroups[j].isEmpty() && !notNames.empty())
                creditMatching(termGroups[j], notNames,
                               [&](std::int64_t file) { credit(file, qsizetype(j), 0.85 / n); });
        if (relationalGroup && !notNames.empty())
            creditMatching(*relationalGroup, notNames, [&](std::int64_t file) {
                double& coverage = evidence.coverage[file];
                coverage = std::max(coverage, 0.85);
            });
    } catch (const Database::Failure&) {
        // Coverage gathered so far stands; the search goes on.
    }
}

Searcher::PreparedWords::PreparedWords() = default;
Searcher::PreparedWords::~PreparedWords() = default;
Searcher::PreparedWords::PreparedWords(PreparedWords&&) noexcept = default;
Searcher::PreparedWords& Searcher::PreparedWords::operator=(PreparedWords&&) noexcept = default;

// Gathers word evidence before the search that will use it, through a temporary searcher that
// reads neither file maps nor vectors. The result outlives that searcher because it holds the
// store itself.
Searcher::PreparedWords Searcher::prepareWords(std::shared_ptr<IndexStore> store, const QString& text,
                                               bool prefixLast, bool exact)
{
    PreparedWords prepared;
    // The text and both flags are kept as the key by which takePreparedWords decides whether this
    // evidence answers the actual query.
    prepared.m_text = text;
    prepared.m_prefixLast = prefixLast;
    prepared.m_exact = exact;
    try {
        Searcher words(store, WordsOnly{});
        // A one-time search: the rows' token counts come from their copy
        // beside the index (written by the first such search).
        words.m_phrases.keepTokensBeside(store->file());
        // Without kinds or filters every file passes: the filter never reads
        // the (empty) file maps.
        const std::optional<QSet<FileKind>> noKinds;
        const std::optional<QueryFilters> noFilters;
        FileFilter filter(words, noKinds, noFilters);
        prepared.m_evidence = std::make_unique<WordEvidence>(words.wordPhase(text, prefixLast, exact, filter));
        // Has to precede readExcerptsAhead, which does nothing without a store. It is also the
        // last use of the parameter, which is moved from here.
        prepared.m_evidence->store = std::move(store);
        readExcerptsAhead(*prepared.m_evidence);
    } catch (const std::exception&) {
        // The search gathers its own words.
        prepared.m_evidence.reset();
    }
    return prepared;
}

// Finished words and awaited words exclude each other: each overload clears the other's member, so
// the latest call decides what the next search finds.
void Searcher::adoptWords(PreparedWords words)
{
    m_preparedWordsAhead = {};
    m_preparedWords = std::move(words);
}

void Searcher::adoptWords(std::future<PreparedWords> words)
{
    m_preparedWords = PreparedWords();
    m_preparedWordsAhead = std::move(words);
}

// Evidence is accepted only for the very same text and flags, and only when the search's filter
// lets everything pass, because it was gathered without a filter. Refused evidence is destroyed
// with the parameter, which waits for an excerpt read still running.
std::optional<Searcher::WordEvidence> Searcher::takePreparedWords(PreparedWords prepared, const QString& text,
                                                                  bool prefixLast, bool exact, const FileFilter& filter)
{
    if (!prepared.m_evidence || !filter.passesEverything() || prepared.m_text != text
        || prepared.m_prefixLast != prefixLast || prepared.m_exact != exact)
        return std::nullopt;
    // The store and the pending excerpts move along with the hits, so readExcerpts can collect
    // them later.
    return std::move(*prepared.m_evidence);
}
