// PreferenceValues: see PreferenceValues.h.
#include "prefs/PreferenceValues.h"

#include "Platform/Error.h"
#include "Platform/StringTable.h"

#include <array>

namespace {

// One case of an enumeration: its raw value and up to three display texts,
// in the column order of the enumeration's table.
template <typename E>
struct Row {
    E value;
    // The text that is stored and parsed. Changing it means settings saved under the old text no
    // longer match a case.
    const char* raw;
    // The meaning of these columns is set by the functions further down that read them. An
    // enumeration that needs fewer texts leaves the rest empty.
    const char* first = "";
    const char* second = "";
    const char* third = "";
};

// Looks a case up by value, so the result does not depend on where the row stands.
template <typename E, std::size_t N>
const Row<E>& rowOf(E value, const std::array<Row<E>, N>& rows) {
    for (const Row<E>& row : rows)
        if (row.value == value) return row;
    // A value with no row, such as a number cast to the enumeration, borrows the texts of the
    // first row. The table therefore needs at least one row, and its first row doubles as the
    // fallback.
    return rows.front();
}

// Unlike rowOf(), unknown text gets no fallback: the caller receives no value and picks its own
// default. Raw texts must be unique within one table, since the first match wins; two tables may
// share one, as "disabled" does.
template <typename E, std::size_t N>
std::optional<E> parse(QStringView text, const std::array<Row<E>, N>& rows) {
    for (const Row<E>& row : rows)
        if (text == QLatin1String(row.raw)) return row.value;
    return std::nullopt;
}

// Copies the cases in row order, and allCases() promises declaration order. Rows must therefore
// stay in the order of the enumeration in the header.
template <typename E, std::size_t N>
std::vector<E> casesOf(const std::array<Row<E>, N>& rows) {
    std::vector<E> cases;
    for (const Row<E>& row : rows) cases.push_back(row.value);
    return cases;
}

// For texts that are identifiers, such as symbol names: they skip the string table, which could
// otherwise reword them.
QString utf8(const char* text) { return QString::fromUtf8(text); }
// A display text: its table wording, which keys naming the other platform have.
QString shown(const char* text) { return StringTable::localized(QString::fromUtf8(text)); }

using R = ReturnKeyAction;
// The array size must equal the number of rows. With a size of 4 and three rows, the fourth would
// be zero-filled: the enumeration's first value again, with a null raw text, and allCases() would
// list open twice.
const std::array<Row<R>, 3> returnKeyActions{{
    {R::open, "open", "Open with default app", "Open"},
    {R::reveal, "reveal", "Reveal in Finder", "Reveal"},
    {R::quickLook, "quickLook", "Preview with Quick Look", "Preview"},
}};

using D = DisplayTarget;
// Only the title column is filled, as no function reads a second text for this enumeration. The
// same holds for the appearance modes and the scan cadences.
const std::array<Row<D>, 3> displayTargets{{
    {D::activeScreen, "activeScreen", "Screen with active window"},
    {D::mouseScreen, "mouseScreen", "Screen with mouse pointer"},
    {D::primaryScreen, "primaryScreen", "Primary display"},
}};

using A = AppearanceMode;
const std::array<Row<A>, 3> appearanceModes{{
    {A::system, "system", "System"},
    {A::light, "light", "Light"},
    {A::dark, "dark", "Dark"},
}};

using T = AppIconTheme;
// The raw values also name the picture files through filename(), so renaming one affects both the
// saved setting and the file looked for. The first case is called defaultTheme because default is
// a reserved word in C++; its stored text is still "default".
const std::array<Row<T>, 10> appIconThemes{{
    {T::defaultTheme, "default", "Default (Royal & Yellow)", "Default indigo & warm gold"},
    {T::skyCoral, "01-sky-coral", "Sky & Coral", "Sky blue folder with coral accents"},
    {T::coralBlue, "02-coral-blue", "Coral & Blue", "Warm coral folder with electric blue"},
    {T::yellowGreen, "03-yellow-green", "Yellow & Green", "Bright yellow folder with emerald green"},
    {T::mintNavy, "04-mint-navy", "Mint & Navy", "Fresh mint folder with deep navy"},
    {T::lavenderRed, "05-lavender-red", "Lavender & Red", "Soft lavender folder with crimson red"},
    {T::orangeCream, "06-orange-cream", "Orange & Cream", "Warm amber orange with soft cream"},
    {T::iceNavy, "07-ice-navy", "Ice & Navy", "Frosted ice cyan with deep navy"},
    {T::pinkButter, "08-pink-butter", "Pink & Butter", "Candy rose pink with buttery yellow"},
    {T::royalYellow, "09-royal-yellow", "Royal & Yellow", "Royal indigo folder with warm gold"},
}};

using P = PreviewAutoRevealMode;
// The one table that fills all three columns: title, short label and subtitle.
const std::array<Row<P>, 3> previewModes{{
    {P::imagesOnly, "imagesOnly", "Images & Media Only", "Images & Media",
     "Automatically reveals preview sidebar when selecting an image, screenshot, or video."},
    {P::allFiles, "allFiles", "All Selected Files", "All Files",
     "Automatically opens preview sidebar for every selected file."},
    {P::disabled, "disabled", "Manual Only (⇧⌘P / Spacebar)", "Manual",
     "Leaves preview sidebar closed until manually toggled."},
}};

using H = ScreenshotHUDPosition;
const std::array<Row<H>, 5> hudPositions{{
    {H::bottomRightBeside, "bottomRightBeside", "Beside Native Thumbnail (Recommended)", "Beside Native"},
    {H::bottomRightAbove, "bottomRightAbove", "Above Native Thumbnail", "Above Native"},
    {H::bottomRightStacked, "bottomRightStacked", "Bottom-Right Corner", "Corner"},
    {H::topRight, "topRight", "Top-Right Corner", "Top-Right"},
    {H::bottomLeft, "bottomLeft", "Bottom-Left Corner", "Bottom-Left"},
}};

using G = ScreenshotHUDTrigger;
// Here the second column is the subtitle, not a short label as in the tables for positions and
// horizons.
const std::array<Row<G>, 3> hudTriggers{{
    {G::allScreenshots, "allScreenshots", "All Screenshots",
     "Presents quick actions for macOS shortcuts (⌘⇧3, ⌘⇧4) and Tallow."},
    {G::tallowMereOnly, "tallowMereOnly", "Tallow Captures Only",
     "Leaves native Mac screenshots untouched, only showing quick actions for Tallow (⌥⌘4 / ⌥⌘3)."},
    {G::disabled, "disabled", "Disabled",
     "Never shows the floating card. Screenshots are indexed quietly in the background."},
}};

using S = ScreenshotRetentionHorizon;
// The lengths of time named in these texts are not computed from anything. timeInterval() holds
// the matching seconds, so a changed or added horizon has to be edited in both places.
const std::array<Row<S>, 6> horizons{{
    {S::clipboardOnly, "clipboardOnly", "Copy after capture; trash if unprotected", "Clipboard Only"},
    {S::oneHour, "oneHour", "1 Hour (Temporary Scratchpad)", "1 Hour"},
    {S::oneDay, "oneDay", "24 Hours (Daily Cleanup)", "24 Hours"},
    {S::threeDays, "threeDays", "3 Days", "3 Days"},
    {S::oneWeek, "oneWeek", "7 Days (Recommended)", "7 Days"},
    {S::oneMonth, "oneMonth", "30 Days", "30 Days"},
}};

using M = GridImageAspectMode;
// The second column holds a symbol name for icon(), not wording for the screen.
const std::array<Row<M>, 2> aspectModes{{
    {M::fit, "fit", "Full Image", "aspectratio"},
    {M::fill, "fill", "Fill Card", "rectangle.arrowtriangle.2.outward"},
}};

using C = GridCardStyle;
const std::array<Row<C>, 2> cardStyles{{
    {C::studio, "studio", "Studio Cards", "rectangle.grid.2x2"},
    {C::finder, "finder", "Finder Icons", "macwindow"},
}};

using K = DuplicateScanCadence;
// The seconds behind these titles are in intervalSeconds() and must be kept in step with them.
const std::array<Row<K>, 4> cadences{{
    {K::off, "off", "Off (Manual Only)"},
    {K::daily, "daily", "Daily"},
    {K::threeDays, "threeDays", "Every 3 Days (Recommended)"},
    {K::weekly, "weekly", "Weekly"},
}};

} // namespace

// Defines the three text functions that the header declares for one enumeration, all driven by its
// table, so writing, parsing and listing cannot disagree. Raw values pass through QLatin1String
// and should stay plain ASCII; display texts are decoded as UTF-8 and may hold signs such as ⌘.
// The case list is a local static, which lets allCases() return a lasting reference.
#define TALLOWMERE_PREFERENCE_VALUE(E, rows)                                                                           \
    QString toText(E value) { return QLatin1String(rowOf(value, rows).raw); }                                          \
    template <> std::optional<E> fromText<E>(QStringView text) { return parse(text, rows); }                           \
    template <> const std::vector<E>& allCases<E>() {                                                                  \
        static const std::vector<E> cases = casesOf(rows);                                                             \
        return cases;                                                                                                  \
    }

// Each line ties an enumeration to its table. A new enumeration needs a line here and one in the
// header; if only the header has it, callers compile but fail to link.
TALLOWMERE_PREFERENCE_VALUE(ReturnKeyAction, returnKeyActions)
TALLOWMERE_PREFERENCE_VALUE(DisplayTarget, displayTargets)
TALLOWMERE_PREFERENCE_VALUE(AppearanceMode, appearanceModes)
TALLOWMERE_PREFERENCE_VALUE(AppIconTheme, appIconThemes)
TALLOWMERE_PREFERENCE_VALUE(PreviewAutoRevealMode, previewModes)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotHUDPosition, hudPositions)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotHUDTrigger, hudTriggers)
TALLOWMERE_PREFERENCE_VALUE(ScreenshotRetentionHorizon, horizons)
TALLOWMERE_PREFERENCE_VALUE(GridImageAspectMode, aspectModes)
TALLOWMERE_PREFERENCE_VALUE(GridCardStyle, cardStyles)
TALLOWMERE_PREFERENCE_VALUE(DuplicateScanCadence, cadences)
#undef TALLOWMERE_PREFERENCE_VALUE

QString title(ReturnKeyAction value) { return shown(rowOf(value, returnKeyActions).first); }
QString shortLabel(ReturnKeyAction value) { return shown(rowOf(value, returnKeyActions).second); }
QString title(DisplayTarget value) { return shown(rowOf(value, displayTargets).first); }
QString title(AppearanceMode value) { return shown(rowOf(value, appearanceModes).first); }
QString title(AppIconTheme value) { return shown(rowOf(value, appIconThemes).first); }
QString subtitle(AppIconTheme value) { return shown(rowOf(value, appIconThemes).second); }
// Built from the raw value and never from a localized title, so the name is the same in every
// language: skyCoral gives "01-sky-coral.png".
QString filename(AppIconTheme value) { return toText(value) + QStringLiteral(".png"); }
QString title(PreviewAutoRevealMode value) { return shown(rowOf(value, previewModes).first); }
QString shortLabel(PreviewAutoRevealMode value) { return shown(rowOf(value, previewModes).second); }
// Reads the third column, because the second already serves shortLabel() for this type.
QString subtitle(PreviewAutoRevealMode value) { return shown(rowOf(value, previewModes).third); }
QString title(ScreenshotHUDPosition value) { return shown(rowOf(value, hudPositions).first); }
QString shortLabel(ScreenshotHUDPosition value) { return shown(rowOf(value, hudPositions).second); }
QString title(ScreenshotHUDTrigger value) { return shown(rowOf(value, hudTriggers).first); }
QString subtitle(ScreenshotHUDTrigger value) { return shown(rowOf(value, hudTriggers).second); }
QString title(ScreenshotRetentionHorizon value) { return shown(rowOf(value, horizons).first); }
QString shortLabel(ScreenshotRetentionHorizon value) { return shown(rowOf(value, horizons).second); }
QString label(GridImageAspectMode value) { return shown(rowOf(value, aspectModes).first); }
// Goes through utf8() and not shown(), so the symbol name arrives exactly as the table spells it.
QString icon(GridImageAspectMode value) { return utf8(rowOf(value, aspectModes).second); }
QString label(GridCardStyle value) { return shown(rowOf(value, cardStyles).first); }
QString icon(GridCardStyle value) { return utf8(rowOf(value, cardStyles).second); }
QString title(DuplicateScanCadence value) { return shown(rowOf(value, cadences).first); }

// The switch has no default branch, which lets a compiler that checks enumeration switches warn
// when a new horizon is left out.
double timeInterval(ScreenshotRetentionHorizon value) {
    switch (value) {
    // Zero means no waiting time at all for this horizon, not that it is switched off.
    case S::clipboardOnly: return 0;
    case S::oneHour: return 3600;
    case S::oneDay: return 86400;
    case S::threeDays: return 259200;
    case S::oneWeek: return 604800;
    // A month is a fixed 30 days, 30 × 86400 = 2592000, whatever the calendar says.
    case S::oneMonth: return 2592000;
    }
    // Reached only by a value outside the enumeration, which is treated like a zero interval.
    return 0;
}

double intervalSeconds(DuplicateScanCadence value) {
    switch (value) {
    case K::off: return 0;
    case K::daily: return 86400;
    case K::threeDays: return 259200;
    // Seven days: 7 × 86400 = 604800.
    case K::weekly: return 604800;
    }
    // A value that is no named case counts as off, so it schedules nothing.
    return 0;
}

// The JSON library finds this pair by argument-dependent lookup, so both must stay in the
// namespace of the enumeration. weekly is written as the string "weekly".
void to_json(nlohmann::json& json, DuplicateScanCadence value) { json = toText(value).toStdString(); }

void from_json(const nlohmann::json& json, DuplicateScanCadence& value) {
    // The type is tested first because asking a number or null for a string would throw the JSON
    // library's own exception instead of TallowmereError.
    const auto parsed = json.is_string() ? fromText<DuplicateScanCadence>(QString::fromStdString(json.get<std::string>()))
                                         : std::nullopt;
    // The message quotes the offending JSON as it stands: a number 7 appears as 7, a text "Daily"
    // with its quotation marks.
    if (!parsed) throw TallowmereError(QStringLiteral("Cannot decode a duplicate scan cadence from %1")
                                           .arg(QString::fromStdString(json.dump())));
    // Assigned only after a successful parse, so a failed decode leaves the caller's value as it
    // was.
    value = *parsed;
}
