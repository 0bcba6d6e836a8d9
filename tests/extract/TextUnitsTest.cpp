/*
 * Checks text handling by what a reader sees as one character, not by UTF-16 units, and the
 * collapsing of white space. The first test ties `count`, `left` and `boundaries` together, so
 * that the three can't drift apart. The second compares the hand-written collapse with a regular
 * expression over nearly the whole BMP.
 */
#include "extract/TextUnits.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(TextUnits, CountsAndCutsUserPerceivedCharacters) {
    struct Case {
        const char* name;
        QString text;
        qsizetype count;
        qsizetype cut;        // characters asked of `left`
        QString leftPart;
    };
    const QString eAcute = QStringLiteral("e\u0301");          // a letter with its combining mark
    // Three emoji of two units each and two joiners: eight UTF-16 units that count as one
    // character.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one joined emoji
    // In "a\r\nb\rc" the characters are a, CR LF, b, CR and c, so the count is 5, and a cut of 2
    // takes three units.
    const Case cases[] = {
        {"empty", QString(), 0, 3, QString()},
        {"plain ASCII", QStringLiteral("abcdef"), 6, 3, QStringLiteral("abc")},
        {"CR LF is one character", QStringLiteral("a\r\nb\rc"), 5, 2, QStringLiteral("a\r\n")},
        {"lone CR and LF stay two", QStringLiteral("\n\r"), 2, 1, QStringLiteral("\n")},
        {"combining mark", eAcute + eAcute + QStringLiteral("x"), 3, 1, eAcute},
        {"joined emoji", family + QStringLiteral("ab"), 3, 1, family},
        {"CR LF beside non-ASCII", QStringLiteral("\u00E9\r\n\u00E9"), 3, 2, QStringLiteral("\u00E9\r\n")},
        {"cut longer than the text", QStringLiteral("ab"), 2, 10, QStringLiteral("ab")},
        {"cut of nothing", QStringLiteral("ab"), 2, 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextUnits::count(c.text), c.count);
        EXPECT_EQ(TextUnits::left(c.text, c.cut), c.leftPart);
        // The boundaries agree with the count and with every cut.
        const auto marks = TextUnits::boundaries(c.text);
        // There is one mark more than there are characters, since both ends are marked. Two
        // accented letters and an x give 0, 2, 4, 5; an empty text has the single mark 0.
        EXPECT_EQ(qsizetype(marks.size()) - 1, c.count);
        for (qsizetype n = 0; n <= c.count; ++n)
            EXPECT_EQ(TextUnits::left(c.text, n), c.text.left(marks[std::size_t(n)]));
    }
}

TEST(TextUnits, CollapsesEveryWhiteSpaceRunToOneSpace) {
    struct Case {
        const char* name;
        QString text;
        QString collapsed;
    };
    // Runs at either end shrink to one space too; nothing is trimmed.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"no white space", QStringLiteral("abc"), QStringLiteral("abc")},
        {"ASCII runs", QStringLiteral(" a\t\n\v\f\rb  c "), QStringLiteral(" a b c ")},
        {"next line, no-break, ideographic spaces", QStringLiteral("a\u0085\u00A0b\u3000\u2028c"), QStringLiteral("a b c")},
        {"the en quad to the hair space", QStringLiteral("a\u2000\u2005\u200Ab"), QStringLiteral("a b")},
        {"not white space: zero width, byte order mark, Mongolian vowel separator, unit separators",
         QStringLiteral("a\u200B\uFEFF\u180E\u001F\u001Cb"), QStringLiteral("a\u200B\uFEFF\u180E\u001F\u001Cb")},
        {"scalars beyond the BMP are kept whole", QStringLiteral("\U0001F600 \U0001F600"), QStringLiteral("\U0001F600 \U0001F600")},
        {"a lone surrogate is kept", QString(QChar(0xD800)) + QStringLiteral("  x"), QString(QChar(0xD800)) + QStringLiteral(" x")},
    };
    for (const Case& c : cases) EXPECT_EQ(TextUnits::collapsedWhiteSpace(c.text), c.collapsed) << c.name;

    // Every code point of the BMP, between letters and doubled, as the
    // pattern \s+ with ICU's semantics collapses it.
    int differing = 0;
    // Stops before the surrogates, which aren't characters on their own. Doubling the unit shows
    // that a run becomes one space while two other characters both stay.
    for (char16_t unit = 1; unit < 0xD800; ++unit) {
        const QString text = QStringLiteral("a") + QChar(unit) + QChar(unit) + QStringLiteral("b");
        if (TextUnits::collapsedWhiteSpace(text) != TextUnits::replaceAll(text, QStringLiteral("\\s+"), QStringLiteral(" ")))
            ++differing;
    }
    // The counter is wider than 16 bits because a `char16_t` would wrap to 0 before reaching
    // 0x10000 and the loop would never end.
    for (char32_t scalar = 0xE000; scalar < 0x10000; ++scalar) {
        const QString text = QStringLiteral("a") + QChar(char16_t(scalar)) + QStringLiteral("b");
        if (TextUnits::collapsedWhiteSpace(text) != TextUnits::replaceAll(text, QStringLiteral("\\s+"), QStringLiteral(" ")))
            ++differing;
    }
    // One check on the total keeps a broad mismatch from printing thousands of failures.
    EXPECT_EQ(differing, 0);
}
