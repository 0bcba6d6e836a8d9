// The parse of one typed query: the prefix forms ("code:", quotes, "exact:")
// and the fixed order of token extractors over a shrinking working text.
#include "search/QueryParser.h"

#include "search/QueryRegex.h"
#include "search/QueryText.h"
#include "search/Searcher.h"

#include <QCollator>

#include <array>
#include <set>

using QueryText::trimmed;
using QueryText::trimmedHorizontal;

namespace {

#define PATTERN(text) QStringLiteral(text)

// The literals every match of a pattern holds (QueryRegex's needs): a query
// without them never compiles it.
template <typename... Texts>
QStringList needs(const Texts&... texts) {
    return QStringList{QString::fromLatin1(texts)...};
}

struct FilenameMatch {
    QString name;
    QString title;
    QString phrase;
};

struct TagMatch {
    QString tag;
    QString title;
    QString phrase;
};

struct ProvenanceMatch {
    QString token;
    QString title;
    QString phrase;
};

struct NegativeMatch {
    QString term;
    QString negativeText;
    QString phrase;
};

struct KindMatch {
    FileKind kind;
    QString label;
    QString symbol;
    QString phrase;
};

struct ColorMatch {
    DominantColorName color;
    QString phrase;
};

// Cuts the match out of the working text and gives the text it covered.
QString cut(QString& text, const QueryRegex::Match& match) {
    const QString phrase = match.text(text);
    text.remove(match.start, match.length());
    return phrase;
}

std::optional<FilenameMatch> extractFilename(QString& text) {
    static const QueryRegex quoted(PATTERN(R"re((?i)\b(?:name|file):\s*"([^"]+)")re"), false, needs(":"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:name|file):\s*([^\s",]+))re"), false, needs(":"));
    for (const QueryRegex* pattern : {&quoted, &bare}) {
        if (auto match = pattern->find(text)) {
            const QString name = trimmedHorizontal(match->group(text, 1));
            return FilenameMatch{name, name, cut(text, *match)};
        }
    }
    return std::nullopt;
}

bool isColorCode(const QString& tag) {
    if (tag.size() != 3 && tag.size() != 6 && tag.size() != 8) return false;
    return std::all_of(tag.begin(), tag.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

const QSet<QString>& hashTagStopWords() {
    static const QSet<QString> words{"include", "define", "import", "pragma", "if",     "endif",
                                     "else",    "ifdef",  "ifndef", "error",  "warning"};
    return words;
}

// Takes the tag tokens of the working text one at a time, in the order the
// query language defines: a quoted "tag:" form anywhere first, then a bare
// one, and only when neither is left the first accepted hash tag; each is cut
// out before the next is looked for. Done naively (rescan everything, remove
// in place) a query of thousands of tags costs the square of its length, so:
// - A cut changes what a pattern can match only right around the cut. Each
//   pattern keeps the offset before which none of its matches starts; after
//   a cut, a pattern known to have no match left is tried only at the few
//   places in front of the cut where a new match could begin.
// - The working text is the finished front (`m_front`, text before every
//   pattern's offset) followed by the rest of `m_buffer` from `m_start` on.
//   A cut moves the text in front of it to the front and steps over the cut,
//   so no cut moves the rest of the text.
class TagExtraction {
public:
    explicit TagExtraction(QString text) : m_buffer(std::move(text)) {}

    // The working text as the cuts have left it.
    QString text() const { return m_front + m_buffer.mid(m_start); }

    std::optional<TagMatch> next() {
        for (Scan* scan : {&m_quoted, &m_bare, &m_hash}) {
            if (scan->clear) continue;
            reopen(scan->from);
            qsizetype from = index(scan->from);
            while (auto match = scan->pattern->find(m_buffer, m_start, !m_front.isEmpty(), from)) {
                from = match->end > match->start ? match->end : match->end + 1;
                if (accepted(*scan, *match)) {
                    // Nothing accepted starts in front of this match.
                    scan->from = offset(match->start);
                    return take(*match);
                }
            }
            scan->clear = true;
        }
        return std::nullopt;
    }

private:
    struct Scan {
        const QueryRegex* pattern;
        bool hashTag;
        qsizetype from = 0;  // no accepted match starts before this offset
        bool clear = false;  // no accepted match anywhere
    };

    static const QueryRegex& quotedPattern() {
        static const QueryRegex pattern(PATTERN(R"re((?i)\btag:\s*"([^"]+)")re"), false, needs(":"));
        return pattern;
    }
    static const QueryRegex& barePattern() {
        static const QueryRegex pattern(PATTERN(R"re((?i)(?:^|(?<=\s))\btag:\s*([^\s",]+))re"), false, needs(":"));
        return pattern;
    }
    static const QueryRegex& hashPattern() {
        static const QueryRegex pattern(PATTERN(R"re((?:^|(?<=\s))#([^\s"#,]+))re"), false, needs("#"));
        return pattern;
    }

    static bool isSeparator(QChar c) { return c.isSpace() || c == u'"' || c == u'#' || c == u','; }

    // Offsets of the working text <-> indexes into m_buffer (from m_start on).
    qsizetype index(qsizetype offset) const { return offset - m_front.size() + m_start; }
    qsizetype offset(qsizetype index) const { return index - m_start + m_front.size(); }
    qsizetype size() const { return m_front.size() + m_buffer.size() - m_start; }
    QChar at(qsizetype offset) const {
        return offset < m_front.size() ? m_front[offset] : m_buffer[index(offset)];
    }

    QString group(const QueryRegex::Match& match) const {
        return trimmedHorizontal(match.group(m_buffer, 1));
    }

    bool accepted(const Scan& scan, const QueryRegex::Match& match) const {
        if (!scan.hashTag) return true;
        const QString tag = group(match);
        return !isColorCode(tag) && !QueryText::wholeInteger(tag) && !hashTagStopWords().contains(tag.toLower());
    }

    // Puts the front back into the buffer from `offset` on, so that searches
    // can start there. The buffer always has room: every offset of the front
    // once was in it, in front of m_start.
    void reopen(qsizetype offset) {
        if (offset >= m_front.size()) return;
        const qsizetype count = m_front.size() - offset;
        m_start -= count;
        std::copy(m_front.cbegin() + offset, m_front.cend(), m_buffer.begin() + m_start);
        m_front.truncate(offset);
        m_spaceRun = m_spaceRun > count ? m_spaceRun - count : trailingRun(m_front.size(), isSpace);
        m_wordRun = m_wordRun > count ? m_wordRun - count : trailingRun(m_front.size(), isTagCharacter);
        markFront();
    }

    // Moves the working text up to `index` of the buffer to the front.
    void advanceTo(qsizetype index) {
        const QStringView added = QStringView(m_buffer).mid(m_start, index - m_start);
        m_front += added;
        m_start = index;
        m_spaceRun = grownRun(m_spaceRun, added, isSpace);
        m_wordRun = grownRun(m_wordRun, added, isTagCharacter);
        markFront();
    }

    static bool isSpace(QChar c) { return c.isSpace(); }
    static bool isTagCharacter(QChar c) { return !isSeparator(c); }
    // The length of the run of `kind` characters that ends the front once
    // `added` is appended to it, given the run `before` that ended it.
    static qsizetype grownRun(qsizetype before, QStringView added, bool (*kind)(QChar)) {
        qsizetype run = 0;
        while (run < added.size() && kind(added[added.size() - 1 - run])) ++run;
        return run == added.size() ? before + run : run;
    }
    qsizetype trailingRun(qsizetype end, bool (*kind)(QChar)) const {
        qsizetype start = end;
        while (start > 0 && kind(m_front[start - 1])) --start;
        return end - start;
    }

    // The character in front of m_start is the last one of the front, so that
    // look-behind and word boundaries see what the working text has there.
    void markFront() {
        if (!m_front.isEmpty()) m_buffer[m_start - 1] = m_front.back();
    }

    bool startsWithTagKey(qsizetype offset) const {
        if (offset < 0 || offset + 4 > size()) return false;
        return at(offset).toLower() == u't' && at(offset + 1).toLower() == u'a' && at(offset + 2).toLower() == u'g'
            && at(offset + 3) == u':';
    }

    // Cuts the match out and brings every pattern's offset up to date.
    TagMatch take(const QueryRegex::Match& match) {
        const QString phrase = match.text(m_buffer);
        const QString tag = group(match);
        const qsizetype cutAt = offset(match.start);
        const qsizetype length = match.length();
        // Everything in front of the cut goes to the front, which then ends
        // exactly at the cut; the rest starts right after it.
        advanceTo(match.start);
        m_start = match.end;
        markFront();

        // The only places where a match touching the cut can begin. A "tag:"
        // form: its key right in front of the white space that ends at the
        // cut, or (no white space there) a key the cut itself completes. A
        // hash tag: the "#" in front of the tag characters that end at the
        // cut. And, for every pattern, the cut itself.
        std::vector<qsizetype> fieldPlaces;
        if (m_spaceRun > 0) {
            if (startsWithTagKey(cutAt - m_spaceRun - 4)) fieldPlaces.push_back(cutAt - m_spaceRun - 4);
        } else {
            for (qsizetype place = std::max<qsizetype>(0, cutAt - 4); place < cutAt; ++place)
                if (at(place) == u't' || at(place) == u'T') fieldPlaces.push_back(place);
        }
        fieldPlaces.push_back(cutAt);
        std::vector<qsizetype> hashPlaces;
        const qsizetype hash = cutAt - m_wordRun - 1;
        if (hash >= 0 && at(hash) == u'#') hashPlaces.push_back(hash);
        hashPlaces.push_back(cutAt);

        for (Scan* scan : {&m_quoted, &m_bare, &m_hash}) {
            // Matches at or after this offset are the pattern's next search's
            // business; places in front of it are tried here, in order.
            qsizetype until = size();
            if (!scan->clear) until = scan->from <= cutAt ? scan->from : std::max(cutAt, scan->from - length);
            for (const qsizetype place : scan->hashTag ? hashPlaces : fieldPlaces) {
                if (place >= until) break;
                // Every match of these patterns begins with "#" or a "tag:" key.
                const QChar first = at(place);
                if (scan->hashTag ? first != u'#' : first != u't' && first != u'T') continue;
                reopen(place);
                const auto found = scan->pattern->matchAt(m_buffer, m_start, !m_front.isEmpty(), index(place));
                if (found && accepted(*scan, *found)) {
                    until = place;
                    scan->clear = false;
                    break;
                }
            }
            if (!scan->clear) scan->from = until;
        }
        return TagMatch{tag, QueryText::capitalized(tag), phrase};
    }

    QString m_front;
    QString m_buffer;
    qsizetype m_start = 0;
    // The runs of white space and of tag characters that end the front.
    qsizetype m_spaceRun = 0;
    qsizetype m_wordRun = 0;
    Scan m_quoted{&quotedPattern(), false};
    Scan m_bare{&barePattern(), false};
    Scan m_hash{&hashPattern(), true};
};

// The tags of one query with the equality of QueryFilters::sameTag
// (locale-aware caseless equality, "gray" and "grey" alike), kept as
// collation keys so that each new tag costs a lookup, not a comparison with
// every tag before it.
class KnownTags {
public:
    // True when the tag was not known yet.
    bool insert(const QString& tag) {
        const QString gray = trimmed(tag).toLower();
        if (gray == QLatin1String("gray") || gray == QLatin1String("grey")) {
            // Gray matches its other spelling as well as anything that
            // collates like itself.
            if (m_grayTag) return false;
            m_grayTag = tag;
            if (m_keys.contains(collator().sortKey(tag.toLower()))) return false;
        } else if (m_grayTag && QueryFilters::sameTag(tag, *m_grayTag)) {
            return false;
        }
        return m_keys.insert(collator().sortKey(tag.toLower())).second;
    }

private:
    struct KeyOrder {
        bool operator()(const QCollatorSortKey& a, const QCollatorSortKey& b) const { return a.compare(b) < 0; }
    };
    // The collator QString::localeAwareCompare uses: the default locale's,
    // made for the first tag (opening it costs more than most parses).
    QCollator& collator() {
        if (!m_collator) m_collator.emplace(QLocale());
        return *m_collator;
    }
    std::optional<QCollator> m_collator;
    std::set<QCollatorSortKey, KeyOrder> m_keys;
    // The first tag spelt gray or grey; later ones are never kept.
    std::optional<QString> m_grayTag;
};

bool hasLetterOrNumber(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

std::optional<ProvenanceMatch> extractProvenance(QString& text) {
    static const QueryRegex fieldQuoted(
        PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:from|source|via|origin):\s*"([^"]+)")re"), false, needs(":"));
    static const QueryRegex fieldBare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:from|source|via|origin):\s*([^\s",]+))re"),
        false, needs(":"));
    static const QueryRegex phraseQuoted(
        PATTERN(R"re((?i)\b(?:downloaded from|sent from|received from|saved from|downloaded via)\s+"([^"]+)")re"),
            false, needs("from", "via"));
    static const QueryRegex phraseBare(
        PATTERN(R"re((?i)\b(?:downloaded from|sent from|received from|saved from|downloaded via)\s+([^\s",]+))re"),
            false, needs("from", "via"));
    const std::array<std::pair<const QueryRegex*, bool>, 4> patterns{
        {{&fieldQuoted, false}, {&fieldBare, true}, {&phraseQuoted, false}, {&phraseBare, true}}};
    for (const auto& [pattern, needsLetterOrNumber] : patterns) {
        auto match = pattern->find(text);
        if (!match) continue;
        const QString token = trimmedHorizontal(match->group(text, 1));
        if (token.isEmpty() || (needsLetterOrNumber && !hasLetterOrNumber(token))) continue;
        return ProvenanceMatch{token.toLower(), QStringLiteral("From: ") + token, cut(text, *match)};
    }
    return std::nullopt;
}

std::optional<NegativeMatch> extractNegative(QString& text) {
    static const QueryRegex quoted(PATTERN(R"re((?i)\b(?:not|without):\s*"([^"]+)")re"), false, needs(":"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:not|without):\s*([^\s",]+))re"), false, needs(":"));
    static const QueryRegex hyphen(PATTERN(R"re((?<=\s|^)-([^\s",\-]{2,}))re"), false, needs("-"));
    for (const QueryRegex* pattern : {&quoted, &bare, &hyphen}) {
        if (auto match = pattern->find(text)) {
            const QString term = trimmedHorizontal(match->group(text, 1));
            return NegativeMatch{term, term, cut(text, *match)};
        }
    }
    return std::nullopt;
}

const QSet<QString>& locationStopWords() {
    static const QSet<QString> words{
        "a",        "an",       "the",     "video",    "audio",     "code",     "english",  "bengali",
        "arabic",   "french",   "spanish", "german",   "hindi",     "color",    "dark",     "light",
        "detail",   "total",    "today",   "yesterday", "january",  "february", "march",    "april",
        "may",      "june",     "july",    "august",   "september", "october",  "november", "december",
        "progress", "full",     "brief",   "short",    "fact",      "doubt",    "advance",  "depth",
        "python",   "swift"};
    return words;
}

std::optional<QueryParser::Detail::LocationMatch> extractLocation(QString& text) {
    static const QueryRegex quoted(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:in|path|folder):\s*"([^"]+)")re"),
        false, needs(":"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:in|path|folder):\s*([^\s",]+))re"),
        false, needs(":"));
    static const QueryRegex phrase(PATTERN(R"re((?i)\b(?:in|inside|under)\s+(?:folder\s+)?([^\s",]+))re"),
        false, needs("in", "under"));
    for (const QueryRegex* pattern : {&quoted, &bare}) {
        auto match = pattern->find(text);
        if (!match) continue;
        const QString folder = trimmedHorizontal(match->group(text, 1));
        if (folder.isEmpty()) continue;
        const QString matched = cut(text, *match);
        return QueryParser::Detail::makeLocationMatch(folder, matched);
    }
    auto match = phrase.find(text);
    if (!match) return std::nullopt;
    const QString folder = trimmedHorizontal(match->group(text, 1));
    const QString lower = folder.toLower();
    if (locationStopWords().contains(lower) || QueryText::wholeInteger(folder)) return std::nullopt;
    const bool accepted = folder.contains(QLatin1Char('/')) || folder.startsWith(QLatin1Char('~'))
        || match->text(text).toLower().contains(QLatin1String("folder"))
        || QueryParser::recognizedLocations().contains(lower);
    if (!accepted) return std::nullopt;
    const QString matched = cut(text, *match);
    return QueryParser::Detail::makeLocationMatch(folder, matched);
}

struct KindRow {
    FileKind kind;
    const char* label;
    const char* symbol;
};

const KindRow videoRow{FileKind::video, "Video", "film"};
const KindRow audioRow{FileKind::audio, "Audio", "waveform"};
const KindRow screenshotRow{FileKind::screenshot, "Screenshot", "macwindow"};
const KindRow imageRow{FileKind::image, "Image", "photo"};
const KindRow pdfRow{FileKind::pdf, "PDF", "doc.text"};
const KindRow docRow{FileKind::doc, "Document", "doc"};
const KindRow codeRow{FileKind::code, "Code", "chevron.left.forwardslash.chevron.right"};

std::optional<KindRow> kindForFieldWord(const QString& word) {
    static const std::vector<std::pair<QStringList, KindRow>> map{
        {{"pdf", "pdfs"}, pdfRow},
        {{"video", "videos", "clip", "movie"}, videoRow},
        {{"audio", "sound", "recording"}, audioRow},
        {{"image", "images", "photo", "photos", "wallpaper", "wallpapers"}, imageRow},
        {{"screenshot", "screenshots"}, screenshotRow},
        {{"doc", "docs", "document", "documents"}, docRow},
        {{"code"}, codeRow},
    };
    for (const auto& [words, row] : map)
        if (words.contains(word)) return row;
    return std::nullopt;
}

// A plain kind word narrows the search only where it says what is sought: it
// opens or closes a short query ("funny videos", "photo of a cat asleep",
// "pictures"). Inside a longer description ("how to take pictures of the sky
// after dark", "photos of the garden shed I repaired") it is one word of what
// the file is about and stays in the text, where it only favours files of
// its kind that answer the rest.
bool namesTheKindSought(const QString& text, const QueryRegex::Match& match) {
    constexpr qsizetype mostOtherTerms = 2;
    const QString before = trimmed(QStringView(text).left(match.start));
    const QString after = trimmed(QStringView(text).mid(match.start + match.length()));
    const auto edge = [](const QString& side) {
        return std::none_of(side.begin(), side.end(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    if (!edge(before) && !edge(after)) return false;
    const QStringList others = Searcher::terms(before + u' ' + after);
    return others.size() <= mostOtherTerms;
}

std::optional<KindMatch> extractKind(QString& text) {
    static const QueryRegex field(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:kind|type):\s*([a-zA-Z]+)\b)re"),
        false, needs(":"));
    if (auto match = field.find(text)) {
        if (auto row = kindForFieldWord(match->group(text, 1).toLower())) {
            const QString phrase = cut(text, *match);
            return KindMatch{row->kind, QString::fromUtf8(row->label), QString::fromUtf8(row->symbol), phrase};
        }
    }
    struct KindPattern {
        QueryRegex pattern;
        KindRow row;
    };
    static const KindPattern table[] = {
        {QueryRegex(PATTERN(R"re((?<![:#])\b(video|videos|clip|clips|movie|movies)\b)re"), true,
                    needs("video", "clip", "movie")),
         videoRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(audio|recording|recordings|podcast|sound|soundtrack)\b)re"), true,
                    needs("audio", "recording", "podcast", "sound")),
         audioRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(screenshot|screenshots)\b)re"), true, needs("screenshot")),
         screenshotRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(photo|photos|image|images|picture|pictures|wallpaper|wallpapers)\b)re"),
                    true, needs("photo", "image", "picture", "wallpaper")),
         imageRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(pdf|pdfs)\b)re"), true, needs("pdf")), pdfRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(doc|docs|document|documents|presentation|spreadsheet)\b)re"), true,
                    needs("doc", "presentation", "spreadsheet")),
         docRow},
    };
    for (const auto& [pattern, row] : table) {
        auto match = pattern.find(text);
        if (!match) continue;
        const QString word = match->text(text);
        if (!namesTheKindSought(text, *match)) continue;
        // A query that is nothing but a kind word still searches for it.
        if (trimmed(text).toLower() != word.toLower()) text.remove(match->start, match->length());
        return KindMatch{row.kind, QString::fromUtf8(row.label), QString::fromUtf8(row.symbol), word};
    }
    return std::nullopt;
}

std::optional<ColorMatch> extractColor(QString& text) {
    static const QueryRegex pattern(PATTERN(R"re((?i)(?:^|(?<=\s))color:\s*(?:"([^"]+)"|(#?[a-zA-Z0-9_-]+)))re"),
        false, needs(":"));
    auto match = pattern.find(text);
    if (!match) return std::nullopt;
    const QString token = match->has(1) ? match->group(text, 1) : match->group(text, 2);
    const auto color = QueryNeighbours::colorFromToken(token);
    if (!color) return std::nullopt;
    return ColorMatch{*color, cut(text, *match)};
}

QueryPill exactPill(const QString& phrase) {
    return QueryPill{QStringLiteral("Exact Match"), QStringLiteral("text.magnifyingglass"), QueryPill::Kind::exact(),
                     phrase, std::nullopt};
}

bool isQuoted(const QString& text) {
    if (text.size() <= 1) return false;
    return (text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        || (text.startsWith(QLatin1Char('\'')) && text.endsWith(QLatin1Char('\'')));
}

} // namespace

namespace QueryParser {

bool isExactAsTyped(const QString& query) {
    const QString text = trimmed(query);
    if (text.isEmpty() || text.startsWith(QLatin1String("code:"))) return false;
    return isQuoted(text) || text.toLower().startsWith(QLatin1String("exact:"));
}

const QSet<QString>& recognizedLocations() {
    static const QSet<QString> folders{"downloads", "desktop",   "documents", "pictures", "movies",
                                       "music",     "applications", "library", "home",    "trash",
                                       "projects",  "developer", "repo",      "repos",    "code",
                                       "vault",     "src",       "source",    "assets"};
    return folders;
}

namespace Detail {

LocationMatch makeLocationMatch(const QString& rawFolder, const QString& phrase) {
    if (rawFolder.startsWith(QLatin1Char('/')) || rawFolder.startsWith(QLatin1Char('~'))) {
        const QString expanded = QueryNeighbours::expandTilde(rawFolder);
        QString label = expanded.section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        if (label.isEmpty()) label = expanded;
        return LocationMatch{expanded, expanded, label, phrase};
    }
    return LocationMatch{rawFolder, std::nullopt, QueryText::capitalized(rawFolder), phrase};
}

} // namespace Detail

ParsedQuery parse(const QString& query, double now, const Calendar& calendar) {
    return parse(query, now, [&calendar]() -> const Calendar& { return calendar; });
}

ParsedQuery parse(const QString& query, double now, const CalendarSource& calendar) {
    ParsedQuery result;
    result.rawQuery = query;
    const QString text = trimmed(query);
    if (text.isEmpty()) return result;

    if (text.startsWith(QLatin1String("code:"))) {
        result.cleanText = text;
        result.filters.kinds = QSet<FileKind>{FileKind::code};
        return result;
    }
    if (isQuoted(text)) {
        result.cleanText = trimmed(QStringView(text).mid(1, text.size() - 2));
        result.pills << exactPill(text);
        result.isExactOnly = true;
        return result;
    }
    if (text.toLower().startsWith(QLatin1String("exact:"))) {
        result.cleanText = trimmed(QStringView(text).mid(6));
        result.pills << exactPill(QStringLiteral("exact:"));
        result.isExactOnly = true;
        return result;
    }

    QString working = text;
    QueryFilters& filters = result.filters;

    if (auto name = extractFilename(working)) {
        filters.filenameSubstring = name->name;
        result.pills << QueryPill{QStringLiteral("Name: ") + name->title, QStringLiteral("doc.text.magnifyingglass"),
                                  QueryPill::Kind::filename(name->name), name->phrase, std::nullopt};
        result.isExactOnly = true;
    }
    {
        TagExtraction tagExtraction(working);
        KnownTags knownTags;
        while (auto tag = tagExtraction.next()) {
            if (knownTags.insert(tag->tag)) filters.tags << tag->tag;
            result.pills << QueryPill{tag->title, QStringLiteral("tag.fill"), QueryPill::Kind::tag(tag->tag),
                                      tag->phrase, std::nullopt};
        }
        working = tagExtraction.text();
    }
    if (auto origin = extractProvenance(working)) {
        filters.provenance = origin->token;
        const QString icon = origin->token.contains(QLatin1Char('.')) ? QStringLiteral("globe")
                                                                       : QStringLiteral("arrow.down.app");
        result.pills << QueryPill{origin->title, icon, QueryPill::Kind::provenance(origin->token), origin->phrase,
                                  std::nullopt};
    }
    if (auto negative = extractNegative(working)) {
        result.negativeText = negative->negativeText;
        result.pills << QueryPill{QStringLiteral("Without: ") + negative->term, QStringLiteral("minus.circle"),
                                  QueryPill::Kind::negative(negative->term), negative->phrase, std::nullopt};
    }
    if (auto location = extractLocation(working)) {
        if (location->pathPrefix) filters.pathPrefix = location->pathPrefix;
        else filters.pathSubstring = location->path;
        result.pills << QueryPill{location->label, QStringLiteral("folder"), QueryPill::Kind::location(),
                                  location->phrase, std::nullopt};
    }
    if (auto date = Detail::extractTemporal(working, now, calendar)) {
        filters.minModified = date->min;
        filters.maxModified = date->max;
        result.pills << QueryPill{date->label, QStringLiteral("calendar"), QueryPill::Kind::temporal(), date->phrase,
                                  date->localizedRange};
    }
    if (auto kind = extractKind(working)) {
        filters.kinds = QSet<FileKind>{kind->kind};
        filters.kindsFromWord = !kind->phrase.contains(QLatin1Char(':'));
        result.pills << QueryPill{kind->label, kind->symbol, QueryPill::Kind::ofFileKind(kind->kind), kind->phrase,
                                  std::nullopt};
    }
    if (auto color = extractColor(working)) {
        filters.color = color->color;
        result.pills << QueryPill{toText(color->color), QStringLiteral("paintpalette.fill"),
                                  QueryPill::Kind::ofColor(color->color), color->phrase, std::nullopt};
    }
    result.actionIntent = Detail::extractActionIntent(text);
    result.cleanText = QueryText::words(working).join(QLatin1Char(' '));
    return result;
}

} // namespace QueryParser
