/*
 * Checks the shortening of long file names to a character limit. The middle is replaced by three
 * dots, while the start and the end with its extension stay readable.
 */
#include "search/FileNameFormatter.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameFormatter, examples) {
    // A name of exactly 24 characters stays whole. With 26 letters, 21 remain beside the dots,
    // split into 10 in front and 11 behind. The limit is an upper bound: the screenshot name comes
    // out at 23.
    const std::vector<std::pair<QString, QString>> cases{
        {"Project Plan.pdf", "Project Plan.pdf"},
        {"abcdefghijklmnopqrstuvwx", "abcdefghijklmnopqrstuvwx"},
        {"Screenshot 2024-05-12 at 10.15.33 (2).png", "Screenshot...33 (2).png"},
        {"Quarterly financial report final_v3.docx", "Quarterly...inal_v3.docx"},
        {"Meeting recording 2024-03-01 [1080p].mp4", "Meeting...01 [1080p].mp4"},
        {"IMG_20240512_101533_HDR.jpeg", "IMG_20240512..._HDR.jpeg"},
        {"a_very_long_file_name_without_any_extension", "a_very_long..._extension"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghij...pqrstuvwxyz"},
        {".hidden_configuration_file_name", ".hidden_co...n_file_name"},
    };
    for (const auto& [name, expected] : cases) {
        const QString compact = FileNameFormatter::compactFinderFileName(name, 24);
        EXPECT_EQ(compact, expected) << name.toStdString();
        EXPECT_LE(compact.size(), 24);
    }
}

TEST(FileNameFormatter, smallLimitsAndMarks) {
    // With so small a limit the name is simply cut, without dots.
    EXPECT_EQ(FileNameFormatter::compactFinderFileName("abcdefghij", 6), "abcdef");
    const QString mark(QChar(0x200E));
    // A leading direction mark is kept but not counted, so the result has 25 code units at a limit
    // of 24.
    EXPECT_EQ(FileNameFormatter::compactFinderFileName(mark + "abcdefghijklmnopqrstuvwxyz", 24),
              mark + "abcdefghij...pqrstuvwxyz");
    EXPECT_EQ(FileNameFormatter::compactFinderFileName(mark + QString(24, u'a'), 24), mark + QString(24, u'a'));
    // A long "extension" (more than 7 letters after the dot) is part of the name.
    EXPECT_EQ(FileNameFormatter::compactFinderFileName("holiday_pictures_from_spain.document", 24).right(8), "document");
}

TEST(FileNameFormatter, countsCharactersNotCodeUnits) {
    // Each flag is one character of four UTF-16 units.
    QString flags;
    for (int i = 0; i < 30; ++i) flags += QString::fromUtf8("\U0001F1E9\U0001F1EA");
    const QString compact = FileNameFormatter::compactFinderFileName(flags, 24);
    // Limit 24 less three dots leaves 21 flags of four units each, 87 units in all. Cutting by
    // units could split a flag in half.
    EXPECT_EQ(compact.size(), 21 * 4 + 3);
    EXPECT_TRUE(compact.contains("..."));
}

} // namespace
