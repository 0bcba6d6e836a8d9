// The parse of one typed query: the prefix forms ("code:", quotes, "exact:")
// and the fixed order of token extractors over a shrinking working text.
#include "search/QueryParser.h"

#include "search/QueryRegex.h"
#include "search/QueryText.h"

#include <array>

using QueryText::trimmed;
using QueryText::trimmedHorizontal;

namespace {

#define PATTERN(text) QStringLiteral(text)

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
    static const QueryRegex quoted(PATTERN(R"re((?i)\b(?:name|file):\s*"([^"]+)")re"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:name|file):\s*([^\s",]+))re"));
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

std::optional<TagMatch> extractTag(QString& text) {
    static const QueryRegex quoted(PATTERN(R"re((?i)\btag:\s*"([^"]+)")re"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\btag:\s*([^\s",]+))re"));
    static const QueryRegex hash(PATTERN(R"re((?:^|(?<=\s))#([^\s"#,]+))re"));
    for (const QueryRegex* pattern : {&quoted, &bare}) {
        if (auto match = pattern->find(text)) {
            const QString tag = trimmedHorizontal(match->group(text, 1));
            return TagMatch{tag, QueryText::capitalized(tag), cut(text, *match)};
        }
    }
    for (const QueryRegex::Match& match : hash.findAll(text)) {
        const QString tag = trimmedHorizontal(match.group(text, 1));
        if (isColorCode(tag)) continue;
        if (QueryText::wholeInteger(tag)) continue;
        if (hashTagStopWords().contains(tag.toLower())) continue;
        return TagMatch{tag, QueryText::capitalized(tag), cut(text, match)};
    }
    return std::nullopt;
}

bool hasLetterOrNumber(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

std::optional<ProvenanceMatch> extractProvenance(QString& text) {
    static const QueryRegex fieldQuoted(
        PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:from|source|via|origin):\s*"([^"]+)")re"));
    static const QueryRegex fieldBare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:from|source|via|origin):\s*([^\s",]+))re"));
    static const QueryRegex phraseQuoted(
        PATTERN(R"re((?i)\b(?:downloaded from|sent from|received from|saved from|downloaded via)\s+"([^"]+)")re"));
    static const QueryRegex phraseBare(
        PATTERN(R"re((?i)\b(?:downloaded from|sent from|received from|saved from|downloaded via)\s+([^\s",]+))re"));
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
    static const QueryRegex quoted(PATTERN(R"re((?i)\b(?:not|without):\s*"([^"]+)")re"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:not|without):\s*([^\s",]+))re"));
    static const QueryRegex hyphen(PATTERN(R"re((?<=\s|^)-([^\s",\-]{2,}))re"));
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
    static const QueryRegex quoted(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:in|path|folder):\s*"([^"]+)")re"));
    static const QueryRegex bare(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:in|path|folder):\s*([^\s",]+))re"));
    static const QueryRegex phrase(PATTERN(R"re((?i)\b(?:in|inside|under)\s+(?:folder\s+)?([^\s",]+))re"));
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

std::optional<KindMatch> extractKind(QString& text) {
    static const QueryRegex field(PATTERN(R"re((?i)(?:^|(?<=\s))\b(?:kind|type):\s*([a-zA-Z]+)\b)re"));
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
        {QueryRegex(PATTERN(R"re((?<![:#])\b(video|videos|clip|clips|movie|movies)\b)re"), true), videoRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(audio|recording|recordings|podcast|sound|soundtrack)\b)re"), true),
         audioRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(screenshot|screenshots)\b)re"), true), screenshotRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(photo|photos|image|images|picture|pictures|wallpaper|wallpapers)\b)re"),
                    true),
         imageRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(pdf|pdfs)\b)re"), true), pdfRow},
        {QueryRegex(PATTERN(R"re((?<![:#])\b(doc|docs|document|documents|presentation|spreadsheet)\b)re"), true),
         docRow},
    };
    for (const auto& [pattern, row] : table) {
        auto match = pattern.find(text);
        if (!match) continue;
        const QString word = match->text(text);
        // A query that is nothing but a kind word still searches for it.
        if (trimmed(text).toLower() != word.toLower()) text.remove(match->start, match->length());
        return KindMatch{row.kind, QString::fromUtf8(row.label), QString::fromUtf8(row.symbol), word};
    }
    return std::nullopt;
}

std::optional<ColorMatch> extractColor(QString& text) {
    static const QueryRegex pattern(PATTERN(R"re((?i)(?:^|(?<=\s))color:\s*(?:"([^"]+)"|(#?[a-zA-Z0-9_-]+)))re"));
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
    while (auto tag = extractTag(working)) {
        const bool known = std::any_of(filters.tags.begin(), filters.tags.end(),
                                       [&](const QString& t) { return QueryFilters::sameTag(tag->tag, t); });
        if (!known) filters.tags << tag->tag;
        result.pills << QueryPill{tag->title, QStringLiteral("tag.fill"), QueryPill::Kind::tag(tag->tag), tag->phrase,
                                  std::nullopt};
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
