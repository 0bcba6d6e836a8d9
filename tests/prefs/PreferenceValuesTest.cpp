/*
 * Pins the raw strings, display texts and intervals of the preference enumerations. The raw
 * strings are what preferences are stored as, so a changed spelling would make stored choices
 * unreadable. Parsing reports unknown text as an empty optional, while JSON decoding throws.
 */
#include "prefs/PreferenceValues.h"

#include "Platform/Error.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Covers the cases that allCases lists, so one left out there goes unnoticed. It proves that
// toText and fromText agree, not which spelling they use; the literal checks below do that.
template <typename E>
void expectRoundTrip() {
    for (E value : allCases<E>()) EXPECT_EQ(fromText<E>(toText(value)), value) << toText(value).toStdString();
}

TEST(PreferenceValues, everyCaseParsesFromItsRawValueOnly) {
    expectRoundTrip<ReturnKeyAction>();
    expectRoundTrip<DisplayTarget>();
    expectRoundTrip<AppearanceMode>();
    expectRoundTrip<AppIconTheme>();
    expectRoundTrip<PreviewAutoRevealMode>();
    expectRoundTrip<ScreenshotHUDPosition>();
    expectRoundTrip<ScreenshotHUDTrigger>();
    expectRoundTrip<ScreenshotRetentionHorizon>();
    expectRoundTrip<GridImageAspectMode>();
    expectRoundTrip<GridCardStyle>();
    expectRoundTrip<DuplicateScanCadence>();

    EXPECT_EQ(fromText<ReturnKeyAction>(u"quickLook"), ReturnKeyAction::quickLook);
    // Other capitalisation, empty text, a display title and a digit are all refused, so display
    // texts can change without affecting stored values.
    for (const char* text : {"QuickLook", "quicklook", "", "Preview with Quick Look", "1"})
        EXPECT_EQ(fromText<ReturnKeyAction>(QString::fromUtf8(text)), std::nullopt) << text;
    // The raw value is "default"; the enumerator has another name because default is a C++
    // keyword.
    EXPECT_EQ(fromText<AppIconTheme>(u"defaultTheme"), std::nullopt);
}

TEST(PreferenceValues, displayMembers) {
    EXPECT_EQ(fromText<AppIconTheme>(u"default"), AppIconTheme::defaultTheme);
    EXPECT_EQ(toText(AppIconTheme::defaultTheme), "default");
    // The file name is the raw value with ".png" added.
    EXPECT_EQ(filename(AppIconTheme::defaultTheme), "default.png");
    EXPECT_EQ(filename(AppIconTheme::royalYellow), "09-royal-yellow.png");
    EXPECT_EQ(title(AppIconTheme::defaultTheme), "Default (Royal & Yellow)");
    EXPECT_EQ(allCases<AppIconTheme>().size(), 10u);
    // The order of the list is checked at both ends, beginning with the position used by default.
    EXPECT_EQ(allCases<ScreenshotHUDPosition>().front(), ScreenshotHUDPosition::bottomRightBeside);
    EXPECT_EQ(allCases<ScreenshotHUDPosition>().back(), ScreenshotHUDPosition::bottomLeft);
    EXPECT_EQ(title(PreviewAutoRevealMode::disabled), QString::fromUtf8("Manual Only (Ctrl+Shift+P / Space)"));
    EXPECT_EQ(shortLabel(ReturnKeyAction::quickLook), "Preview");
    EXPECT_EQ(subtitle(ScreenshotHUDTrigger::tallowMereOnly),
              QString::fromUtf8("Leaves the desktop's screenshots untouched, only showing quick actions for Tallow "
                                "(Ctrl+Alt+4 / Ctrl+Alt+3)."));
    EXPECT_EQ(icon(GridImageAspectMode::fill), "rectangle.arrowtriangle.2.outward");
    EXPECT_EQ(label(GridCardStyle::studio), "Studio Cards");
    // Zero here means no waiting period.
    EXPECT_EQ(timeInterval(ScreenshotRetentionHorizon::clipboardOnly), 0);
    // A month counts as 30 days: 30 × 86400 = 2592000 seconds. The week below is 7 × 86400 =
    // 604800.
    EXPECT_EQ(timeInterval(ScreenshotRetentionHorizon::oneMonth), 2592000);
    EXPECT_EQ(intervalSeconds(DuplicateScanCadence::off), 0);
    EXPECT_EQ(intervalSeconds(DuplicateScanCadence::weekly), 604800);
    EXPECT_EQ(title(DuplicateScanCadence::threeDays), "Every 3 Days (Recommended)");
}

TEST(PreferenceValues, cadenceCodesAsASingleString) {
    // The value is encoded as a bare JSON string, with no object around it.
    EXPECT_EQ(nlohmann::json(DuplicateScanCadence::threeDays).dump(), "\"threeDays\"");
    EXPECT_EQ(nlohmann::json("daily").get<DuplicateScanCadence>(), DuplicateScanCadence::daily);
    // Decoding has no empty result to return, so wrong capitalisation and a non-string both end in
    // the same exception type.
    EXPECT_THROW(nlohmann::json("Daily").get<DuplicateScanCadence>(), TallowmereError);
    EXPECT_THROW(nlohmann::json(1).get<DuplicateScanCadence>(), TallowmereError);
}

} // namespace
