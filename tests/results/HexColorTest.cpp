// Colours from six hex digits: the accepted spellings, the sign rule of the
// number read, and everything that is no colour.
#include "components/HexColor.h"

#include <gtest/gtest.h>

namespace {

struct HexCase {
    const char* text;
    std::optional<QRgb> colour;  // none: no colour
};

} // namespace

TEST(HexColor, ReadsSixDigitsAndRejectsEveryOtherForm)
{
    const std::vector<HexCase> cases{
        // One colour, four spellings.
        {"#F59E0B", qRgb(0xF5, 0x9E, 0x0B)},
        {"#f59e0b", qRgb(0xF5, 0x9E, 0x0B)},
        {"f59e0b", qRgb(0xF5, 0x9E, 0x0B)},
        {"  #F59E0B \n", qRgb(0xF5, 0x9E, 0x0B)},
        {"\t000000\r\n", qRgb(0, 0, 0)},
        {"FFFFFF", qRgb(255, 255, 255)},
        // The sign is one of the six characters.
        {"+12345", qRgb(0x01, 0x23, 0x45)},
        {"#+abcde", qRgb(0x0A, 0xBC, 0xDE)},
        {"-00000", qRgb(0, 0, 0)},
        {"-00001", std::nullopt},
        {"-abcde", std::nullopt},
        {"++1234", std::nullopt},
        {"+-1234", std::nullopt},
        // Wrong lengths and forms.
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#FFF", std::nullopt},
        {"F59E0", std::nullopt},
        {"F59E0B0", std::nullopt},
        {"#F59E0BFF", std::nullopt},
        {"##F59E0B", std::nullopt},
        {"0x1234", std::nullopt},
        {"0X12AB", std::nullopt},
        {"12 345", std::nullopt},
        {"F59E0G", std::nullopt},
        {"F5 9E0B", std::nullopt},
        {"\u0661\u0662\u0663\u0664\u0665\u0666", std::nullopt},  // Arabic-Indic digits are no hex digits
        {"\uFF11\uFF12\uFF13\uFF14\uFF15\uFF16", std::nullopt},  // nor are full-width ones
    };
    for (const HexCase& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const std::optional<QColor> parsed = HexColor::parse(text);
        ASSERT_EQ(parsed.has_value(), c.colour.has_value()) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(parsed->rgba(), *c.colour | 0xFF000000u) << c.text;
        EXPECT_EQ(parsed->alphaF(), 1.0f) << c.text;
        EXPECT_EQ(parsed->spec(), QColor::Rgb) << c.text;
    }
}

TEST(HexColor, FallbackOnlyForTextThatIsNoColour)
{
    const QColor gray(Qt::gray);
    EXPECT_EQ(HexColor::parseOr(u"#10B981", gray), QColor(0x10, 0xB9, 0x81));
    EXPECT_EQ(HexColor::parseOr(u"#10B98", gray), gray);
    EXPECT_EQ(HexColor::parseOr(u"0x10B9", gray), gray);
}
