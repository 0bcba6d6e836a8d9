// Counters' fonts: whatever face the desktop gives, the fonts asked for with
// monospaced digits draw "0" to "9" at one width, so a running count or a
// clock does not shift its neighbours as it changes.
#include "components/AppTypography.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

namespace {

// Each digit's advance, for a readable failure.
QString advances(const QFont& font)
{
    const QFontMetricsF metrics(font);
    QStringList out;
    for (char digit = '0'; digit <= '9'; ++digit)
        out << QString::number(metrics.horizontalAdvance(QLatin1Char(digit)), 'f', 2);
    return QFontInfo(font).family() + QStringLiteral(": ") + out.join(QLatin1Char(' '));
}

bool digitsOfOneWidth(const QFont& font)
{
    const QFontMetricsF metrics(font);
    for (char digit = '1'; digit <= '9'; ++digit)
        if (!qFuzzyCompare(metrics.horizontalAdvance(QLatin1Char(digit)), metrics.horizontalAdvance(QLatin1Char('0'))))
            return false;
    return true;
}

} // namespace

TEST(AppTypographyTest, CounterFontsDrawEveryDigitAtOneWidth)
{
    using D = AppTypography::Design;
    struct Case {
        const char* name;
        QFont font;
    };
    const Case cases[] = {
        {"metadata", AppTypography::metadata()},
        {"standard counter", AppTypography::system(12, QFont::Medium, D::standard, true)},
        {"fixed-width counter", AppTypography::system(11, QFont::DemiBold, D::monospaced, true)},
        {"small chip", AppTypography::system(10.5, QFont::DemiBold, D::standard, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(digitsOfOneWidth(c.font)) << advances(c.font).toStdString();
    }
}

// Every installed face stands in for a desktop font: one whose digits differ
// in width is swapped for one whose digits do not, at the same size, weight
// and style; one whose digits are tabular already is kept as it is.
TEST(AppTypographyTest, AnyFaceBecomesOneWithTabularDigitsAndKeepsItsSize)
{
    for (const QString& family : QFontDatabase::families()) {
        SCOPED_TRACE(family.toStdString());
        QFont given(family);
        given.setPixelSize(11);
        given.setWeight(QFont::Medium);
        given.setItalic(true);
        const QFont font = AppTypography::withTabularDigits(given);
        EXPECT_TRUE(digitsOfOneWidth(font)) << advances(given).toStdString() << " -> " << advances(font).toStdString();
        EXPECT_EQ(AppTypography::hasTabularDigits(given), digitsOfOneWidth(given));
        if (digitsOfOneWidth(given)) EXPECT_EQ(font, given);
        EXPECT_EQ(font.pixelSize(), 11);
        EXPECT_EQ(font.weight(), QFont::Medium);
        EXPECT_TRUE(font.italic());
    }
}
