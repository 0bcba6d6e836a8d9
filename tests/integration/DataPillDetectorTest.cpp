// The pills found in recognised text: every detector's edges in one table,
// the order and the cap of seven, what each pill's click does, and the
// colour parser.
#include "previews/DataPillDetector.h"

#include <QSet>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The actions made by recording() keep a reference to this object, so it must outlive the pills
// whose actions are run.
struct Recorded {
    QStringList copied;    // "text|message"
    QStringList opened;    // addresses
};

// Text and message are joined with a bar so that one string comparison covers both. Addresses are
// written fully encoded, which makes the expected strings independent of how QUrl would prettify
// them.
DataPillDetector::Actions recording(Recorded& into) {
    DataPillDetector::Actions actions;
    actions.copy = [&into](const QString& text, const QString& message) { into.copied << text + QLatin1Char('|') + message; };
    actions.open = [&into](const QUrl& address) { into.opened << address.toString(QUrl::FullyEncoded); };
    return actions;
}

QStringList titles(const QList<ActionableDataPill>& pills) {
    QStringList out;
    for (const ActionableDataPill& pill : pills) out << pill.title;
    return out;
}

// The id is derived from the text, so two blocks with equal text would share an id. The rectangle
// and the last value are the same for every block, which leaves the text as the difference between
// cases.
RecognizedTextBlock block(const QString& text) { return {QStringLiteral("id-") + text, text, QRectF(0, 0, 0.1, 0.1), 1}; }

struct PillCase {
    const char* name;
    QStringList blocks;
    QStringList expectedTitles;
};

// One character, U+2026, not three dots. A tracking title shows the first eight characters of the
// number and then this: 1Z999AA10123456784 becomes 1Z999AA1 and the ellipsis.
const QString ellipsis = QString(QChar(0x2026));

// Each row lists the complete titles in order, so a missing, extra or misplaced pill fails it.
// Repeated colours are recognised by their exact spelling although the titles are upper-cased, and
// repeats use up the three places before they are dropped. The last row offers nine candidates:
// four colours, three links, a tracking number and a code. The limits per kind, 3 + 2 + 1 + 1,
// bring them to exactly seven, so #ddd and d.org are the ones left out.
std::vector<PillCase> pillCases() {
    return {
        {"no blocks", {}, {}},
        {"plain words", {"Harbour minutes", "see you at nine"}, {}},
        {"same colour twice in one case gives one pill", {"#a1b2c3 and #a1b2c3"}, {"#A1B2C3"}},
        {"same colour in two cases gives two pills", {"#a1b2c3 #A1B2C3"}, {"#A1B2C3", "#A1B2C3"}},
        {"three repeats then a new code: the fourth is never considered", {"#111111 #111111 #111111 #222222"}, {"#111111"}},
        {"four hex digits", {"#abcd"}, {}},
        {"five hex digits", {"#abcde"}, {}},
        {"six digits followed by a letter", {"#a1b2c3d"}, {}},
        {"six digits followed by a digit", {"#1234567"}, {}},
        {"three-digit code keeps its own title", {"accent #f0a"}, {"#F0A"}},
        {"colour at most three", {"#111 #222 #333 #444"}, {"#111", "#222", "#333"}},
        {"link with a path", {"see https://example.com/a."}, {"example.com"}},
        {"link host as written", {"https://Example.COM"}, {"Example.COM"}},
        {"long host cut to 20 without ellipsis", {"http://averyveryverylonghostname.example.org/x"}, {"averyveryverylonghos"}},
        {"three links give two", {"https://a.org https://b.org https://c.org"}, {"a.org", "b.org"}},
        {"same link twice gives two pills", {"https://a.org https://a.org"}, {"a.org", "a.org"}},
        {"no scheme, no link", {"www.example.com"}, {}},
        {"tracking number", {"Parcel 1Z999AA10123456784 due"}, {"UPS Track: 1Z999AA1" + ellipsis}},
        {"tracking with small letters", {"1z999aa10123456784"}, {}},
        {"tracking with 15 following", {"1Z999AA1012345678"}, {}},
        {"tracking with 17 following", {"1Z999AA101234567845"}, {}},
        {"tracking joined to a letter before", {"X1Z999AA10123456784"}, {}},
        {"tracking joined to a digit after", {"1Z999AA101234567840"}, {}},
        {"only the first tracking number", {"1Z999AA10123456784 1Z999AA10123456785"}, {"UPS Track: 1Z999AA1" + ellipsis}},
        {"number without a gate word", {"Call 123456 today"}, {}},
        {"gate word anywhere, first number taken", {"Meeting 2026 in room 4411", "your code below"}, {"Code: 2026"}},
        {"gate word inside barcode opens the gate", {"barcode 55667788"}, {"Code: 55667788"}},
        {"gate in capitals", {"OTP 9876"}, {"Code: 9876"}},
        {"nine digits are not a code", {"code 123456789"}, {}},
        {"three digits are not a code", {"code 123"}, {}},
        {"digits joined to letters are not a code", {"code A123456 123456B"}, {}},
        {"a code from a later block", {"verification", "number: 424242"}, {"Code: 424242"}},
        {"fixture line",
         {"#1a2b3c https://example.com/a code 123456"},
         {"#1A2B3C", "example.com", "Code: 123456"}},
        {"order and the cap of seven",
         {"code 7777 1Z999AA10123456784 https://b.org https://c.org https://d.org #aaa #bbb #ccc #ddd"},
         {"#AAA", "#BBB", "#CCC", "b.org", "c.org", "UPS Track: 1Z999AA1" + ellipsis, "Code: 7777"}},
    };
}

} // namespace

TEST(DataPillDetectorTest, CaseTable) {
    for (const PillCase& c : pillCases()) {
        Recorded recorded;
        QList<RecognizedTextBlock> blocks;
        for (const QString& text : c.blocks) blocks << block(text);
        // The recorder is needed to build the actions, but no action runs in this test; what they
        // do is checked in the next one.
        const QList<ActionableDataPill> pills = DataPillDetector::pills(blocks, recording(recorded));
        EXPECT_EQ(titles(pills), c.expectedTitles) << c.name;
        EXPECT_LE(pills.size(), 7) << c.name;
    }
}

TEST(DataPillDetectorTest, EachKindCarriesItsIconColourAndAction) {
    Recorded recorded;
    // This call passes one string instead of a list of blocks. The text names the kinds in the
    // order in which pills are returned, so the indexes 0 to 3 below are colour, link, tracking
    // number and code.
    const QList<ActionableDataPill> pills = DataPillDetector::pills(
        QStringLiteral("#f0a https://example.com/a), 1Z999AA10123456784 passcode 123456"), recording(recorded));
    // An assertion and not an expectation, because the lines below index up to pills[3].
    ASSERT_EQ(pills.size(), 4);

    EXPECT_EQ(pills[0].icon, "paintpalette.fill");
    ASSERT_TRUE(pills[0].color);
    // Each digit of a three-digit code is doubled: f, 0, a gives ff, 00, aa.
    EXPECT_EQ(*pills[0].color, QColor(0xff, 0x00, 0xaa));
    EXPECT_EQ(pills[1].icon, "link");
    EXPECT_FALSE(pills[1].color);
    EXPECT_EQ(pills[2].icon, "shippingbox");
    EXPECT_EQ(pills[3].icon, "key.fill");

    // Two of the four pills copy and two open, and each list keeps the order of the pills.
    for (const ActionableDataPill& pill : pills) pill.action();
    // The colour copies the code as found (not upper-cased); the code copies
    // its digits; each with its report.
    EXPECT_EQ(recorded.copied, (QStringList{"#f0a|Copied Hex: #f0a", "123456|Copied Code: 123456"}));
    // Punctuation right after a path stays in the address; the carrier's
    // page gets the whole number.
    EXPECT_EQ(recorded.opened, (QStringList{"https://example.com/a),", "https://www.ups.com/track?tracknum=1Z999AA10123456784"}));

    // A set drops duplicates, so four entries mean that no two pills share an id.
    QSet<QUuid> ids;
    for (const ActionableDataPill& pill : pills) ids.insert(pill.id);
    EXPECT_EQ(ids.size(), 4);
}

TEST(DataPillDetectorTest, LinkWithoutPathEndsAtItsHost) {
    Recorded recorded;
    // Here the bracket and comma follow the host directly, so they are not part of the link. After
    // a path, as in the test above, the same two characters are kept.
    const auto pills = DataPillDetector::pills(QStringLiteral("(see https://example.com), then"), recording(recorded));
    ASSERT_EQ(pills.size(), 1);
    pills[0].action();
    EXPECT_EQ(recorded.opened, QStringList{"https://example.com"});
}

TEST(DataPillDetectorTest, LinkThatIsNotAnAddressIsSkipped) {
    Recorded recorded;
    // A path with a character a strict address refuses ("%" without digits).
    const auto pills = DataPillDetector::pills(QStringLiteral("https://example.com/100%zz https://b.org"), recording(recorded));
    // The refused link gives no pill, and the search goes on to the next one.
    EXPECT_EQ(titles(pills), QStringList{"b.org"});
}

TEST(DataPillDetectorTest, ParseHexColor) {
    struct Case {
        const char* input;
        std::optional<QColor> expected;
    };
    // Extra characters around the digits are tolerated, as in the third row, and the leading # may
    // be absent. Inside the code nothing is forgiven: "#12 456" has a space among its digits and
    // "#12345g" ends in a letter that is no hex digit, so both give no colour, as does any length
    // here other than three or six.
    const Case cases[] = {
        {"#1a2b3c", QColor(0x1a, 0x2b, 0x3c)},
        {"#ABC", QColor(0xaa, 0xbb, 0xcc)},
        {"  ##00ff00!! ", QColor(0, 0xff, 0)},
        {"abc", QColor(0xaa, 0xbb, 0xcc)},
        {"#abcd", std::nullopt},
        {"#12345g", std::nullopt},
        {"#", std::nullopt},
        {"", std::nullopt},
        {"#12 456", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = DataPillDetector::parseHexColor(QString::fromUtf8(c.input));
        // Presence is compared first, so a row where just one side has a colour fails here, and
        // neither optional is dereferenced while empty.
        EXPECT_EQ(parsed.has_value(), c.expected.has_value()) << c.input;
        if (parsed && c.expected) {
            EXPECT_EQ(*parsed, *c.expected) << c.input;
            EXPECT_EQ(parsed->alpha(), 255) << c.input;
        }
    }
}
