/*
 * Checks how a typed query is split into clean text, pills and filters. A table of examples runs
 * through one parameterised test, and a case can add its own checks on the parsed result. Further
 * tests compare the parser with a second source of truth: the quick exactness check with the full
 * parse, a pattern given required literals with the same pattern without them, and tag reading
 * with a slow reference. One test runs the command-line program to see the same values as JSON.
 * Time and calendar are fixed so that dates can be compared exactly.
 */
#include "search/QueryParser.h"

#include "QueryTestSupport.h"
#include "support/TestSupport.h"

#include "search/QueryRegex.h"
#include "search/QueryText.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace {

// Every in-process parse here goes through fixed time and calendar values; with the real clock the
// expected dates would drift.
ParsedQuery parseQuery(const QString& query) {
    return QueryParser::parse(query, fixedNow(), sundayFirst());
}

QStringList pillTitles(const ParsedQuery& parsed) {
    QStringList titles;
    for (const QueryPill& pill : parsed.pills) titles << pill.title;
    return titles;
}

QSet<FileKind> kinds(std::initializer_list<FileKind> list) {
    return QSet<FileKind>(list.begin(), list.end());
}

// One table row. The pills are given by title in the order the parser returns them, and check may
// be nullptr when text and pills say enough.
struct Case {
    const char* name;
    QString query;
    QString cleanText;
    QStringList pills;
    std::function<void(const ParsedQuery&)> check;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class QueryParserTable : public ::testing::TestWithParam<Case> {};

TEST_P(QueryParserTable, cleanTextPillsAndFilters) {
    const Case& c = GetParam();
    const ParsedQuery parsed = parseQuery(c.query);
    // The raw query must stay exactly as typed, outer blanks included, even where cleanText is
    // trimmed.
    EXPECT_EQ(parsed.rawQuery, c.query);
    EXPECT_EQ(parsed.cleanText, c.cleanText);
    EXPECT_EQ(pillTitles(parsed), c.pills);
    if (c.check) c.check(parsed);
}

// Read when a case runs: the test program moves the home folder as it starts.
QString home() { return QDir::homePath(); }

INSTANTIATE_TEST_SUITE_P(
    Examples, QueryParserTable,
    ::testing::Values(
        Case{"empty", "", "", {}, [](const ParsedQuery& p) {
                 EXPECT_TRUE(p.filters.isEmpty());
                 EXPECT_FALSE(p.isExactOnly);
                 EXPECT_FALSE(p.negativeText);
             }},
        Case{"blanks", "   ", "", {}, [](const ParsedQuery& p) { EXPECT_FALSE(p.isExactOnly); }},
        Case{"code prefix", "code: parser", "code: parser", {}, [](const ParsedQuery& p) {
                 // This prefix sets the kind filter but stays in the text and makes no pill, so
                 // the filter is visible only here.
                 EXPECT_EQ(p.filters.kinds, kinds({FileKind::code}));
                 EXPECT_FALSE(p.actionIntent);
             }},
        Case{"code prefix is case-sensitive", "Code: parser", "Code: parser", {},
             [](const ParsedQuery& p) { EXPECT_TRUE(p.filters.isEmpty()); }},
        Case{"double quotes", "\"annual report\"", "annual report", {"Exact Match"}, [](const ParsedQuery& p) {
                 // The quotes leave the clean text but stay in the matched phrase, which is what
                 // pill removal later looks for.
                 EXPECT_TRUE(p.isExactOnly);
                 EXPECT_EQ(p.pills[0].matchedPhrase, "\"annual report\"");
                 EXPECT_EQ(p.pills[0].systemImage, "text.magnifyingglass");
                 EXPECT_TRUE(p.filters.isEmpty());
             }},
        Case{"lone quote", "\"", "\"", {}, [](const ParsedQuery& p) { EXPECT_FALSE(p.isExactOnly); }},
        Case{"exact prefix", "exact:  foo bar", "foo bar", {"Exact Match"}, [](const ParsedQuery& p) {
                 EXPECT_TRUE(p.isExactOnly);
                 // The phrase is the prefix alone, without the blanks or the words after it.
                 EXPECT_EQ(p.pills[0].matchedPhrase, "exact:");
             }},
        Case{"exact prefix upper case", "EXACT:foo", "foo", {"Exact Match"}, nullptr},
        Case{"quoted file name", "name:\"tax return\" final", "final", {"Name: tax return"},
             [](const ParsedQuery& p) {
                 EXPECT_EQ(p.filters.filenameSubstring, QString("tax return"));
                 // A quoted name makes the whole query exact, even though final remains as
                 // ordinary text.
                 EXPECT_TRUE(p.isExactOnly);
                 EXPECT_EQ(p.pills[0].kind, QueryPill::Kind::filename("tax return"));
             }},
        Case{"hash tags", "#work #42 #fff #include #Travel plans", "#42 #fff #include plans", {"Work", "Travel"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.tags, QStringList({"work", "Travel"})); }},
        Case{"tag field then hash tag", "tag:work #home", "", {"Work", "Home"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.tags, QStringList({"work", "home"})); }},
        Case{"same tag twice", "#work #WORK", "", {"Work", "Work"}, [](const ParsedQuery& p) {
                 // The filter keeps one tag in its first spelling, while each typed token keeps a
                 // pill. The typed spelling is part of the id, so two pills with the same title
                 // still have different ids.
                 EXPECT_EQ(p.filters.tags, QStringList({"work"}));
                 EXPECT_EQ(p.pills[0].id(), "tag_work:Work");
                 EXPECT_EQ(p.pills[1].id(), "tag_WORK:Work");
             }},
        Case{"tags before kinds", "tag:video", "", {"Video"}, [](const ParsedQuery& p) {
                 // The tag field is read and cut before kinds are looked for, so the word video is
                 // gone by then.
                 EXPECT_FALSE(p.filters.kinds);
                 EXPECT_EQ(p.pills[0].kind.kind, QueryPill::Kind::Case::tag);
             }},
        Case{"numeric hash tag is a year", "#2024 plans", "# plans", {"2024"}, [](const ParsedQuery& p) {
                 // A whole number is not taken as a tag. The date step then finds 2024 and cuts
                 // only the digits, which leaves the # in the text.
                 EXPECT_TRUE(p.filters.tags.isEmpty());
                 EXPECT_EQ(p.filters.minModified, berlinTime(2024, 1, 1));
                 EXPECT_EQ(p.filters.maxModified, berlinTime(2025, 1, 1));
             }},
        Case{"origin with a dot", "cats from:Twitter.com", "cats", {"From: Twitter.com"}, [](const ParsedQuery& p) {
                 // The filter value is in lower case, while the pill title keeps the typed
                 // spelling.
                 EXPECT_EQ(p.filters.provenance, QString("twitter.com"));
                 EXPECT_EQ(p.pills[0].systemImage, "globe");
                 EXPECT_EQ(p.pills[0].id(), "from_twitter.com:From: Twitter.com");
             }},
        Case{"origin phrase", "downloaded from Mail", "", {"From: Mail"}, [](const ParsedQuery& p) {
                 EXPECT_EQ(p.filters.provenance, QString("mail"));
                 EXPECT_EQ(p.pills[0].systemImage, "arrow.down.app");
             }},
        Case{"origin without letters", "from:!!!", "from:!!!", {},
             [](const ParsedQuery& p) { EXPECT_FALSE(p.filters.provenance); }},
        Case{"one excluded term", "-draft -old budget", "-old budget", {"Without: draft"}, [](const ParsedQuery& p) {
                 // One excluded term is taken per query: draft becomes the filter and -old stays
                 // in the text.
                 EXPECT_EQ(p.negativeText, QString("draft"));
                 EXPECT_EQ(p.pills[0].kind, QueryPill::Kind::negative("draft"));
                 EXPECT_EQ(p.pills[0].systemImage, "minus.circle");
             }},
        Case{"one-letter hyphen word", "-a notes", "-a notes", {}, nullptr},
        Case{"hyphen inside a word", "well-known", "well-known", {}, nullptr},
        Case{"folder word", "notes in downloads", "notes", {"Downloads"}, [](const ParsedQuery& p) {
                 // A bare folder word becomes a substring filter, because its place on disk is not
                 // known; a path starting with a tilde becomes a prefix instead.
                 EXPECT_EQ(p.filters.pathSubstring, QString("downloads"));
                 EXPECT_FALSE(p.filters.pathPrefix);
             }},
        Case{"language is no folder", "notes in english", "notes in english", {}, nullptr},
        Case{"number is no folder", "notes in 42", "notes in 42", {}, nullptr},
        Case{"folder phrase", "report in folder Clients", "report", {"Clients"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.pathSubstring, QString("Clients")); }},
        Case{"tilde path", "in ~/Projects/app", "", {"app"}, [](const ParsedQuery& p) {
                 // The tilde is expanded to the home folder for the filter, while the pill shows
                 // just the last component.
                 EXPECT_EQ(p.filters.pathPrefix, home() + "/Projects/app");
                 EXPECT_FALSE(p.filters.pathSubstring);
             }},
        Case{"quoted folder field", "in:\"My Files\"", "", {"My Files"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.pathSubstring, QString("My Files")); }},
        Case{"kind word alone stays", "videos", "videos", {"Video"}, [](const ParsedQuery& p) {
                 // With no other words, the kind word also stays as text, since cutting it would
                 // leave nothing to search for. In funny videos it is cut.
                 EXPECT_EQ(p.filters.kinds, kinds({FileKind::video}));
                 EXPECT_EQ(p.pills[0].systemImage, "film");
             }},
        Case{"kind word is cut", "funny videos", "funny", {"Video"}, nullptr},
        Case{"kind word opening a short query", "photo of a cat asleep", "of a cat asleep", {"Image"}, nullptr},
        Case{"kind word closing a short query", "starry sky pictures", "starry sky", {"Image"}, nullptr},
        Case{"kind word inside a description", "how to take pictures of the sky after dark",
             "how to take pictures of the sky after dark", {}, [](const ParsedQuery& p) { EXPECT_FALSE(p.filters.kinds); }},
        Case{"kind word opening a long description", "photos of the garden shed I repaired",
             "photos of the garden shed I repaired", {}, [](const ParsedQuery& p) { EXPECT_FALSE(p.filters.kinds); }},
        Case{"type field", "type:code", "", {"Code"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.kinds, kinds({FileKind::code})); }},
        Case{"unknown kind field", "kind:spreadsheet", "kind:spreadsheet", {},
             [](const ParsedQuery& p) { EXPECT_FALSE(p.filters.kinds); }},
        Case{"colour", "color:blue cars", "cars", {"Blue"}, [](const ParsedQuery& p) {
                 EXPECT_EQ(p.filters.color, DominantColorName::blue);
                 EXPECT_EQ(p.pills[0].systemImage, "paintpalette.fill");
             }},
        Case{"hex colour", "color:#ff8800 logo", "logo", {"Amber / Orange"},
             [](const ParsedQuery& p) { EXPECT_EQ(p.filters.color, DominantColorName::amber); }},
        Case{"unknown colour", "color:#zzz", "color:#zzz", {}, [](const ParsedQuery& p) { EXPECT_FALSE(p.filters.color); }},
        Case{"pills in extractor order", "videos #fun from:web", "videos", {"Fun", "From: web", "Video"}, nullptr},
        Case{"date and preposition", "receipts from last week", "receipts", {"Last Week"}, [](const ParsedQuery& p) {
                 // The range starts on Sunday 8 March and its upper value is the start of the next
                 // week. The word from is cut along with the date, though the matched phrase
                 // leaves it out.
                 EXPECT_EQ(p.filters.minModified, berlinTime(2026, 3, 8));
                 EXPECT_EQ(p.filters.maxModified, berlinTime(2026, 3, 15));
                 EXPECT_EQ(p.pills[0].matchedPhrase, "last week");
                 EXPECT_TRUE(p.pills[0].localizedRange);
             }},
        Case{"action intent leaves the text", "find duplicates in Pictures", "find duplicates", {"Pictures"},
             [](const ParsedQuery& p) {
                 // Asserted first because the lines below read through the optional. The intent is
                 // only recorded: its phrase covers the whole query, but just the folder part is
                 // cut from the text.
                 ASSERT_TRUE(p.actionIntent);
                 EXPECT_EQ(p.actionIntent->kind, ActionIntent::Kind::duplicates("all"));
                 EXPECT_EQ(p.actionIntent->matchedPhrase, "find duplicates in Pictures");
             }}),
    [](const ::testing::TestParamInfo<Case>& info) {
        // GoogleTest wants test names of letters, digits and underscores, so code prefix becomes
        // code_prefix. Names must stay distinct after this replacement.
        QString name = QString::fromUtf8(info.param.name);
        for (QChar& c : name)
            if (!c.isLetterOrNumber()) c = u'_';
        return name.toStdString();
    });

TEST(QueryParser, trimsButKeepsTheRawQuery) {
    const ParsedQuery parsed = parseQuery("  tiger\n");
    EXPECT_EQ(parsed.rawQuery, "  tiger\n");
    EXPECT_EQ(parsed.cleanText, "tiger");
}

// The search verb loads no model for a query exact as typed: the answer must
// never say exact where the parse embeds, and must say it for the parse's
// own early answers (quotes, "exact:").
TEST(QueryParser, exactAsTypedAgreesWithTheParse) {
    const struct {
        const char* query;
        bool exactAsTyped;
    } cases[] = {
        {"\"software license\"", true}, {"  'tax return'  ", true}, {"exact: lease", true}, {"EXACT:lease", true},
        {"software license", false},     {"\"", false},              {"\"open quote", false}, {"code:\"main\"", false},
        {"name:report", false},          {"", false},                 {"say \"hi\"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QueryParser::isExactAsTyped(QString::fromUtf8(c.query)), c.exactAsTyped) << c.query;
        // Checked in one direction only. A false answer does not promise that the parse is not
        // exact: the quoted name filter in the table above also sets isExactOnly.
        if (c.exactAsTyped) EXPECT_TRUE(parseQuery(c.query).isExactOnly) << c.query;
    }
}

// A pattern given the literals its matches need answers every text as the
// same pattern without them: texts without the literals go unsearched, texts
// with other characters than ASCII (whose case ICU may fold onto the
// literals' letters: the Kelvin sign, the long s) are searched all the same.
TEST(QueryRegexNeeds, answerAsThePatternWithoutThem) {
    // The literals are alternatives, and one of them in the text is enough. The list for the
    // folder pattern needs no entry for inside, because that word already contains in.
    const struct {
        const char* pattern;
        bool caseInsensitive;
        QStringList needs;
    } patterns[] = {
        {R"re((?i)(?:^|(?<=\s))\b(?:kind|type):\s*([a-zA-Z]+)\b)re", false, {QStringLiteral(":")}},
        {R"re((?i)\b(?:in|inside|under)\s+(?:folder\s+)?([^\s",]+))re", false,
         {QStringLiteral("in"), QStringLiteral("under")}},
        {R"re(\b(past 7 days|last 7 days)\b)re", true, {QStringLiteral("days")}},
        {R"re((?<![:#])\b(pdf|pdfs)\b)re", true, {QStringLiteral("pdf")}},
    };
    // The texts mix plain hits, misses, an empty string and letters outside ASCII. The last one
    // holds the literal under but no folder after it, so passing the literal check must not count
    // as a match.
    const QString texts[] = {
        QStringLiteral("software license"), QStringLiteral("KIND:video"), QStringLiteral("\u212Aind:video"),
        QStringLiteral("notes INSIDE  archive"), QStringLiteral("notes \u0131n archive"),
        QStringLiteral("PAST 7 DAYS photos"), QStringLiteral("past 7 dayſ"), QStringLiteral("report PDFs"),
        QString(), QStringLiteral("under"),
    };
    for (const auto& p : patterns) {
        // The two objects differ only in the literals, so a differing answer can come from nothing
        // else.
        const QueryRegex plain(QString::fromUtf8(p.pattern), p.caseInsensitive);
        const QueryRegex needing(QString::fromUtf8(p.pattern), p.caseInsensitive, p.needs);
        for (const QString& text : texts) {
            const auto expected = plain.find(text);
            const auto found = needing.find(text);
            // Stops here on disagreement, because the position checks read found whenever expected
            // has a value.
            ASSERT_EQ(found.has_value(), expected.has_value()) << p.pattern << " on " << text.toStdString();
            if (expected) {
                EXPECT_EQ(found->start, expected->start);
                EXPECT_EQ(found->end, expected->end);
            }
            // The call with all its arguments spelled out must agree as well; here only the
            // presence of a match is compared.
            EXPECT_EQ(needing.find(text, 0, false, 0).has_value(), plain.find(text, 0, false, 0).has_value());
        }
    }
}

TEST(QueryParser, sameInputGivesEqualValuesAndOtherRawQueryDiffers) {
    EXPECT_EQ(parseQuery("#work videos"), parseQuery("#work videos"));
    // One extra blank is enough to make the results unequal, because the raw query takes part in
    // the comparison.
    EXPECT_NE(parseQuery("#work videos"), parseQuery("#work  videos"));
}

} // namespace

#include <QProcess>
#include <nlohmann/json.hpp>

namespace {

TEST(QueryParser, furrowParseQueryPrintsJson) {
    QProcess process;
    // Time, zone and locale are all passed in, so the result does not depend on the settings of
    // the machine.
    process.start(furrowPath(), {"parse-query", "--now", "2026-03-15T10:00:00", "--tz", "Europe/Berlin", "--locale",
                                 "en_US", "invoices last week -draft #Work"});
    // This also fails when the program cannot be started, so the exit code below belongs to a
    // finished run.
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const auto json = nlohmann::json::parse(process.readAllStandardOutput().toStdString());
    EXPECT_EQ(json["cleanText"], "invoices");
    EXPECT_EQ(json["negativeText"], "draft");
    EXPECT_EQ(json["filters"]["tags"], nlohmann::json::array({"Work"}));
    // 15 March 2026 is a Sunday, the first day of a week in the en_US locale, so last week runs
    // from 8 to 15 March. With weeks starting on Monday it would run from 2 to 9 March.
    EXPECT_EQ(json["filters"]["minModified"].get<double>(), berlinTime(2026, 3, 8));
    EXPECT_EQ(json["filters"]["maxModified"].get<double>(), berlinTime(2026, 3, 15));
    ASSERT_EQ(json["pills"].size(), 3u);
    EXPECT_TRUE(json["pills"][2]["localizedRange"].is_string());
    EXPECT_EQ(json["pills"][2]["title"], "Last Week");

    QProcess bad;
    bad.start(furrowPath(), {"parse-query", "--now", "yesterday-ish", "x"});
    ASSERT_TRUE(bad.waitForFinished(30000));
    // A time that cannot be read ends the program with status 2 instead of falling back to the
    // current time.
    EXPECT_EQ(bad.exitCode(), 2);
}

} // namespace

namespace {

// The tag rule read literally: rescan the whole working text after every cut.
// Slow, but plainly right; the parser must take the same tags, in the same
// order, and leave the same text.
struct ReferenceTags {
    // The two lists run in step: the phrase at an index is the typed text that gave the tag at
    // that index. Repeats are kept in both.
    QStringList tags;
    QStringList phrases;
};

// Takes the text by value because each round cuts a piece out of it.
ReferenceTags referenceTags(QString text) {
    // This form needs only a word boundary before tag, so it is found right after a comma; the
    // unquoted form below must stand at the start or after a blank.
    static const QueryRegex quoted(QStringLiteral(R"re((?i)\btag:\s*"([^"]+)")re"));
    static const QueryRegex bare(QStringLiteral(R"re((?i)(?:^|(?<=\s))\btag:\s*([^\s",]+))re"));
    // The tag ends before the next #. In "x #a#b" the first round takes #a, which leaves "x #b",
    // and only then does #b follow a blank and count as a tag.
    static const QueryRegex hash(QStringLiteral(R"re((?:^|(?<=\s))#([^\s"#,]+))re"));
    static const QSet<QString> stopWords{"include", "define", "import", "pragma", "if",     "endif",
                                         "else",    "ifdef",  "ifndef", "error",  "warning"};
    // Three, six or eight hex digits make a colour: #bad is one, while #fade, with four, is a tag.
    auto isColorCode = [](const QString& tag) {
        static const QRegularExpression hex(QStringLiteral("^(?:[0-9a-fA-F]{3}|[0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"));
        return hex.match(tag).hasMatch();
    };
    ReferenceTags out;
    // Each round removes a match of at least one character, so the loop ends once nothing is left
    // to take.
    for (;;) {
        std::optional<QueryRegex::Match> taken;
        // Tag fields go before hash tags wherever they stand: "#home tag:work" gives work first,
        // then home.
        for (const QueryRegex* pattern : {&quoted, &bare}) {
            if ((taken = pattern->find(text))) break;
        }
        if (!taken) {
            for (const QueryRegex::Match& match : hash.findAll(text)) {
                const QString tag = match.group(text, 1).trimmed();
                // A rejected token stays in the text and the search moves on to the next one, so a
                // colour code does not hide the tags behind it.
                if (isColorCode(tag) || QueryText::wholeInteger(tag) || stopWords.contains(tag.toLower())) continue;
                taken = match;
                // One tag per round: the cut shifts the text, so the positions of the remaining
                // matches would no longer be valid.
                break;
            }
        }
        if (!taken) break;
        out.tags << taken->group(text, 1).trimmed();
        out.phrases << taken->text(text);
        // The cut comes last because the match holds positions in the text; the tag and phrase
        // above must be read before it changes.
        text.remove(taken->start, taken->length());
    }
    return out;
}

} // namespace

TEST(QueryParserTags, resumingAfterEachCutFindsWhatAFullRescanFinds) {
    // Pieces chosen so that cuts join neighbours into new tokens: "#a#b",
    // "tag: #x \"y\"", quotes split across tokens, colour codes and numbers.
    const QStringList pieces{"#a", "#b", "#fff", "#12", "#include", "tag:", "tag:x", "tag:\"q r\"", "\"",  " ",
                             "  ", ",",  "#",    "x",   "-old",     "#Work", "#work", "#grey", "#Gray", "tag: "};
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // query turns up again on the next run.
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        QString query;
        // From 1 to 12 pieces are joined with nothing between them; blanks come only from the
        // pieces themselves.
        const int count = 1 + int(random() % 12);
        for (int i = 0; i < count; ++i) query += pieces[qsizetype(random() % pieces.size())];
        const ParsedQuery parsed = parseQuery(query);
        // A query wholly in quotes is an exact search and has no tags.
        if (parsed.isExactOnly) continue;
        // The reference gets the trimmed query, since the parser trims before it reads tags and a
        // leading blank could otherwise change the phrases.
        const ReferenceTags expected = referenceTags(QueryText::trimmed(query));
        QStringList phrases;
        for (const QueryPill& pill : parsed.pills)
            if (pill.kind.kind == QueryPill::Kind::Case::tag) phrases << pill.matchedPhrase;
        // Phrases are compared with repeats, because each typed tag keeps its own pill.
        ASSERT_EQ(phrases, expected.phrases) << query.toStdString();
        // The filter holds each tag once, so the reference list is reduced the same way: a tag is
        // added unless sameTag finds it equal to an earlier one, and the first spelling stays.
        QStringList distinct;
        for (const QString& tag : expected.tags) {
            if (std::none_of(distinct.begin(), distinct.end(),
                             [&](const QString& t) { return QueryFilters::sameTag(tag, t); }))
                distinct << tag;
        }
        ASSERT_EQ(parsed.filters.tags, distinct) << query.toStdString();
    }
}

TEST(QueryParserTags, thousandsOfTagsAreReadInOnePass) {
    // Rescanning after every cut took minutes here; reading on from the cut
    // takes a moment.
    QString query;
    // Each round adds a new tag and the same #a again. A single a is too short for a colour code,
    // so it counts as a tag.
    for (int i = 0; i < 20000; ++i) query += QStringLiteral("#t%1 #a ").arg(i);
    query += QStringLiteral("plans");
    const ParsedQuery parsed = parseQuery(query);
    EXPECT_EQ(parsed.cleanText, "plans");
    // 20000 numbered tags plus one a give 20001 filter tags, while all 40000 typed tokens keep a
    // pill.
    ASSERT_EQ(parsed.filters.tags.size(), 20001);
    EXPECT_EQ(parsed.filters.tags.first(), "t0");
    // Tags stand in order of first appearance, so a comes second, right after t0.
    EXPECT_EQ(parsed.filters.tags[1], "a");
    EXPECT_EQ(parsed.pills.size(), 40000);
}
