// Naming web origins: an address reduced to the registrable domain of its
// host (with the many hosts of a few large services folded into one),
// storage and CDN hosts recognised, and a title and icon for a domain.
// Pure functions over constant tables; any thread.
#include "tags/DiscoveredSource.h"

#include "tags/SourcePlatform.h"

#include <QHash>
#include <QSet>
#include <QUrl>
#include <vector>

namespace {

using SourcePlatforms::hostMatches;

// Hosts listed in `domains`, and their subdomains, are reported as `result`.
struct FoldingRow {
    const char* result;
    std::vector<const char*> domains;
};

// The service's own domain is listed beside its CDN names, so "gist.github.com" and
// "raw.githubusercontent.com" both become "github.com". A new `result` takes effect in the titles
// and icons too, which are looked up by domain.
const std::vector<FoldingRow>& foldingTable() {
    static const std::vector<FoldingRow> table{
        {"github.com", {"githubusercontent.com", "githubassets.com", "github.com"}},
        {"instagram.com", {"cdninstagram.com", "igcdn.com", "instagram.com"}},
        {"pinterest.com", {"pinimg.com", "pinterest.com", "pinterestdownloader.com"}},
        {"youtube.com", {"googlevideo.com", "ytimg.com", "youtu.be", "youtube.com"}},
        {"x.com", {"twimg.com", "t.co", "twitter.com", "x.com"}},
        {"chatgpt.com", {"chatgpt.com", "openai.com", "oaiusercontent.com"}},
        {"dropbox.com", {"dropbox.com"}},
        {"google.com", {"google.com", "googleusercontent.com"}},
        {"slack.com", {"slack-edge.com", "slack.com"}},
        {"reddit.com", {"redd.it", "redditmedia.com", "reddit.com"}},
        {"huggingface.co", {"hf.co", "huggingface.co"}},
    };
    return table;
}

// The parent company's CDN serves many services; only its Instagram hosts fold.
constexpr const char* instagramParentCDN = "fbcdn.net";

// Labels that, in front of a two-letter ending, belong to the public suffix rather than to the
// owner's name, such as "co" in "bbc.co.uk".
const QSet<QString>& secondLevelLabels() {
    static const QSet<QString> labels{
        QStringLiteral("co"),  QStringLiteral("com"), QStringLiteral("org"), QStringLiteral("net"),
        QStringLiteral("edu"), QStringLiteral("gov"), QStringLiteral("gob"), QStringLiteral("govt"),
        QStringLiteral("ac"),  QStringLiteral("ne"),  QStringLiteral("re"),  QStringLiteral("gen"),
        QStringLiteral("firm"), QStringLiteral("ind"), QStringLiteral("res"), QStringLiteral("asn"),
        QStringLiteral("id"),  QStringLiteral("me"),  QStringLiteral("nom")};
    return labels;
}

// With `subdomainOnly` set, the bare domain doesn't match: "d1.cloudfront.net" does,
// "cloudfront.net" doesn't. Otherwise both forms count.
struct StorageRow {
    const char* domain;
    bool subdomainOnly;
    const char* alsoContains;  // nullptr when the host need hold nothing more
};

// The "cloudflare.com" row needs "cdn" somewhere in the host as well: "cdnjs.cloudflare.com"
// matches, "dash.cloudflare.com" doesn't.
constexpr StorageRow storageTable[] = {
    {"amazonaws.com", false, nullptr},
    {"blob.core.windows.net", false, nullptr},
    {"storage.googleapis.com", false, nullptr},
    {"digitaloceanspaces.com", false, nullptr},
    {"r2.cloudflarestorage.com", true, nullptr},
    {"backblazeb2.com", true, nullptr},
    {"cloudfront.net", true, nullptr},
    {"fastly.net", true, nullptr},
    {"akamaihd.net", true, nullptr},
    {"akamaized.net", true, nullptr},
    {"cdn77.com", true, nullptr},
    {"cdn77.org", true, nullptr},
    {"cloudflare.com", true, "cdn"},
    {"oaiusercontent.com", true, nullptr},
    {"githubusercontent.com", true, nullptr},
    {"googleusercontent.com", true, nullptr},
};

// The closing dot makes each prefix a whole label: "cdn.example.com" matches, "cdnexample.com"
// doesn't.
constexpr const char* genericPrefixes[] = {"cdn.",      "assets.",    "static.", "media.", "files.",     "objects.",
                                           "dl.",       "download.",  "downloads.", "pkg.", "attachment."};

// Titles that the general rules in `formatDomainTitle` would get wrong, such as "Youtube" for
// "youtube.com". Keys are whole domains in lower case; a subdomain finds nothing here.
const QHash<QString, QString>& brandOverrides() {
    static const QHash<QString, QString> brands{
        {QStringLiteral("x.com"), QStringLiteral("X (Twitter)")},
        {QStringLiteral("twitter.com"), QStringLiteral("X (Twitter)")},
        {QStringLiteral("chatgpt.com"), QStringLiteral("ChatGPT")},
        {QStringLiteral("openai.com"), QStringLiteral("ChatGPT")},
        {QStringLiteral("youtube.com"), QStringLiteral("YouTube")},
        {QStringLiteral("github.com"), QStringLiteral("GitHub")},
        {QStringLiteral("gitlab.com"), QStringLiteral("GitLab")},
        {QStringLiteral("linkedin.com"), QStringLiteral("LinkedIn")},
        {QStringLiteral("stackoverflow.com"), QStringLiteral("Stack Overflow")},
        {QStringLiteral("huggingface.co"), QStringLiteral("Hugging Face")},
        {QStringLiteral("producthunt.com"), QStringLiteral("Product Hunt")},
        {QStringLiteral("nytimes.com"), QStringLiteral("The New York Times")},
        {QStringLiteral("wikipedia.org"), QStringLiteral("Wikipedia")},
        {QStringLiteral("arxiv.org"), QStringLiteral("arXiv")},
        {QStringLiteral("biorxiv.org"), QStringLiteral("bioRxiv")},
        {QStringLiteral("medrxiv.org"), QStringLiteral("medRxiv")},
    };
    return brands;
}

// Acronyms that hold a vowel, such as "nasa", have to be listed to be upper-cased; short labels
// without one are also caught by the rule in `formatDomainTitle`.
const QSet<QString>& knownAcronyms() {
    static const QSet<QString> acronyms{
        QStringLiteral("mit"),  QStringLiteral("bbc"), QStringLiteral("ibm"),  QStringLiteral("nasa"),
        QStringLiteral("acm"),  QStringLiteral("ieee"), QStringLiteral("cnn"), QStringLiteral("npr"),
        QStringLiteral("fbi"),  QStringLiteral("who"), QStringLiteral("nih"),  QStringLiteral("cnet"),
        QStringLiteral("vlc"),  QStringLiteral("iina"), QStringLiteral("imdb")};
    return acronyms;
}

// Finds the spaced title of a name written as one word. The keys are derived from the titles, so
// "Hacker News" is found under "hackernews", and a new title needs no separate key. `label` must
// already be in lower case.
std::optional<QString> segmentCompoundName(const QString& label) {
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> result;
        for (const char* title : {"Product Hunt", "Hacker News", "Apple Developer", "Google Cloud", "Digital Ocean",
                                  "Sublime Text", "Unreal Engine"}) {
            const QString text = QString::fromLatin1(title);
            result.insert(text.toLower().remove(QLatin1Char(' ')), text);
        }
        return result;
    }();
    const auto it = names.constFind(label);
    if (it == names.cend()) return std::nullopt;
    return *it;
}

// Upper-cases the first letter of every blank-separated word and lower-cases the rest.
QString capitalized(const QString& text) {
    QString result = text.toLower();
    bool atWordStart = true;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result.at(i).isSpace()) {
            atWordStart = true;
        } else if (atWordStart) {
            result[i] = result.at(i).toUpper();
            atWordStart = false;
        }
    }
    return result;
}

bool hasLetter(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter()) return true;
    return false;
}

// The host of `text` read as an address; empty when it has none.
QString hostOf(const QString& text) {
    // A bare "example.com" is a valid URL but only a path, so it yields an empty host and the
    // caller has to retry with a scheme.
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() ? url.host() : QString();
}

// A domain gets `icon` when it has one of the endings or holds one of the words; either is enough.
struct IconRow {
    std::vector<const char*> endsWith;
    std::vector<const char*> contains;
    const char* icon;
};

} // namespace

std::optional<QString> DiscoveredSource::extractApexDomain(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    QString host = hostOf(trimmed);
    // The added scheme turns "example.com/a" from a path into a host with a path.
    if (host.isEmpty()) host = hostOf(QStringLiteral("https://") + trimmed);
    // Text that parses neither way is used whole if it holds a dot, so the steps below must cope
    // with more than clean host names.
    if (host.isEmpty()) {
        if (!trimmed.contains(QLatin1Char('.'))) return std::nullopt;
        host = trimmed;
    }
    host = host.toLower();
    if (host.isEmpty()) return std::nullopt;
    // `QUrl::host()` has already dropped a port, so for ordinary hosts this matters only when the
    // text was taken whole.
    if (const qsizetype colon = host.indexOf(QLatin1Char(':')); colon >= 0) host.truncate(colon);
    if (!hasLetter(host)) return std::nullopt;
    if (host.startsWith(QLatin1String("www."))) host.remove(0, 4);

    // Folding must come before the label rule below, which would reduce "i.ytimg.com" to
    // "ytimg.com" and lose the service.
    for (const FoldingRow& row : foldingTable())
        for (const char* domain : row.domains)
            if (hostMatches(host, QLatin1String(domain))) return QString::fromLatin1(row.result);
    // Other hosts of this CDN go on to the label rule and come out as "fbcdn.net".
    if (hostMatches(host, QLatin1String(instagramParentCDN)) && host.contains(QLatin1String("instagram")))
        return QStringLiteral("instagram.com");

    const QStringList labels = host.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // A single label such as "localhost" is returned as it is.
    if (labels.size() < 2) return host;
    // Keeps three labels when the ending has two parts: in "news.bbc.co.uk", "uk" has two letters
    // and "co" is in the set, so "bbc.co.uk" remains. "docs.example.de" fails the set test and
    // falls through to two labels.
    if (labels.size() >= 3 && labels.last().size() == 2 && secondLevelLabels().contains(labels.at(labels.size() - 2)))
        return labels.mid(labels.size() - 3).join(QLatin1Char('.'));
    return labels.mid(labels.size() - 2).join(QLatin1Char('.'));
}

// Tells hosts that merely deliver files from those that name an origin. The table recognises known
// providers, and then the prefixes catch a delivery subdomain of any site. It needs the full host,
// because a registrable domain has already lost a prefix such as "cdn.".
bool DiscoveredSource::isGenericStorageOrCDNHost(const QString& host) {
    const QString lower = host.toLower();
    for (const StorageRow& row : storageTable) {
        const QLatin1String domain(row.domain);
        const bool matches = row.subdomainOnly ? lower.endsWith(QLatin1Char('.') + QString(domain))
                                               : hostMatches(lower, domain);
        if (matches && (!row.alsoContains || lower.contains(QLatin1String(row.alsoContains)))) return true;
    }
    for (const char* prefix : genericPrefixes)
        if (lower.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// Makes a readable title from the first label alone, so it expects a registrable domain:
// "example.com" gives "Example", but "docs.example.com" gives "Docs". Fixed brand names are tried
// before any rule.
QString DiscoveredSource::formatDomainTitle(const QString& domain) {
    const QString lower = domain.toLower();
    if (const auto brand = brandOverrides().constFind(lower); brand != brandOverrides().cend()) return *brand;
    const QStringList labels = lower.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // An empty domain, or one made only of dots, has no label and comes back unchanged.
    if (labels.isEmpty()) return capitalized(domain);
    const QString& label = labels.first();
    // Each hyphenated piece becomes a word of its own: "my-site.com" gives "My Site".
    if (label.contains(QLatin1Char('-'))) {
        QStringList words;
        for (const QString& piece : label.split(QLatin1Char('-'), Qt::SkipEmptyParts)) words << capitalized(piece);
        return words.join(QLatin1Char(' '));
    }
    // "y" counts as a vowel, so "sky.com" becomes "Sky" and not "SKY".
    const auto hasVowel = [](const QString& text) {
        for (const QChar c : text)
            if (QStringLiteral("aeiouy").contains(c)) return true;
        return false;
    };
    // A label of up to four characters without a vowel is taken for an acronym: "hbr.org" gives
    // "HBR".
    if (knownAcronyms().contains(label) || (label.size() <= 4 && !hasVowel(label))) return label.toUpper();
    if (const auto compound = segmentCompoundName(label)) return *compound;
    return capitalized(label);
}

// Picks an icon name by exact domain first, then by the first pattern row that fits. An unknown or
// empty domain gets the globe.
QString DiscoveredSource::symbolForDomain(const QString& domain) {
    const QString lower = domain.toLower();
    // Exact entries must win over the patterns: "dropbox.com" would otherwise match "box" and get
    // the cloud icon.
    static const QHash<QString, QString> exact{
        {QStringLiteral("x.com"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("twitter.com"), QStringLiteral("bubble.left.fill")},
        {QStringLiteral("chatgpt.com"), QStringLiteral("sparkles")},
        {QStringLiteral("openai.com"), QStringLiteral("sparkles")},
        {QStringLiteral("github.com"), QStringLiteral("chevron.left.forwardslash.chevron.right")},
        {QStringLiteral("gitlab.com"), QStringLiteral("chevron.left.forwardslash.chevron.right")},
        {QStringLiteral("youtube.com"), QStringLiteral("play.rectangle.fill")},
        {QStringLiteral("pinterest.com"), QStringLiteral("pin.fill")},
        {QStringLiteral("instagram.com"), QStringLiteral("camera.fill")},
        {QStringLiteral("slack.com"), QStringLiteral("bubble.left.and.bubble.right.fill")},
        {QStringLiteral("reddit.com"), QStringLiteral("text.bubble.fill")},
        {QStringLiteral("figma.com"), QStringLiteral("pencil.and.ruler.fill")},
        {QStringLiteral("dropbox.com"), QStringLiteral("archivebox.fill")},
        {QStringLiteral("apple.com"), QStringLiteral("apple.logo")},
    };
    if (const auto it = exact.constFind(lower); it != exact.cend()) return *it;

    // Row order decides between overlapping patterns. "arxiv.org" stops at the first row and never
    // reaches ".org", while "wikipedia.org" stops at ".org" before the "wiki" row. Words match
    // anywhere in the domain, so a short one such as "art" placed higher takes names from the rows
    // below.
    static const std::vector<IconRow> patterns{
        {{".edu"}, {".ac.", "arxiv", "scholar", "course", "university", "academy", "canvas", "blackboard"},
         "graduationcap.fill"},
        {{".gov"}, {".gob.", ".govt."}, "building.columns.fill"},
        {{".org"}, {"foundation"}, "building.2.fill"},
        {{".ai"}, {"gpt", "deepmind", "claude", "anthropic", "gemini", "huggingface"}, "sparkles"},
        {{".dev", ".io"}, {"git", "code", "repo", "pypi", "npm", "crate", "kernel", "stack"},
         "chevron.left.forwardslash.chevron.right"},
        {{}, {"photo", "camera", "unsplash", "pexels", "flickr"}, "photo.fill"},
        {{}, {"art", "design", "dribbble", "behance", "sketch", "font"}, "paintpalette.fill"},
        {{}, {"video", "stream", "tube", "vimeo", "twitch", "netflix"}, "play.rectangle.fill"},
        {{}, {"music", "audio", "sound", "spotify", "podcast"}, "music.note"},
        {{}, {"news", "times", "post", "press", "daily", "journal", "medium", "substack"}, "newspaper.fill"},
        {{}, {"book", "wiki", "doc", "library", "paper"}, "book.closed.fill"},
        {{}, {"cloud", "drive", "box", "storage", "sync", "s3", "bucket"}, "icloud.fill"},
        {{}, {"shop", "store", "buy", "cart", "amazon", "ebay", "stripe"}, "bag.fill"},
        {{}, {"chat", "forum", "discord", "telegram", "community"}, "bubble.left.and.bubble.right.fill"},
    };
    for (const IconRow& row : patterns) {
        for (const char* ending : row.endsWith)
            if (lower.endsWith(QLatin1String(ending))) return QString::fromLatin1(row.icon);
        for (const char* word : row.contains)
            if (lower.contains(QLatin1String(word))) return QString::fromLatin1(row.icon);
    }
    return QStringLiteral("globe");
}
