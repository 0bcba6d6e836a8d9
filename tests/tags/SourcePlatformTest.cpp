/*
 * Pins down how SourcePlatforms::detect picks one platform from a file's recorded addresses,
 * domains and downloading app, and the texts that belong to each platform. A table of provenance
 * records is run through detect, and each row's label names the rule it shows. The text checks go
 * from enum value to text and back, so a renamed value shows up here.
 */
#include "support/TestSupport.h"

#include "tags/ProvenanceData.h"

#include <gtest/gtest.h>

namespace {

// Arguments left out stay empty or unset, so a row holds just the evidence it is about.
ProvenanceData platformProvenance(QStringList whereFroms, QStringList domains = {},
                          std::optional<QString> app = std::nullopt, std::optional<QString> identifier = std::nullopt) {
    ProvenanceData data;
    data.whereFroms = std::move(whereFroms);
    data.domains = std::move(domains);
    data.agentAppName = std::move(app);
    data.agentBundleID = std::move(identifier);
    return data;
}

TEST(SourcePlatformTest, DetectTable) {
    const struct {
        const char* label;
        ProvenanceData data;
        std::optional<SourcePlatform> expected;
    } cases[] = {
        {"nothing", platformProvenance({}), std::nullopt},
        {"airdrop app beats domains", platformProvenance({"https://github.com/a"}, {}, "AIRDROP helper"), SourcePlatform::airdrop},
        {"sharingd identifier", platformProvenance({}, {}, std::nullopt, "com.apple.sharingd"), SourcePlatform::airdrop},
        {"slack app by equality", platformProvenance({}, {}, "Slack"), SourcePlatform::slack},
        {"slack as one word among others", platformProvenance({}, {}, "Slack Helper"), std::nullopt},
        {"slack in identifier", platformProvenance({}, {}, "Helper", "com.tinyspeck.slackmacgap"), SourcePlatform::slack},
        {"figma app", platformProvenance({}, {}, "figma"), SourcePlatform::figma},
        {"github app contains", platformProvenance({}, {}, "GitHub Desktop"), SourcePlatform::github},
        {"figma identifier", platformProvenance({}, {}, std::nullopt, "com.figma.Desktop"), SourcePlatform::figma},
        {"youtube short link", platformProvenance({"https://youtu.be/abc"}), SourcePlatform::youtube},
        {"subdomain matches", platformProvenance({"https://scontent.cdninstagram.com/v.jpg"}), SourcePlatform::instagram},
        {"same ending without a dot", platformProvenance({"https://notgithub.com/x"}), SourcePlatform::web},
        {"second host decides", platformProvenance({"https://example.org/a", "https://www.reddit.com/r/x"}),
         SourcePlatform::reddit},
        {"domains come first", platformProvenance({"https://x.com/a"}, {"pinterest.com"}), SourcePlatform::pinterest},
        {"a domain with blanks", platformProvenance({}, {"  Figma.com \n"}), SourcePlatform::figma},
        {"x one-letter domain", platformProvenance({"https://x.com/a"}), SourcePlatform::twitter},
        {"chatgpt maker", platformProvenance({"https://cdn.openai.com/f.png"}), SourcePlatform::chatgpt},
        {"unknown site", platformProvenance({"https://example.org/a"}), SourcePlatform::web},
        {"not an address at all", platformProvenance({"just words"}), SourcePlatform::web},
        {"browser agent without addresses", platformProvenance({}, {}, "SAFARI"), SourcePlatform::web},
        {"google chrome is not a fallback name", platformProvenance({}, {}, "google chrome"), std::nullopt},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the label says
    // which row failed.
    for (const auto& c : cases) EXPECT_EQ(SourcePlatforms::detect(c.data), c.expected) << c.label;
}

TEST(SourcePlatformTest, TextValuesTitlesAndTokens) {
    // A new platform must raise this count as well as join allCases, which the loop below relies
    // on for its coverage.
    EXPECT_EQ(SourcePlatforms::allCases.size(), 11u);
    for (const SourcePlatform platform : SourcePlatforms::allCases) {
        EXPECT_EQ(fromText<SourcePlatform>(toText(platform)), platform);
        // The token is built from the stored text, not the title, so twitter gives "from:twitter"
        // although its title is "X (Twitter)".
        EXPECT_EQ(SourcePlatforms::queryToken(platform), QStringLiteral("from:") + toText(platform));
    }
    // Reading back is case-sensitive: the stored text matches, the title's spelling does not.
    EXPECT_FALSE(fromText<SourcePlatform>(u"GitHub"));
    EXPECT_EQ(SourcePlatforms::title(SourcePlatform::twitter), QStringLiteral("X (Twitter)"));
    EXPECT_EQ(SourcePlatforms::subtitle(SourcePlatform::web), QStringLiteral("Browser Downloads"));
    EXPECT_EQ(SourcePlatforms::icon(SourcePlatform::github), QStringLiteral("chevron.left.forwardslash.chevron.right"));
    EXPECT_EQ(toText(SourceCategory::messaging), QStringLiteral("messaging"));
    EXPECT_EQ(SourceCategories::title(SourceCategory::local), QStringLiteral("Local & System"));
    EXPECT_FALSE(fromText<SourceCategory>(u"Web"));
}

} // namespace
