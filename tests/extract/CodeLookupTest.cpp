/*
 * Pins down how CodeLookup turns a query into identifier parts and finds words in source text. A
 * query becomes lower-case parts or nothing; words are matched as whole words, as the name a line
 * defines, or at the start of a word. Line results count from the number passed for the text's
 * first line. The tests share no state, so their order does not matter.
 */
#include "extract/CodeLookup.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Punctuation splits a query into parts but case does not: std::vector gives two, parseHex() one.
// A word that might be plain prose, such as Foo or ABC, gives none, and neither does a->b, though
// a->B does.
TEST(CodeLookupIdentifier, QueriesThatNameIdentifiers) {
    struct Case { const char* query; std::optional<QStringList> parts; };
    const Case cases[] = {
        {"parseHex()", QStringList{"parsehex"}},      {"std::vector", QStringList{"std", "vector"}},
        {"foo_bar2", QStringList{"foo", "bar2"}},     {"URLSession", QStringList{"urlsession"}},
        {"a->B", QStringList{"a", "b"}},              {"  obj.method \n", QStringList{"obj", "method"}},
        {"Foo#bar", QStringList{"foo", "bar"}},       {"$el", QStringList{"el"}},
        {"ABC", std::nullopt}, {"Foo", std::nullopt}, {"foo", std::nullopt}, {"a->b", std::nullopt},
        {"foo bar", std::nullopt}, {"1abc", std::nullopt}, {"", std::nullopt}, {"f()()", std::nullopt},
        {"a..b", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CodeLookup::identifier(QString::fromUtf8(c.query)), c.parts) << c.query;
}

TEST(CodeLookupOccurrences, WholeWordsIgnoringCase) {
    // Index 17 is the third parse: the one at 2 sits inside reparse, and the one at 8 runs on into
    // parse_x, as an underscore counts as part of a word.
    EXPECT_EQ(CodeLookup::occurrences("parse", u"reparse(parse_x, parse)"), (std::vector<qsizetype>{17}));
    EXPECT_EQ(CodeLookup::occurrences("PARSE", u"reparse(parse_x, parse)"), (std::vector<qsizetype>{17}));
    EXPECT_EQ(CodeLookup::occurrences("parse", u"parse parse"), (std::vector<qsizetype>{0, 6}));
    EXPECT_TRUE(CodeLookup::occurrences("", u"anything").empty());
    EXPECT_TRUE(CodeLookup::occurrences("parse", u"parsed _parse parse$").empty());
}

TEST(CodeLookupDefinition, StrengthOfEachForm) {
    struct Case { const char* line; int strength; };
    const Case cases[] = {
        {"return parse(x);", 0}, {"x = parse(y)", 0}, {"obj.parse(z)", 0}, {"a->parse()", 0},
        {"Map[K,V] parse()", 0}, {"if (parse(x)) {", 0}, {"parse(x)", 0}, {"print parse(x)", 0},
        {"def parse(s):", 2}, {"func (r Reader) parse() {", 2}, {"- (void)parse:(id)x", 2}, {"Item[] parse()", 2},
        {"int parse(char c);", 1}, {"int parse(char c) {", 2}, {"class parse", 2}, {"+ (id)parse x", 0},
        {"static char *parse(void)", 2}, {"let parse = 1", 2},
    };
    for (const Case& c : cases) {
        const auto found = CodeLookup::definition("parse", QString::fromUtf8(c.line), 1);
        EXPECT_EQ(found ? found->strength : 0, c.strength) << c.line;
    }
}

TEST(CodeLookupDefinition, StrongestFirstAnswerWins) {
    const QString both = "int parse(char c);\n\n\n\n\nint parse(char c) {\n}";
    EXPECT_EQ(CodeLookup::definition("parse", both, 10), (CodeLookup::Definition{15, 2}));
    EXPECT_EQ(CodeLookup::definition("parse", "int parse(char c);\r\nint parse(int);", 10),
              (CodeLookup::Definition{10, 1}));
    EXPECT_EQ(CodeLookup::definition("parse", "parsed(1)\n_parse(2)\nparse$(3)", 1), std::nullopt);
    EXPECT_EQ(CodeLookup::definition("parse", "", 1), std::nullopt);
}

TEST(CodeLookupFirstLine, DefinitionsThenCodeThenComments) {
    const QString three = "// hex helpers\nlet hex = 1\nfunc parseHex() {";
    EXPECT_EQ(CodeLookup::firstLine({"a", "hex"}, three, 1), 3);
    EXPECT_EQ(CodeLookup::firstLine({"a", "hex"}, "// hex helpers\nlet hex = 1", 1), 2);
    EXPECT_EQ(CodeLookup::firstLine({"a", "hex"}, "// hex helpers", 1), 1);
    EXPECT_EQ(CodeLookup::firstLine({"a", "b"}, three, 1), std::nullopt);
    EXPECT_EQ(CodeLookup::firstLine({"zebra"}, three, 1), std::nullopt);
    EXPECT_EQ(CodeLookup::firstLine({"HEX"}, "x = 1\nhexagon()", 5), 6);  // a word may run on
    EXPECT_EQ(CodeLookup::firstLine({"ex"}, "index()", 1), std::nullopt);  // not at a word start
}

TEST(CodeLookupHas, WordStarts) {
    EXPECT_TRUE(CodeLookup::has("hex", u"parseHex"));
    EXPECT_TRUE(CodeLookup::has("hex", u"hexagon"));
    EXPECT_TRUE(CodeLookup::has("hex", u"to_hex"));
    EXPECT_FALSE(CodeLookup::has("hex", u"shex"));
    // The rejected hit inside shex does not end the search; the later hex still counts.
    EXPECT_TRUE(CodeLookup::has("hex", u"shex hex"));
}
