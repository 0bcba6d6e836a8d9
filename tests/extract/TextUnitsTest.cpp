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
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");  // one joined emoji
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
        EXPECT_EQ(qsizetype(marks.size()) - 1, c.count);
        for (qsizetype n = 0; n <= c.count; ++n)
            EXPECT_EQ(TextUnits::left(c.text, n), c.text.left(marks[std::size_t(n)]));
    }
}
