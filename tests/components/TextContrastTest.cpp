// Contrast of text colours: the ratio against known pairs, and readable inks
// that move only as far as they must.
#include "components/TextContrast.h"

#include <gtest/gtest.h>

TEST(TextContrast, RatioOfKnownPairs)
{
    EXPECT_NEAR(TextContrast::ratio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(TextContrast::ratio(Qt::white, Qt::black), 21.0, 1e-9) << "the order does not matter";
    EXPECT_NEAR(TextContrast::ratio(QColor("#777777"), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(TextContrast::ratio(QColor("#007AFF"), Qt::white), 4.02, 0.01);
}

TEST(TextContrast, ReadableInksMoveOnlyAsFarAsTheyMust)
{
    struct Case {
        const char* name;
        QColor ink, background;
        bool changes;
    };
    const Case cases[] = {
        {"blue on white darkens", QColor("#007AFF"), Qt::white, true},
        {"blue on a dark card lightens", QColor("#0A84FF"), QColor("#323234"), true},
        {"black on white stays", Qt::black, Qt::white, false},
        {"light grey on black stays", QColor("#C8C8C8"), Qt::black, false},
        {"white on white turns black", Qt::white, Qt::white, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QColor readable = TextContrast::readable(c.ink, c.background);
        EXPECT_GE(TextContrast::ratio(readable, c.background), TextContrast::minimumRatio);
        EXPECT_EQ(readable != c.ink, c.changes) << readable.name().toStdString();
        if (!c.changes || c.ink.hslSaturationF() == 0) continue;
        EXPECT_NEAR(readable.hslHueF(), c.ink.hslHueF(), 0.03) << "keeps its hue";
        // The least step: a little less of it would not read.
        const QColor halfway = QColor::fromRgbF((c.ink.redF() + readable.redF()) / 2, (c.ink.greenF() + readable.greenF()) / 2,
                                                (c.ink.blueF() + readable.blueF()) / 2);
        EXPECT_LT(TextContrast::ratio(halfway, c.background), TextContrast::minimumRatio);
    }
}
