// The guide's fixed tables: the demo tabs and their lookup by title, the
// five sample searches, the shortcut cards in the desktop's key wording and
// the tips.
#include "onboarding/FeatureGuideContent.h"

#include <QSet>
#include <gtest/gtest.h>

namespace C = FeatureGuideContent;

// The position in the case list is the expected strip order. Entry and enumerator are compared by
// index, title and symbol through info(), and demoTab() must then lead from the title back to the
// same enumerator, so a title change has to keep both directions in step.
TEST(FeatureGuideContent, FourTabsInStripOrderFoundByTheirTitle)
{
    struct Case {
        VisualDemoTab tab;
        const char* title;
        const char* symbol;
    };
    const Case cases[] = {
        {VisualDemoTab::video, "Video Timeline", "film.stack"},
        {VisualDemoTab::audio, "Audio Waveform", "waveform"},
        {VisualDemoTab::pdf, "PDF Page", "doc.text.magnifyingglass"},
        {VisualDemoTab::code, "Code Deep-Link", "curlybraces"},
    };
    // Asserted rather than expected, because the loop below indexes up to 3 and a shorter table
    // would be read past its end.
    ASSERT_EQ(C::demoTabs().size(), 4);
    for (int index = 0; index < 4; ++index) {
        const Case& c = cases[index];
        EXPECT_EQ(C::demoTabs()[index].tab, c.tab);
        EXPECT_EQ(C::info(c.tab).title, QString::fromUtf8(c.title));
        EXPECT_EQ(C::info(c.tab).symbol, QString::fromUtf8(c.symbol));
        EXPECT_EQ(C::demoTab(QString::fromUtf8(c.title)), c.tab);
    }
    // The lookup by title is exact. A lower-case first word, a small "t" in "Video timeline", a
    // trailing blank and an empty text each give nullopt, so demoTab() must neither trim, fold
    // case nor accept a prefix.
    for (const char* other : {"", "video", "Video timeline", "PDF Page "})
        EXPECT_EQ(C::demoTab(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(FeatureGuideContent, SamplesCardsAndTipsAreTheFixedTables)
{
    const QStringList queries{"red", "receipt", "agreement", "screen recording", "meeting"};
    const QStringList titles{"Visual Search", "Screenshot OCR", "PDF / Contract", "Video / Recording",
                             "Voice Memo / Audio"};
    ASSERT_EQ(C::sampleQueries().size(), 5);
    QSet<QString> distinct;
    for (int index = 0; index < 5; ++index) {
        EXPECT_EQ(C::sampleQueries()[index].query, queries[index]);
        EXPECT_EQ(C::sampleQueries()[index].title, titles[index]);
        EXPECT_FALSE(C::sampleQueries()[index].mediaType.isEmpty());
        distinct.insert(C::sampleQueries()[index].query);
    }
    // The set folds equal queries into one, so five entries prove that no two samples share a
    // text.
    EXPECT_EQ(distinct.size(), 5) << "rows are told apart by their query";

    // Key caps in the desktop's words: no command, option or shift glyphs.
    const QList<QStringList> keys{{"Ctrl", "Shift", "Space"}, {"Space"}, {"Enter"}, {"Ctrl", "Enter"}};
    const QStringList labels{"Global Summon", "Quick Look", "Open Match", "Reveal File"};
    ASSERT_EQ(C::shortcutCards().size(), 4);
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(C::shortcutCards()[index].keys, keys[index]);
        EXPECT_EQ(C::shortcutCards()[index].label, labels[index]);
        for (const QString& key : C::shortcutCards()[index].keys)
            for (const QChar glyph : {QChar(0x2318), QChar(0x2325), QChar(0x21E7)}) EXPECT_FALSE(key.contains(glyph));
    }

    const QStringList tipTitles{"Describe scenes naturally", "Narrow by time or source", "Preview without leaving flow",
                                "Strictly on-device"};
    ASSERT_EQ(C::searchTips().size(), 4);
    for (int index = 0; index < 4; ++index) EXPECT_EQ(C::searchTips()[index].title, tipTitles[index]);
    // The quotation marks belong to the expected tip text, hence the escapes.
    EXPECT_TRUE(C::searchTips()[1].detail.contains(QStringLiteral("\"receipts from last week\"")));

    // Only line 42 is the match; the indentation blanks are part of the code.
    ASSERT_EQ(C::codeLines().size(), 5);
    const int indents[] = {4, 4, 4, 8, 12};
    for (int index = 0; index < 5; ++index) {
        const auto& line = C::codeLines()[index];
        // Numbers are kept as text and run from 40 to 44, so index 2 is the line shown as "42".
        EXPECT_EQ(line.number, QString::number(40 + index));
        EXPECT_EQ(line.isMatch, index == 2);
        // trimmed() strips both ends, so the difference equals the indentation only while a code
        // line has no trailing blanks. Such a blank would fail here just like a wrong indent: four
        // leading blanks and one trailing one give 5, not 4.
        EXPECT_EQ(line.code.size() - line.code.trimmed().size(), indents[index]) << index;
    }
}
