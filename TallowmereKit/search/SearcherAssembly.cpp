// Result assembly: which segment represents a ranked file, its excerpt, the
// semantic-guess flag and, on the code index, the line to open at. Runs at the
// end of every search on the searcher's queue; one small query per kept file.
#include "search/Searcher.h"

#include "extract/CodeLookup.h"
#include "extract/Excerpt.h"
#include "index/Database.h"
#include "index/IndexStore.h"
#include "index/Statement.h"
#include "search/IndexInfo.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int excerptLimit = 400;
constexpr int identifierPlaces = 10;

// Keeps SQL NULL apart from a stored 0, which assemble relies on when it derives haveLocation from
// loc.
std::optional<double> optionalReal(const Statement& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    return row.real(column);
}

// Drops the fraction, so 12.9 gives 12. NaN and infinities give 0, and the clamp keeps the value
// inside int range before the cast: 5e9 becomes 2000000000.
int truncatedLine(double value)
{
    if (!std::isfinite(value))
        return 0;
    return int(std::clamp(std::trunc(value), -2e9, 2e9));
}

// Builds an FTS phrase, which matches the parts only as adjacent words in this order: read and
// line become "read line" with the quotes included. A quote inside a part is doubled so that it
// cannot end the phrase early.
QString identifierPhrase(const QStringList& parts)
{
    QString joined = parts.join(u' ');
    joined.replace(u'"', QStringLiteral("\"\""));
    return u'"' + joined + u'"';
}

} // namespace

std::optional<QString> Searcher::text(std::int64_t ofSegment)
{
    std::optional<QString> result;
    m_store->db().query(QStringLiteral("SELECT coalesce(original, body) FROM fts WHERE rowid = ?"),
                        {SQLValue(ofSegment)}, [&](Statement& row) { result = row.text(0); });
    return result;
}

// Counts the leading run of hits that reach ratio times the first score, so hits must arrive best
// first. With scores 10, 8, 4, 6 and ratio 0.5 the bar is 5 and the result is 2: counting stops at
// the 4 and never sees the 6.
int Searcher::strongCount(const std::vector<SearchHit>& hits, double ratio)
{
    if (hits.empty())
        return 0;
    const double first = hits.front().score;
    // A top score that is zero, negative or NaN gives no usable bar, so every hit counts. The
    // negated comparison is what catches NaN.
    if (!(first > 0))
        return int(hits.size());
    int count = 0;
    for (const SearchHit& hit : hits) {
        if (!(hit.score >= ratio * first))
            break;
        ++count;
    }
    return count;
}

// Looks for a definition of the identifier anywhere in the file first, and may therefore return a
// different segment from the one passed in. Failing that, it keeps the given segment and looks
// there for the first line with the words. An empty focus means no line was found.
Searcher::CodePlace Searcher::codePlace(std::int64_t file, std::int64_t segment,
                                        const std::optional<QStringList>& identifier, const QString& query,
                                        const QStringList& terms, bool wordsHere)
{
    QString q = query.trimmed();
    q.remove(QStringLiteral("()"));
    if (identifier) {
        std::optional<std::pair<std::int64_t, CodeLookup::Definition>> best;
        m_store->db().query(
            QStringLiteral("SELECT s.id, s.loc, coalesce(fts.original, fts.body) FROM fts JOIN segments s ON s.id = "
                           "fts.rowid\n"
                           "WHERE fts MATCH ? AND s.file = ? ORDER BY s.loc LIMIT 300"),
            {SQLValue(identifierPhrase(*identifier)), SQLValue(file)}, [&](Statement& row) {
                // A strength of 2 or more settles the search; later rows still reach this callback
                // but are skipped before their text is read.
                if (best && best->second.strength >= 2)
                    return;
                const auto stretch = row.text(2);
                if (!stretch)
                    return;
                const int first = row.isNull(1) ? 0 : truncatedLine(row.real(1));
                const auto definition = CodeLookup::definition(q, *stretch, first);
                if (!definition || definition->strength <= 0)
                    return;
                // The strict comparison keeps the earlier row on a tie. Strengths 1, 1, 2 in loc
                // order end with the third row, while 1, 1 ends with the first.
                if (!best || definition->strength > best->second.strength)
                    best = std::pair{row.int64(0), *definition};
            });
        if (best)
            return {best->first, double(best->second.line)};
    }
    if (identifier || wordsHere) {
        const auto stretch = text(segment);
        if (!stretch)
            return {segment, std::nullopt};
        int first = 1;
        bool found = false;
        m_store->db().query(QStringLiteral("SELECT loc FROM segments WHERE id = ?"), {SQLValue(segment)},
                            [&](Statement& row) {
                                found = true;
                                // A NULL loc counts from 0, whereas a missing segment row counts
                                // from 1.
                                first = row.isNull(0) ? 0 : truncatedLine(row.real(0));
                            });
        if (!found)
            first = 1;
        const QStringList words = identifier ? QStringList{q.toLower()} : terms;
        const auto line = CodeLookup::firstLine(words, *stretch, first);
        return {segment, line ? std::optional<double>(double(*line)) : std::nullopt};
    }
    return {segment, std::nullopt};
}

// Keeps the order of ranked but drops files without a segment or a file row, so the result can be
// shorter. Each pending hit refers to its word hit by index, so finishHits must be given the same
// words.
std::vector<Searcher::PendingHit> Searcher::assemble(const std::vector<RankedFile>& ranked,
                                                    const VectorTable& vectors, const WordEvidence& words,
                                                    const QString& text, double zGate)
{
    std::unordered_map<std::int64_t, std::size_t> hitIndex;
    // emplace ignores a key already present, so a file listed twice keeps its first position,
    // which later becomes its keyword rank.
    for (std::size_t k = 0; k < words.hits.size(); ++k)
        hitIndex.emplace(words.hits[k].file, k);
    Database& db = m_store->db();

    // Meaning alone answers the query above the embedder's least cosine for
    // the row's modality, as the fusion counts it, whatever the row's z among
    // this index's rows: a picture's z stays low beside text rows by design.
    const std::optional<MeaningGate> gate = meaningGate();
    const auto clearsCosine = [&](const VectorEvidence& evidence) {
        const auto cosine = gate ? gate->cosineFor(m_rowModality[evidence.row]) : std::nullopt;
        return cosine && evidence.cosine >= *cosine;
    };
    std::vector<PendingHit> pending;
    pending.reserve(ranked.size());
    for (const RankedFile& entry : ranked) {
        const std::optional<VectorEvidence> found = vectors.find(entry.file);
        const VectorEvidence* evidence = found ? &*found : nullptr;
        const auto hitAt = hitIndex.find(entry.file);
        const WordHit* wordHit = hitAt == hitIndex.end() ? nullptr : &words.hits[hitAt->second];

        // 1. The segment that represents the file.
        std::optional<std::int64_t> segment;
        // The vector row wins if it reaches zGate or has no rival. With zGate 3, z 3.5 beats a
        // word hit, z 1 loses to one, and z 1 without a word hit still picks the vector's segment.
        // With neither, the file's lowest segment id is used.
        if (evidence && (evidence->z >= zGate || !wordHit))
            segment = m_rowSegment[evidence->row];
        else if (wordHit)
            segment = wordHit->segment;
        else
            db.query(QStringLiteral("SELECT id FROM segments WHERE file = ? ORDER BY id LIMIT 1"),
                     {SQLValue(entry.file)}, [&](Statement& row) { segment = row.int64(0); });
        if (!segment)
            continue;

        // 2. Code place.
        std::optional<double> focus;
        if (isCode()) {
            const bool wordsHere = (wordHit && wordHit->segment == *segment) || words.identifier.has_value();
            // Only the first ten kept files get the definition query; dropped files use up no
            // place. wordsHere tests the uncut identifier, so later files still get a focus line,
            // searched by terms instead.
            const auto identifier = pending.size() < std::size_t(identifierPlaces) ? words.identifier : std::nullopt;
            const CodePlace place = codePlace(entry.file, *segment, identifier, text, words.terms, wordsHere);
            // Must happen before the segment row is read, or kind, location and excerpt would
            // describe the segment that was replaced.
            segment = place.segment;
            focus = place.focus;
        }

        // 3. File row.
        PendingHit kept;
        SearchHit& hit = kept.hit;
        bool haveFile = false;
        db.query(QStringLiteral("SELECT path, kind, mtime, size, info FROM files WHERE id = ?"), {SQLValue(entry.file)},
                 [&](Statement& row) {
                     haveFile = true;
                     hit.path = row.text(0).value_or(QString());
                     hit.kind = fromText<FileKind>(row.text(1).value_or(QString())).value_or(FileKind::doc);
                     hit.modified = row.isNull(2) ? 0 : row.real(2);
                     hit.size = row.int64(3);
                     hit.info = IndexInfo::dictionary(row.text(4));
                 });
        if (!haveFile)
            continue;

        // 4. Segment row.
        db.query(QStringLiteral("SELECT kind, loc, loc_end, excerpt FROM segments WHERE id = ?"), {SQLValue(*segment)},
                 [&](Statement& row) {
                     hit.segment = fromText<SegmentKind>(row.text(0).value_or(QString())).value_or(SegmentKind::name);
                     hit.loc = optionalReal(row, 1);
                     hit.locEnd = optionalReal(row, 2);
                     kept.storedExcerpt = row.text(3);
                     kept.haveLocation = hit.loc.has_value();
                 });

        // A word hit clears the flag unless the ranking already set it. Without one, z 2.5 is a
        // guess unless the cosine clears its gate, and a file with no evidence at all is a guess.
        hit.isSemanticGuess =
            entry.guess || (!wordHit && !(evidence && (evidence->z >= 3.2 || clearsCosine(*evidence))));
        hit.score = entry.score;
        if (evidence) {
            hit.z = evidence->z;
            hit.cosine = evidence->cosine;
        }
        if (wordHit) {
            // Ranks start at 1, so index 0 in words.hits becomes rank 1.
            hit.keywordRank = int(hitAt->second) + 1;
            kept.wordHit = hitAt->second;
        }
        hit.segmentID = *segment;
        hit.focus = focus;
        pending.push_back(std::move(kept));
    }
    return pending;
}

// Fills in the excerpts and moves each hit out, keeping the order. The words must be those passed
// to assemble, since wordHit indexes into them.
std::vector<SearchHit> Searcher::finishHits(std::vector<PendingHit> pending, const WordEvidence& words)
{
    Database& db = m_store->db();
    std::vector<SearchHit> hits;
    hits.reserve(pending.size());
    for (PendingHit& kept : pending) {
        SearchHit& hit = kept.hit;
        const WordHit* wordHit = kept.wordHit ? &words.hits[*kept.wordHit] : nullptr;
        const std::optional<QString>& storedExcerpt = kept.storedExcerpt;

        // 5. Excerpt.
        const auto markedSnippet = [&]() -> std::optional<QString> {
            // Only a snippet holding the « character counts as marked; a set markedSnippet also
            // implies that wordHit is not null.
            if (wordHit && wordHit->snippet && wordHit->snippet->contains(QChar(0x00AB)))
                return wordHit->snippet;
            return std::nullopt;
        }();
        if (markedSnippet && wordHit->segment == hit.segmentID) {
            // The name row's words are the file's folders and origin, not its
            // text: a match there gives no excerpt.
            hit.excerpt = hit.segment == SegmentKind::name ? storedExcerpt : excerpt(*markedSnippet, excerptLimit);
        } else if (storedExcerpt || kept.haveLocation) {
            // The snippet belongs to another segment here, so it is not shown against this one's
            // location. A located segment without a stored excerpt ends up with none.
            hit.excerpt = storedExcerpt;
        } else if (markedSnippet) {
            // With no location and no stored excerpt, the other segment's snippet is borrowed,
            // unless that segment is a name row.
            QString hitKind;
            db.query(QStringLiteral("SELECT kind FROM segments WHERE id = ?"), {SQLValue(wordHit->segment)},
                     [&](Statement& row) { hitKind = row.text(0).value_or(QString()); });
            if (hitKind != QLatin1String("name"))
                hit.excerpt = excerpt(*markedSnippet, excerptLimit);
        } else {
            hit.excerpt = storedExcerpt;
        }
        hits.push_back(std::move(hit));
    }
    return hits;
}
