/*
 * Checks how a file's provenance (the addresses it came from, the agent that wrote it, the capture
 * flag) and its path turn into a named source. The detection tests drive the whole decision, while
 * the tables further down pin the steps it can be seen to depend on: reducing an address to its
 * domain, telling storage hosts from sites, and choosing a title and an icon. The last part covers
 * the JSON form. Most tests loop over a table and print the failing row's text, so a new rule
 * usually needs just a new row.
 */
#include "support/TestSupport.h"

#include "tags/ProvenanceData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// The defaults let a case spell out only the fields it is about; empty provenance is
// `provenance({})`.
ProvenanceData provenance(QStringList whereFroms, std::optional<QString> app = std::nullopt,
                          std::optional<QString> identifier = std::nullopt, bool capture = false) {
    ProvenanceData data;
    data.whereFroms = std::move(whereFroms);
    data.agentAppName = std::move(app);
    data.agentBundleID = std::move(identifier);
    data.isScreenCapture = capture;
    return data;
}

// Several rows pin which clue wins when more than one is there. The capture flag beats both a
// github.com address and the agent Slack, and the agent AirDrop beats an x.com address. Among
// addresses the first one counts, unless it is a storage host: the S3 bucket is passed over and
// the file is credited to the page on example.co.uk.
TEST(DiscoveredSourceTest, DetectTable) {
    const struct {
        const char* label;
        ProvenanceData data;
        // Letter case matters for some path clues and not for others. "Screen Recording 1.mov" and
        // a DCIM folder count only as written here, while a screenshots folder counts in any case.
        // Without a path no such clue exists, so empty provenance gives "other".
        std::optional<QString> path;
        // For an agent that is not a browser the id is its name in lower case, with each run of
        // blanks turned into one hyphen and the ends trimmed: " Big \t Editor " gives
        // "big-editor". A browser names no origin by itself, so without addresses it gives "web",
        // whether it is known by name or by identifier. A numeric address gives "web" as well.
        const char* id;
    } cases[] = {
        {"capture first", provenance({"https://github.com/a"}, "Slack", std::nullopt, true), std::nullopt, "screenshots"},
        {"screenshot name with path", provenance({}), "/home/u/Pictures/Screenshot from 2024.png", "screenshots"},
        {"screenshot name without path", provenance({}), std::nullopt, "other"},
        {"screen recording", provenance({}), "/home/u/Screen Recording 1.mov", "screenshots"},
        {"lower-case recording is not", provenance({}), "/home/u/screen recording 1.mov", "other"},
        {"screenshots folder any case", provenance({}), "/home/u/ScreenShots/a.png", "screenshots"},
        {"camera folder", provenance({}), "/media/card/DCIM/100/a.jpg", "camera"},
        {"camera folder lower case", provenance({}), "/media/card/dcim/100/a.jpg", "other"},
        {"airdrop app", provenance({"https://x.com/a"}, "AirDrop"), std::nullopt, "airdrop"},
        {"storage credited to page", provenance({"https://bucket.s3.amazonaws.com/f.pdf", "https://news.example.co.uk/story"}),
         std::nullopt, "example.co.uk"},
        {"first address wins", provenance({"https://docs.python.org/x", "https://github.com/a"}), std::nullopt, "python.org"},
        {"whatsapp transfer", provenance({}, "WhatsApp"), std::nullopt, "whatsapp"},
        {"two words", provenance({}, "Microsoft  Outlook"), std::nullopt, "microsoft-outlook"},
        {"runs of blanks and tabs", provenance({}, " Big \t Editor "), std::nullopt, "big-editor"},
        {"browser agent without addresses", provenance({}, "Firefox"), std::nullopt, "web"},
        {"browser identifier", provenance({}, "Nightly", "org.mozilla.firefox"), std::nullopt, "web"},
        {"editor is no browser", provenance({}, "Writer", "com.example.editor"), std::nullopt, "writer"},
        {"nothing", provenance({}), std::nullopt, "other"},
        {"address without a domain", provenance({"localhost"}), std::nullopt, "localhost"},
        {"numeric address", provenance({"http://192.168.1.4/f"}), std::nullopt, "web"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it; the label
    // tells which one it was.
    for (const auto& c : cases) EXPECT_EQ(DiscoveredSource::detect(c.data, c.path).id, QString::fromLatin1(c.id)) << c.label;
}

TEST(DiscoveredSourceTest, ApplicationTransfers) {
    const DiscoveredSource whatsapp = DiscoveredSource::detect(provenance({}, "WhatsApp"));
    // Compares the whole value once, so a change to any field shows; the checks below look only at
    // the icon or category that sets each agent apart.
    EXPECT_EQ(whatsapp, (DiscoveredSource{"whatsapp", "WhatsApp", "Application Transfer",
                                          "bubble.left.and.bubble.right.fill", false, SourceCategory::messaging}));
    const DiscoveredSource outlook = DiscoveredSource::detect(provenance({}, "Microsoft Outlook"));
    EXPECT_EQ(outlook.icon, QStringLiteral("envelope.fill"));
    EXPECT_EQ(DiscoveredSource::detect(provenance({}, "Telegram")).icon, QStringLiteral("paperplane.fill"));
    const DiscoveredSource editor = DiscoveredSource::detect(provenance({}, "Visual Studio Code"));
    // An agent that is no messenger counts as local, even when its icon is a special one.
    EXPECT_EQ(editor.category, SourceCategory::local);
    EXPECT_EQ(editor.icon, QStringLiteral("hammer.fill"));
    EXPECT_EQ(DiscoveredSource::detect(provenance({}, "Terminal")).icon, QStringLiteral("terminal.fill"));
    EXPECT_EQ(DiscoveredSource::detect(provenance({}, "Nautilus")).icon, QStringLiteral("macwindow"));
}

TEST(DiscoveredSourceTest, WebOriginNames) {
    const auto origin = DiscoveredSource::resolveWebOrigin(
        {"https://bucket.s3.amazonaws.com/f.pdf", "https://www.nytimes.com/2024/story"}, {});
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, (DiscoveredSource::WebOrigin{"nytimes.com", "The New York Times", "newspaper.fill"}));
    EXPECT_FALSE(DiscoveredSource::resolveWebOrigin({}, {}));
    // "just words" yields no domain, so the answer comes from the second list.
    EXPECT_EQ(DiscoveredSource::resolveWebOrigin({"just words"}, {"www.example.com"})->domain, QStringLiteral("example.com"));
}

TEST(DiscoveredSourceTest, ExtractApexDomainTable) {
    const struct {
        const char* text;
        // No value means that the text has no domain to name: numeric addresses of both kinds and
        // empty text. A name without dots stands for itself. Known country suffixes keep three
        // labels, so news.bbc.co.uk gives bbc.co.uk, but a.example.xy.uk gives only xy.uk, as "xy"
        // is not such a suffix. Content hosts are credited to their site: i.ytimg.com becomes
        // youtube.com. An fbcdn.net host goes to instagram.com only when its name says so.
        std::optional<const char*> domain;
    } cases[] = {
        {"https://www.example.com/a", "example.com"},
        {"example.com:8080", "example.com"},
        {"  sub.example.com/path  ", "example.com"},
        {"192.168.0.1", std::nullopt},
        {"http://[::1]/", std::nullopt},
        {"mybox", "mybox"},
        {"", std::nullopt},
        {"bbc.co.uk", "bbc.co.uk"},
        {"news.bbc.co.uk", "bbc.co.uk"},
        {"a.b.example.ac.jp", "example.ac.jp"},
        {"a.example.xy.uk", "xy.uk"},
        {"a.example.co.museum", "co.museum"},
        {"raw.githubusercontent.com", "github.com"},
        {"i.ytimg.com", "youtube.com"},
        {"pbs.twimg.com", "x.com"},
        {"twitter.com", "x.com"},
        {"scontent-instagram.xx.fbcdn.net", "instagram.com"},
        {"scontent.xx.fbcdn.net", "fbcdn.net"},
        {"hf.co", "huggingface.co"},
        {"lh3.googleusercontent.com", "google.com"},
        {"www.www.example.com", "example.com"},
    };
    for (const auto& c : cases) {
        const auto domain = DiscoveredSource::extractApexDomain(QString::fromLatin1(c.text));
        // Converted to the result's own type, so that texts are compared and not pointers.
        const auto expected = c.domain ? std::optional(QString::fromLatin1(*c.domain)) : std::nullopt;
        EXPECT_EQ(domain, expected) << c.text;
    }
}

TEST(DiscoveredSourceTest, GenericStorageHostsTable) {
    const struct {
        const char* host;
        // The bare domain and the hosts under it can differ: d1.cloudfront.net is generic and
        // cloudfront.net is not, while amazonaws.com is generic on its own. A first label such as
        // "download", "static" or "Downloads" is enough on any domain, in any case.
        bool generic;
    } cases[] = {
        {"s3.amazonaws.com", true},           {"bucket.s3.us-east-1.amazonaws.com", true},
        {"amazonaws.com", true},              {"account.blob.core.windows.net", true},
        {"r2.cloudflarestorage.com", false},  {"x.r2.cloudflarestorage.com", true},
        {"d1.cloudfront.net", true},          {"cloudfront.net", false},
        {"download.anything.example", true},  {"Downloads.example.com", true},
        {"cdnjs.cloudflare.com", true},       {"www.cloudflare.com", false},
        {"static.example.com", true},         {"example.com", false},
        {"files.oaiusercontent.com", true},   {"objects.githubusercontent.com", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscoveredSource::isGenericStorageOrCDNHost(QString::fromLatin1(c.host)), c.generic) << c.host;
}

TEST(DiscoveredSourceTest, DomainTitlesTable) {
    const struct {
        const char* domain;
        // Well-known domains have set titles, found in any letter case. The others are made from
        // the name: my-great-site.org loses its ending, its hyphens become blanks and each word
        // gets a capital. Text that leaves no name, such as "...", comes back unchanged.
        const char* title;
    } cases[] = {
        {"bbc.co.uk", "BBC"},        {"x.com", "X (Twitter)"},      {"GitHub.com", "GitHub"},
        {"xkcd.com", "XKCD"},        {"sky.com", "Sky"},            {"my-great-site.org", "My Great Site"},
        {"producthunt.com", "Product Hunt"}, {"hackernews.com", "Hacker News"}, {"example.com", "Example"},
        {"arxiv.org", "arXiv"},      {"...", "..."},                {"mit.edu", "MIT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscoveredSource::formatDomainTitle(QString::fromLatin1(c.domain)), QString::fromLatin1(c.title))
            << c.domain;
}

TEST(DiscoveredSourceTest, DomainIconsTable) {
    const struct {
        const char* domain;
        // Some rows hold down the order of the rules: ox.ac.uk gets the cap of a university
        // although it ends its first label like x.com. Others match a word inside a longer name,
        // as mybucket.example does for the cloud. A domain that fits no rule gets the globe.
        const char* icon;
    } cases[] = {
        {"x.com", "bubble.left.fill"},           {"apple.com", "apple.logo"},
        {"ox.ac.uk", "graduationcap.fill"},      {"mit.edu", "graduationcap.fill"},
        {"usa.gov", "building.columns.fill"},    {"python.org", "building.2.fill"},
        {"mistral.ai", "sparkles"},              {"crates.io", "chevron.left.forwardslash.chevron.right"},
        {"unsplash.com", "photo.fill"},          {"smartphones.example", "paintpalette.fill"},
        {"vimeo.com", "play.rectangle.fill"},    {"spotify.com", "music.note"},
        {"substack.com", "chevron.left.forwardslash.chevron.right"}, {"dailyherald.com", "newspaper.fill"},      {"wikipedia.net", "book.closed.fill"},
        {"mybucket.example", "icloud.fill"},     {"ebay.com", "bag.fill"},
        {"discord.com", "bubble.left.and.bubble.right.fill"}, {"example.com", "globe"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiscoveredSource::symbolForDomain(QString::fromLatin1(c.domain)), QString::fromLatin1(c.icon))
            << c.domain;
}

TEST(DiscoveredSourceTest, CodingRoundTripAndRequiredKeys) {
    // Two fixed sources and one found from an address, so that the round trip also covers values
    // made at run time.
    for (const DiscoveredSource& source : {DiscoveredSource::web(), DiscoveredSource::other(),
                                           DiscoveredSource::detect(provenance({"https://example.org/"}))}) {
        EXPECT_EQ(DiscoveredSource::fromJson(source.toJson()), source);
        for (const char* key : {"id", "title", "subtitle", "icon", "isOther", "category"}) {
            // A fresh copy for each key, so exactly one is missing at a time and the refusal can
            // be laid to it.
            nlohmann::json json = source.toJson();
            json.erase(key);
            EXPECT_FALSE(DiscoveredSource::fromJson(json)) << key;
        }
    }
    nlohmann::json bad = DiscoveredSource::web().toJson();
    // The key is present but names no known category: that must be refused too, not replaced by a
    // default.
    bad["category"] = "nowhere";
    EXPECT_FALSE(DiscoveredSource::fromJson(bad));
}

} // namespace

namespace {

TEST(DiscoveredSourceTest, SingleLabelHostOfAnAddressNamesItself) {
    // A single word passes as a host name, unlike "just words" above, which gives way to the
    // second list.
    EXPECT_EQ(DiscoveredSource::resolveWebOrigin({"words"}, {})->domain, QStringLiteral("words"));
}

} // namespace
