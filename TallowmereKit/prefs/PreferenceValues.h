// The value types of the general preferences and the vocabulary of the
// settings screens that edit them: eleven enumerations, each kept in the user
// defaults as its text raw value (parsed by exact, case-sensitive match) and
// carrying the display texts, symbol names, file names or intervals the
// screens and services show or use. Plain values, no I/O; any thread.
#pragma once

#include "Platform/EnumText.h"

#include <nlohmann/json.hpp>

#include <QString>
#include <vector>

enum class ReturnKeyAction { open, reveal, quickLook };
enum class DisplayTarget { activeScreen, mouseScreen, primaryScreen };
enum class AppearanceMode { system, light, dark };
enum class AppIconTheme {
    defaultTheme, skyCoral, coralBlue, yellowGreen, mintNavy, lavenderRed, orangeCream, iceNavy, pinkButter, royalYellow
};
enum class PreviewAutoRevealMode { imagesOnly, allFiles, disabled };
enum class ScreenshotHUDPosition { bottomRightBeside, bottomRightAbove, bottomRightStacked, topRight, bottomLeft };
enum class ScreenshotHUDTrigger { allScreenshots, tallowMereOnly, disabled };
enum class ScreenshotRetentionHorizon { clipboardOnly, oneHour, oneDay, threeDays, oneWeek, oneMonth };
enum class GridImageAspectMode { fit, fill };
enum class GridCardStyle { studio, finder };
enum class DuplicateScanCadence { off, daily, threeDays, weekly };

// Every case in declaration order (the order the settings screens offer).
template <typename E>
const std::vector<E>& allCases();

#define TALLOWMERE_PREFERENCE_VALUE(E)                                                                                 \
    QString toText(E value);                                                                                           \
    template <> std::optional<E> fromText<E>(QStringView text);                                                        \
    template <> const std::vector<E>& allCases<E>();

TALLOWMERE_PREFERENCE_VALUE(ReturnKeyAction)
TALLOWMERE_PREFERENCE_VALUE(DisplayTarget)
TALLOWMERE_PREFERENCE_VALUE(AppearanceMode)
TALLOWMERE_PREFERENCE_VALUE(AppIconTheme)
TALLOWMERE_PREFERENCE_VALUE(PreviewAutoRevealMode)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotHUDPosition)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotHUDTrigger)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotRetentionHorizon)
TALLOWMERE_PREFERENCE_VALUE(GridImageAspectMode)
TALLOWMERE_PREFERENCE_VALUE(GridCardStyle)
TALLOWMERE_PREFERENCE_VALUE(DuplicateScanCadence)
#undef TALLOWMERE_PREFERENCE_VALUE

// The `id` of a case (every enumeration but DuplicateScanCadence has one) is
// its raw value, toText().

QString title(ReturnKeyAction value);
QString shortLabel(ReturnKeyAction value);
QString title(DisplayTarget value);
QString title(AppearanceMode value);
QString title(AppIconTheme value);
QString subtitle(AppIconTheme value);
// The picture the icon manager loads: the raw value followed by ".png".
QString filename(AppIconTheme value);
QString title(PreviewAutoRevealMode value);
QString shortLabel(PreviewAutoRevealMode value);
QString subtitle(PreviewAutoRevealMode value);
QString title(ScreenshotHUDPosition value);
QString shortLabel(ScreenshotHUDPosition value);
QString title(ScreenshotHUDTrigger value);
QString subtitle(ScreenshotHUDTrigger value);
QString title(ScreenshotRetentionHorizon value);
QString shortLabel(ScreenshotRetentionHorizon value);
// Seconds a screenshot stays before the retention sweep may take it.
double timeInterval(ScreenshotRetentionHorizon value);
QString label(GridImageAspectMode value);
QString icon(GridImageAspectMode value);
QString label(GridCardStyle value);
QString icon(GridCardStyle value);
QString title(DuplicateScanCadence value);
// Seconds between scheduled scans; 0 means no scheduled scan.
double intervalSeconds(DuplicateScanCadence value);

// The cadence travels in JSON as its raw text, a single string value;
// decoding anything else throws TallowmereError.
void to_json(nlohmann::json& json, DuplicateScanCadence value);
void from_json(const nlohmann::json& json, DuplicateScanCadence& value);
