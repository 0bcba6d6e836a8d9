// The appearance cards: the frame looks of the three states, the motions with
// and without reduce motion, captions that keep one line, the texts, the
// order of the row and its clicks, and the painted miniatures (light, dark,
// and Auto split half and half).
#include "settings/AppearanceModeCard.h"
#include "settings/AppearanceModeCards.h"

#include "Platform/StringTable.h"
#include "components/ComponentPainter.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// Checks the cards at two levels: static functions for looks, motions, tooltips and painting,
// called without building a card, and real cards and a row where widths, names and clicks matter.
// The miniature tests paint into an image and compare single pixels with the expected colours.
TEST(AppearanceModeCardTest, HoverChangesOnlyAnUnselectedCard)
{
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        using Look = AppearanceModeCard::Look;
        const Look selected = AppearanceModeCard::look(true, false, appearance);
        // Compares the whole Look, so a hover effect on any field that its equality covers would
        // fail here.
        EXPECT_EQ(AppearanceModeCard::look(true, true, appearance), selected);
        EXPECT_EQ(selected.border, SystemColors::accent().resolve(appearance));
        EXPECT_EQ(selected.borderWidth, 2);
        EXPECT_EQ(selected.shadowRadius, 4);
        EXPECT_TRUE(selected.semiboldCaption);
        const Look resting = AppearanceModeCard::look(false, false, appearance);
        const Look hovered = AppearanceModeCard::look(false, true, appearance);
        EXPECT_NE(hovered.border, resting.border);
        EXPECT_NE(hovered.shadow, resting.shadow);
        EXPECT_NE(hovered.caption, resting.caption);
        // At rest the shadow is fully transparent, so a hovered card differs by gaining one.
        EXPECT_EQ(resting.shadow.alpha(), 0);
        EXPECT_EQ(hovered.borderWidth, 1);
        EXPECT_FALSE(hovered.semiboldCaption);
    }
}

TEST(AppearanceModeCardTest, MotionsShortenUnderReduceMotion)
{
    // Each entry is the reduce motion flag, then the click and hover times in milliseconds.
    const std::tuple<bool, int, int> cases[] = {{false, 80, 120}, {true, 40, 50}};
    for (const auto& [reduce, click, hover] : cases) {
        EXPECT_EQ(AppearanceModeCard::clickMotion(reduce).milliseconds(), click);
        EXPECT_EQ(AppearanceModeCard::hoverMotion(reduce).milliseconds(), hover);
    }
}

TEST(AppearanceModeCardTest, TextsAndALongCaptionKeepsItsWidth)
{
    const std::tuple<AppearanceMode, const char*> tips[] = {
        {AppearanceMode::system, "Match the System Appearance"},
        {AppearanceMode::light, "Switch to Light Mode"},
        {AppearanceMode::dark, "Switch to Dark Mode"},
    };
    for (const auto& [mode, tip] : tips) EXPECT_EQ(AppearanceModeCard::tooltipText(mode), QString::fromUtf8(tip));
    AppearanceModeCard shortCard(AppearanceMode::light, QStringLiteral("Light"));
    EXPECT_EQ(shortCard.accessibleName(), QStringLiteral("Light appearance mode"));
    EXPECT_EQ(shortCard.width(), 96);
    const QString longTitle = QStringLiteral("Follow the desktop's colour scheme");
    AppearanceModeCard longCard(AppearanceMode::system, longTitle);
    // Measured in the demibold weight, since a selected card has a semibold caption and must still
    // fit it on one line.
    const double caption =
        ComponentPainter::textWidth(longTitle, AppTypography::system(AppearanceModeCard::captionPixels, QFont::DemiBold));
    // The cast drops the fraction: a caption of 200.7 pixels asks for a card of at least 216.
    EXPECT_GE(longCard.width(), int(caption) + 16);
}

TEST(AppearanceModeCardTest, TheRowOffersLightDarkAutoAndReportsEveryClick)
{
    AppearanceModeCards row;
    QStringList order;
    for (AppearanceModeCard* card : row.cards()) order << toText(card->mode());
    EXPECT_EQ(order, (QStringList{"light", "dark", "system"}));
    EXPECT_EQ(row.entryId(), QStringLiteral("appearance"));
    // Set before the signal is connected, so the list below can hold nothing but what follows from
    // the clicks.
    row.setMode(AppearanceMode::dark);
    std::vector<AppearanceMode> chosen;
    QObject::connect(&row, &AppearanceModeCards::chosen, &row, [&chosen](AppearanceMode mode) { chosen.push_back(mode); });
    // The dark card is already selected, yet its click must be reported as well.
    row.card(AppearanceMode::dark)->click();
    row.card(AppearanceMode::system)->click();
    EXPECT_EQ(chosen, (std::vector<AppearanceMode>{AppearanceMode::dark, AppearanceMode::system}));
    // A click reports; only the pane moves the selection.
    EXPECT_TRUE(row.card(AppearanceMode::dark)->isSelected());
    // A checkable Qt button flips its checked state when clicked, so this is tested apart from
    // isSelected: after both clicks dark must still be checked and system not.
    EXPECT_TRUE(row.card(AppearanceMode::dark)->isChecked());
    EXPECT_FALSE(row.card(AppearanceMode::system)->isChecked());
}

QImage miniature(AppearanceMode mode)
{
    QImage image(88, 56, QImage::Format_ARGB32);
    // Magenta is far from every expected colour, so a spot left unpainted can't pass as a match.
    // The painted rectangle fills the image, which makes probe positions the miniature's own
    // coordinates.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    AppearanceModeCard::paintMiniature(painter, QRectF(0, 0, 88, 56), mode, QColor(0, 122, 255));
    return image;
}

TEST(AppearanceModeCardTest, MiniaturesAreDrawnInTheirModes)
{
    const QColor white(255, 255, 255);
    // As 8-bit channels, 0.1 becomes about 26 and 0.12 about 31; the sidebar's 0.16 and 0.18
    // become about 41 and 46.
    const QColor darkContent = QColor::fromRgbF(0.1f, 0.1f, 0.12f);
    const QColor darkSidebar = QColor::fromRgbF(0.16f, 0.16f, 0.18f);
    const QColor lightSidebar = QColor::fromRgbF(0.9f, 0.9f, 0.9f);
    struct Probe {
        AppearanceMode mode;
        QPoint at;
        QColor expected;
    };
    // In the split miniature the halves meet at x = 44, half of 88. Each half has its own sidebar
    // on its left: x = 2 and 46 both lie two pixels into a half and hit a sidebar, while 40 and 86
    // lie near the right edges and hit content.
    const Probe probes[] = {
        {AppearanceMode::light, {80, 52}, white},         {AppearanceMode::light, {2, 52}, lightSidebar},
        {AppearanceMode::dark, {80, 52}, darkContent},    {AppearanceMode::dark, {2, 52}, darkSidebar},
        {AppearanceMode::system, {2, 52}, lightSidebar},  {AppearanceMode::system, {46, 52}, darkSidebar},
        {AppearanceMode::system, {40, 52}, white},        {AppearanceMode::system, {86, 52}, darkContent},
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(toText(probe.mode).toStdString() + " at " + std::to_string(probe.at.x()));
        const QColor seen = miniature(probe.mode).pixelColor(probe.at);
        // Two steps per channel absorb rounding of the fractional colours, yet still tell the
        // areas apart: dark content and dark sidebar differ by about 15, white and light sidebar
        // by about 25.
        EXPECT_LE(std::abs(seen.red() - probe.expected.red()), 2);
        EXPECT_LE(std::abs(seen.green() - probe.expected.green()), 2);
        EXPECT_LE(std::abs(seen.blue() - probe.expected.blue()), 2);
    }
}

} // namespace
