/*
 * Checks on literal strings how text is folded, judged to hold words, matched and excerpted for
 * search, and how damaged page text is told apart. Folding keeps case and accents, matching
 * ignores both, and a snippet marks whole-word matches inside a window of words. The share of
 * letters and the share of orphan signs are each tested on both sides of the limit, so a change of
 * rounding or of what is counted shows up here. No test leaves state for another.
 */
#include "search/PageTextProblem.h"
#include "search/SearchText.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Cuts each range out of the text as it was given, not out of its folded form. Ranges are
// half-open and count UTF-16 units of the original, so a match on "Cafe" plus a combining accent
// comes back five units long.
QStringList matchedTexts(const QString& term, const QString& text) {
    QStringList out;
    for (const auto& r : SearchText::matches(term, text)) out << text.mid(r.start, r.end - r.start);
    return out;
}

} // namespace

TEST(SearchTextNormalized, FoldsCompatibilityFormsAndDropsInvisibleMarks) {
    // A zero-width space parts two words and becomes a plain space, while the soft hyphen, joiner
    // and direction marks vanish without a gap. Forms of alef fold to the bare letter, but waw
    // with hamza stays as it is. An accent written apart is composed, not dropped.
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {QStringLiteral("\uFB01"), QStringLiteral("fi")},
        {QStringLiteral("a\u200Bb"), QStringLiteral("a b")},
        {QStringLiteral("\u0622\u0623\u0625\u0671"), QStringLiteral("\u0627\u0627\u0627\u0627")},
        {QStringLiteral("\u0624"), QStringLiteral("\u0624")},
        {QStringLiteral("\u0628\u0640\u064E\u0670"), QStringLiteral("\u0628")},
        {QStringLiteral("soft\u00ADhyphen\u200D\u202E\u2063\u2067\uFEFF\u061C"), QStringLiteral("softhyphen")},
        {QStringLiteral("Caf\u0065\u0301 CASE"), QStringLiteral("Caf\u00E9 CASE")},
        {QStringLiteral("\U0001F600 x"), QStringLiteral("\U0001F600 x")},
        {QString(), QString()},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchText::normalized(c.in), c.out) << c.in.toStdString();
}

TEST(SearchTextHasWords, LettersMustBeAtLeastAFifthOfTheNonSpace) {
    struct Case { const char* text; bool words; };
    // Spaces count on neither side. Two letters beside eight digits are 2 of 10, exactly a fifth,
    // and pass; a ninth digit makes 2 of 11 and fails. Text without any non-space character has no
    // words.
    const Case cases[] = {
        {"", false}, {"1234", false}, {"ab 12345678", true}, {"ab 123456789", false},
        {"   \n\t", false}, {"x", true}, {"\u0915\u093E", true},
    };
    for (const Case& c : cases) EXPECT_EQ(SearchText::hasWords(QString::fromUtf8(c.text)), c.words) << c.text;
}

// Outside ASCII: letters of other scripts, letters and symbols written as
// surrogate pairs, combining marks (letters), separators of every kind
// (neither), lone surrogates and controls (others).
TEST(SearchTextHasWords, CountsEveryScriptByCharacterNotCodeUnit) {
    struct Case { QString text; bool words; };
    // The rows with surrogates show why counting must go by code point. In the first of them the
    // last two units form one pair, leaving x as 1 letter in 4 characters. In the second the
    // middle units pair into one letter against five others, 1 in 6, which is too few.
    const Case cases[] = {
        {QStringLiteral("\U0001D400"), true},                            // one letter, two code units
        {QStringLiteral("\U0001D400 1234"), true},                       // 1 letter, 4 others
        {QStringLiteral("\U0001D400 12345"), false},                     // 1 letter, 5 others
        {QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600x"), false},  // 5 symbols, 1 letter
        {QStringLiteral("\U0001F600\U0001F600\U0001F600\U0001F600x"), true},
        {QStringLiteral("\U00020000\u4E2D\u6587"), true},               // CJK, beyond and inside the first plane
        {QStringLiteral("e\u0301!!!!!!!!"), true},                      // a mark counts as a letter: 2 to 8
        {QStringLiteral("e\u0301!!!!!!!!!"), false},
        {QStringLiteral("\u20DD"), true},                                // an enclosing mark alone
        {QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u05E9\u05DC\u05D5\u05DD \u043C\u0438\u0440"), true},
        {QStringLiteral("\u00A0\u2028\u2029\u3000\u0085\u1680"), false},  // separators only
        {QStringLiteral("x\u00A0\u2028\u2029\u3000\u0085\u0001\u0002\u0003\u0004"), true},
        {QStringLiteral("x\u0001\u0002\u0003\u0004\u007F"), false},  // controls are others
        {QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00) + QChar(0xD801) + QChar(0xDFFF), true},
        {QString(QChar(0xD800)) + QChar(0xD800) + QChar(0xDC00) + QStringLiteral("!!!") + QChar(0xDFFF), false},
        {QStringLiteral("\u0661\u0662\u0663\u0664\u0665"), false},  // Arabic-Indic digits
        {QStringLiteral("\u00E9\u00DF\u01C5\u02B0"), true},           // lower, upper-less, title, modifier
    };
    for (const Case& c : cases) EXPECT_EQ(SearchText::hasWords(c.text), c.words) << c.text.toStdString();
}

TEST(SearchTextMatches, WholeWordsIgnoringCaseAndDiacritics) {
    EXPECT_TRUE(SearchText::matches("run", "running late").empty());
    EXPECT_EQ(matchedTexts("run", "Run, run!"), (QStringList{"Run", "run"}));
    EXPECT_EQ(matchedTexts("cafe", QStringLiteral("Caf\u00E9")), QStringList{QStringLiteral("Caf\u00E9")});
    EXPECT_EQ(matchedTexts("cafe", QStringLiteral("Cafe\u0301!")), QStringList{QStringLiteral("Cafe\u0301")});
    // A term made only of invisible marks folds to nothing, and must then match nowhere instead of
    // everywhere.
    EXPECT_TRUE(SearchText::matches(QStringLiteral("\u00AD\u00AD"), "anything").empty());
    // The term is two letters but the ligature is one character, so the range has to be mapped
    // back to the original text.
    EXPECT_EQ(matchedTexts("fi", QStringLiteral("\uFB01 x")), QStringList{QStringLiteral("\uFB01")});
    // Arabic terms may match the start of a longer word, which is then covered whole.
    const QString word = QStringLiteral("\u0643\u062A\u0627\u0628\u0647\u0645");
    EXPECT_EQ(matchedTexts(QStringLiteral("\u0643\u062A\u0627\u0628"), word + QStringLiteral(" x")), QStringList{word});
    // Overlapping matches of one term keep the first.
    EXPECT_EQ(SearchText::matches("aa", "aaa").size(), 0u);
    // One term yields at most 500 ranges. The matches start at every second position, so the last
    // one kept, number 500, starts at 499 * 2 = 998.
    const auto ranges = SearchText::matches("x", QStringLiteral("x ").repeated(600));
    EXPECT_EQ(ranges.size(), 500u);
    EXPECT_EQ(ranges.back(), (SearchText::Range{998, 999}));
    EXPECT_TRUE(SearchText::inflects(QStringLiteral("\u0915")));
    EXPECT_FALSE(SearchText::inflects("latin"));
}

TEST(SearchTextSnippet, WindowAroundTheFirstMatch) {
    // The match is the eighth word and the window opens three words before it, at "jumps". It
    // reaches the end of the text before twelve words are used, so only the front gets an
    // ellipsis.
    EXPECT_EQ(SearchText::snippet("The quick brown fox jumps over the lazy dog near the river bank today", {"lazy"}, 12),
              QStringLiteral("\u2026jumps over the \u00ABlazy\u00BB dog near the river bank today"));
    EXPECT_EQ(SearchText::snippet("nothing here", {"absent"}, 12), std::nullopt);
    EXPECT_EQ(SearchText::snippet("Start here and go on", {"start"}, 12), QStringLiteral("\u00ABStart\u00BB here and go on"));
    EXPECT_EQ(SearchText::snippet("one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
                                  {"one", "three"}, 6),
              QStringLiteral("\u00ABone\u00BB two \u00ABthree\u00BB four five six \u2026"));
    // Runs of blanks and line breaks shrink to one space. The term "at" leaves no mark inside
    // "cat", as only whole words are marked.
    EXPECT_EQ(SearchText::snippet("a  b\n\ncat", {"cat", "at"}, 12), QStringLiteral("a b \u00ABcat\u00BB"));
}

TEST(PageTextProblem, OrphanVowelSignsAndArabicPlaceholders) {
    const QString ka = QStringLiteral("\u0915"), aa = QStringLiteral("\u093E");
    // Nine signs with no letter before them are too few to judge a page by.
    EXPECT_EQ(PageTextProblem::check(aa.repeated(9)), std::nullopt);
    // One orphan among 20 vowel signs is reported; with one more sound pair it is one among 21 and
    // passes.
    EXPECT_EQ(PageTextProblem::check((ka + aa).repeated(19) + QStringLiteral(" ") + aa), PageTextProblem::orphanVowelSigns);
    EXPECT_EQ(PageTextProblem::check((ka + aa).repeated(20) + QStringLiteral(" ") + aa), std::nullopt);
    const QString placeholder = QStringLiteral("\u0627?\u0628 ");
    // One mark between two Arabic letters may be ordinary punctuation, so a page needs a second
    // one before it is reported. A mark with a digit on one side does not count as that second
    // one.
    EXPECT_EQ(PageTextProblem::check(placeholder), std::nullopt);
    EXPECT_EQ(PageTextProblem::check(placeholder + QStringLiteral("\u0627.\u062A")), PageTextProblem::arabicPlaceholders);
    EXPECT_EQ(PageTextProblem::check(placeholder + QStringLiteral("\u0627\uFFFD\u0661")), std::nullopt); // a digit
    EXPECT_EQ(PageTextProblem::check("plain text"), std::nullopt);
}
