/*
 * Sends a table of raw byte names through FileNames::decode and checks the result from three
 * sides. encode must give the original bytes back, hasUndecodableBytes must tell whether some
 * bytes were not valid UTF-8, and display must show U+FFFD for each such byte. The cut sequence E2
 * 82, for example, shows as two replacement characters, not one.
 */
#include "Platform/FileNames.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

TEST(FileNames, EveryByteSequenceComesBackUnchanged) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool undecodable;
        QString shown;
    };
    const Case cases[] = {
        {"ASCII", "notes.txt", false, QStringLiteral("notes.txt")},
        {"UTF-8 accents and emoji", "caf\xC3\xA9 \xF0\x9F\x93\x84.txt", false, QString::fromUtf8("café \U0001F4C4.txt")},
        {"Latin 1 byte", "caf\xE9.txt", true, QString::fromUtf8("caf\uFFFD.txt")},
        {"lone continuation byte", "a\x80z", true, QString::fromUtf8("a\uFFFDz")},
        {"overlong slash", "a\xC0\xAFz", true, QString::fromUtf8("a\uFFFD\uFFFDz")},
        {"cut sequence at the end", "euro\xE2\x82", true, QString::fromUtf8("euro\uFFFD\uFFFD")},
        {"encoded surrogate", "x\xED\xA0\x80y", true, QString::fromUtf8("x\uFFFD\uFFFD\uFFFDy")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", true, QString::fromUtf8("\uFFFD\uFFFD\uFFFD\uFFFD")},
        {"every high byte", [] {
             // No byte here begins a valid sequence, since each lead byte is followed by another
             // high lead byte instead of a continuation byte. All 128 bytes therefore count as
             // undecodable.
             QByteArray all;
             for (int b = 0x80; b <= 0xFF; ++b) all += char(b);
             return all;
         }(), true, QString(128, QChar(QChar::ReplacementCharacter))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString decoded = FileNames::decode(c.bytes);
        EXPECT_EQ(FileNames::encode(decoded), c.bytes);
        EXPECT_EQ(FileNames::hasUndecodableBytes(decoded), c.undecodable);
        EXPECT_EQ(FileNames::display(decoded), c.shown);
        // QString::fromUtf8 loses the original bytes of invalid input, so it serves as a reference
        // for the valid rows alone.
        if (!c.undecodable) {
            EXPECT_EQ(decoded, QString::fromUtf8(c.bytes));
        }
    }
}
