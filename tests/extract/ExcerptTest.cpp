/*
 * Runs a table of texts and limits through excerpt() and compares each result exactly, naming the
 * row that differs.
 */
#include "extract/Excerpt.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct ExcerptCase {
    const char* name;
    QString text;
    // Counted in characters as a reader sees them, without the ellipsis: limit 5 turns six letters
    // into five plus the ellipsis.
    int limit;
    QString expected;
};

TEST(Excerpt, CollapsesTrimsAndCuts) {
    const QString ellipsis(QChar(0x2026));
    // left(240) is 48 whole groups of five and so ends in a blank; the expected excerpt keeps that
    // blank before the ellipsis.
    const QString words300 = QString(QStringLiteral("abcd ")).repeated(60);  // 300 characters
    // Three four-byte sequences joined by two three-byte ones take eight UTF-16 units, so the row
    // with limit 2 expects 16 units plus the ellipsis, not two.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const ExcerptCase cases[] = {
        {"blanks and breaks collapse", QStringLiteral("  a\n\tb  "), 10, QStringLiteral("a b")},
        {"long text is cut with an ellipsis", words300, 240, words300.left(240) + ellipsis},
        {"a window of spaces gives only the ellipsis", QString(2000, QLatin1Char(' ')) + QLatin1Char('x'), 10, ellipsis},
        {"a text that fits stays whole", QStringLiteral("short"), 10, QStringLiteral("short")},
        {"exactly the limit stays whole", QStringLiteral("abcde"), 5, QStringLiteral("abcde")},
        {"one over the limit is cut", QStringLiteral("abcdef"), 5, QStringLiteral("abcde") + ellipsis},
        {"a cut shorter than the limit still ends in an ellipsis",
         QStringLiteral("a") + QString(100, QLatin1Char(' ')) + QStringLiteral("b"), 10, QStringLiteral("a") + ellipsis},
        {"emoji sequences count as one character", family.repeated(3), 2, family.repeated(2) + ellipsis},
        {"limit zero", QStringLiteral("abc"), 0, ellipsis},
        {"empty text", QString(), 10, QString()},
        {"no-break space is a blank at the ends", QStringLiteral("\u00A0x\u00A0"), 10, QStringLiteral("x")},
    };
    for (const auto& c : cases) EXPECT_EQ(excerpt(c.text, c.limit), c.expected) << c.name;
}

}  // namespace
