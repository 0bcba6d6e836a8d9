// Control characters in outside text are shown as escapes, everything a
// person reads as text is left alone, and echoed input is cut short.
#include "Platform/TerminalText.h"

#include <gtest/gtest.h>

TEST(TerminalText, EscapesControlCharactersOnly) {
    struct Case {
        const char* name;
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {"plain", QStringLiteral("Holiday photos/2024 \u00e9t\u00e9 \u65e5\u672c.jpg"),
         QStringLiteral("Holiday photos/2024 \u00e9t\u00e9 \u65e5\u672c.jpg")},
        {"colour escape", QStringLiteral("a\x1b[31mred.txt"), QStringLiteral("a\\x1B[31mred.txt")},
        {"line breaks", QStringLiteral("one\ntwo\r\tthree"), QStringLiteral("one\\ntwo\\r\\tthree")},
        {"bell and delete", QString::fromUtf16(u"\u0007x\u007f"), QStringLiteral("\\x07x\\x7F")},
        {"C1 control", QString::fromUtf16(u"a\u009bb"), QStringLiteral("a\\u{009B}b")},
        {"bidi override", QString::fromUtf16(u"evil\u202Egpj.exe"), QStringLiteral("evil\\u{202E}gpj.exe")},
        {"line separator", QString::fromUtf16(u"a\u2028b"), QStringLiteral("a\\u{2028}b")},
        {"nul", QString(QChar(0)) + QStringLiteral("z"), QStringLiteral("\\x00z")},
    };
    for (const Case& c : cases) EXPECT_EQ(TerminalText::printable(c.input), c.expected) << c.name;
    // Messages of several lines keep their line breaks, nothing else.
    EXPECT_EQ(TerminalText::printable(QStringLiteral("index: a\n  now: b\x1b"), true),
              QStringLiteral("index: a\n  now: b\\x1B"));
}

TEST(TerminalText, ExcerptCutsLongInputAndSaysHowLong) {
    EXPECT_EQ(TerminalText::excerpt(QStringLiteral("sync"), 80, 4), QStringLiteral("sync"));
    const QString huge(100000, QLatin1Char('x'));
    const QString shown = TerminalText::excerpt(huge + QStringLiteral("\n"), 10, 100001);
    EXPECT_EQ(shown, QStringLiteral("xxxxxxxxxx\u2026 (100001 bytes)"));
    // A surrogate pair is never split.
    const QString emoji = QString::fromUtf16(u"ab\U0001F600cd");
    EXPECT_EQ(TerminalText::excerpt(emoji, 3, 8), QStringLiteral("ab\u2026 (8 bytes)"));
}
