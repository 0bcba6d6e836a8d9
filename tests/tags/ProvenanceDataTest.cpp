#include "support/TestSupport.h"

#include "tags/ProvenanceData.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

QSet<QString> tokenSet(const ProvenanceData& data) {
    const QStringList tokens = data.searchTokens();
    const QSet<QString> set(tokens.cbegin(), tokens.cend());
    EXPECT_EQ(set.size(), tokens.size()) << "every token once";
    for (const QString& token : tokens) EXPECT_EQ(token, token.toLower());
    return set;
}

TEST(ProvenanceSearchTokens, NothingKnownGivesNoTokens) {
    const ProvenanceData empty;
    EXPECT_FALSE(empty.platform());
    EXPECT_EQ(empty.discoveredSource(), DiscoveredSource::other());
    EXPECT_TRUE(empty.searchTokens().isEmpty());
}

TEST(ProvenanceSearchTokens, TwoLabelDomain) {
    ProvenanceData data;
    data.whereFroms = {"https://example.org/file.pdf"};
    data.domains = {"example.org"};
    // The source (example.org, titled "Example") repeats tokens already there.
    EXPECT_EQ(tokenSet(data), (QSet<QString>{"from:example.org", "from:example", "example", "example.org",
                                             "from:web", "web"}));
}

TEST(ProvenanceSearchTokens, TokensTable) {
    const auto data = [](QStringList whereFroms, QStringList domains, std::optional<QString> app = std::nullopt,
                         std::optional<QString> identifier = std::nullopt) {
        ProvenanceData value;
        value.whereFroms = std::move(whereFroms);
        value.domains = std::move(domains);
        value.agentAppName = std::move(app);
        value.agentBundleID = std::move(identifier);
        return value;
    };
    const struct {
        const char* label;
        ProvenanceData value;
        QSet<QString> tokens;
    } cases[] = {
        {"single-label domain", data({}, {"intranet"}),
         {"from:intranet", "intranet", "from:web", "web"}},
        {"github download", data({"https://github.com/a/b/releases/x.zip"}, {"github.com"}),
         {"from:github.com", "from:github", "github", "github.com", "gitHub"}},
        {"instagram", data({"https://www.instagram.com/p/x"}, {"instagram.com"}),
         {"from:instagram.com", "from:instagram", "instagram", "instagram.com", "from:insta"}},
        {"x", data({"https://x.com/a"}, {"x.com"}),
         {"from:x.com", "from:x", "x", "x.com", "from:twitter", "twitter", "x (twitter)"}},
        {"chatgpt", data({"https://chatgpt.com/c/1"}, {"chatgpt.com"}),
         {"from:chatgpt.com", "from:chatgpt", "chatgpt", "chatgpt.com", "from:gpt", "from:openai"}},
        {"airdrop agent", data({}, {}, "AirDrop", "com.apple.sharingd"),
         {"from:airdrop", "app:airdrop", "airdrop", "via:airdrop"}},
        {"agent with a tab and a line break", data({}, {}, "\tMy\nApp ", std::nullopt),
         {"from:my\napp", "app:my\napp", "my\napp", "from:my-app", "my-app", "my app"}},
    };
    for (const auto& c : cases) {
        QSet<QString> expected;
        for (const QString& token : c.tokens) expected.insert(token.toLower());
        EXPECT_EQ(tokenSet(c.value), expected) << c.label;
    }
}

} // namespace
