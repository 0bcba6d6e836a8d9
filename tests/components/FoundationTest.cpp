// The cross-cutting helpers: string table slots and Linux wording, number
// and byte texts, the flags' overrides, the symbol map and the tokens.
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/SymbolIcons.h"

#include "Platform/Calendar.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>

// Checks the shared helpers against literal expectations, mostly by walking tables of input and
// expected result, so a new case is usually one more row. The tests are independent except for
// state that belongs to the whole process: the default locale set for the number texts, and the
// environment variables that override appearance and reduced motion. Tests that change those
// variables leave them at light and 0 for whatever runs next. Parsers of desktop settings are
// called as plain functions on literal text, so no desktop is needed.
TEST(StringTable, FillsSlotsInOrderAndKeepsUnknownKeys) {
    using StringTable::formatted;
    EXPECT_EQ(formatted("page %lld", {qint64(3)}), "page 3");
    EXPECT_EQ(formatted("%lld folders need permission: %@.", {qint64(2), QString("Documents, Desktop")}),
              "2 folders need permission: Documents, Desktop.");
    // A count of one takes the table's singular form; only the first integer decides.
    EXPECT_EQ(formatted("%lld folders need permission: %@.", {qint64(1), QString("Music")}),
              "1 folder needs permission: Music.");
    // Slots are matched by type: with no integer given, %lld stays as written while %@ still takes
    // the string. Without an integer there is also no count, so the plural wording is kept.
    EXPECT_EQ(formatted("%lld folders need permission: %@.", {QString("Music")}), "%lld folders need permission: Music.");
    EXPECT_EQ(formatted("cells %lld–%lld", {qint64(4), qint64(9)}), "cells 4–9");
    // A slot whose argument is missing or of the other type stays as written.
    EXPECT_EQ(formatted("Unlock %@", {}), "Unlock %@");
    // The slot takes 50 and the doubled percent sign becomes a single one.
    EXPECT_EQ(formatted("%lld%%", {qint64(50)}), "50%");
    EXPECT_EQ(StringTable::localized("Matches its name"), "Matches its name");
}

// Replacing single words or signs is not enough for these texts. "Finder" alone becomes "File
// Manager", yet "original Finder location" becomes "original folder". The command sign is Ctrl in
// most rows, but ⌃⌘1 must give Super+Ctrl+1, since mapping both signs to Ctrl would lose one
// modifier.
TEST(StringTable, TextsNamingTheOtherPlatformGetLinuxWording) {
    EXPECT_EQ(StringTable::formatted("Back to %@ (⌘[ or Esc)", {QString("Home")}), "Back to Home (Ctrl+[ or Esc)");
    // Texts the application shows as they are, key and Linux wording.
    const std::pair<const char*, const char*> cases[] = {
        {"Finder Icons", "File Manager Icons"},
        {"Toggle Sidebar (⌘⌥S)", "Toggle Sidebar (Ctrl+Alt+S)"},
        {"⌃⌘1", "Super+Ctrl+1"},
        {"Reveal in Finder (⌘↩)", "Show in File Manager (Ctrl+Enter)"},
        // Why indexing waits, in the status line and the feeds.
        {"Low Power Mode", "power saving"},
        {"Mac is warm", "computer is warm"},
        {"Paused for Low Power Mode", "Paused for power saving"},
        {"Content indexing automatically waits while Low Power Mode is on. Turn off Low Power Mode or plug in your "
         "computer to continue. Filename search is ready.",
         "Content indexing automatically waits while power saving is on. Turn off power saving or plug in your "
         "computer to continue. Filename search is ready."},
        {"Click to switch between files (Auto-Blink pauses when Reduce Motion or Low Power Mode is on)",
         "Click to switch between files (Auto-Blink pauses when reduced motion or power saving is on)"},
        // Tool tips and menu items of the sidebar, the settings and the cleanup screens.
        {"Capture Selected Area… (⌥⌘4)", "Capture Selected Area… (Ctrl+Alt+4)"},
        {"Capture Full Screen (⌥⌘3)", "Capture Full Screen (Ctrl+Alt+3)"},
        {"Menu Bar", "System Tray"},
        {"What the menu bar menu includes.", "What the system tray menu includes."},
        {"Finder", "File Manager"},
        {"Rescan (⌘R)", "Rescan (Ctrl+R)"},
        {"Info (⇧⌘P)", "Info (Ctrl+Shift+P)"},
        {"Show Info (⇧⌘P)", "Show Info (Ctrl+Shift+P)"},
        {"Hide Info (⇧⌘P)", "Hide Info (Ctrl+Shift+P)"},
        {"Preview pane (⇧⌘P)", "Preview pane (Ctrl+Shift+P)"},
        {"Review, then move to Trash (⌘⌫)", "Review, then move to Trash (Ctrl+Backspace)"},
        {"Show in Finder (⌘↩)", "Show in File Manager (Ctrl+Enter)"},
        {"Keep the selected copies and move the extra copies to Trash (⌘⌫)",
         "Keep the selected copies and move the extra copies to Trash (Ctrl+Backspace)"},
        {"Scan for duplicates (⌘R)", "Scan for duplicates (Ctrl+R)"},
        {"Lock Private Collection (⌘L)", "Lock Private Collection (Ctrl+L)"},
        {"Add files to Private Collection (⌘O)", "Add files to Private Collection (Ctrl+O)"},
        {"Move every file back to its original Finder location", "Move every file back to its original folder"},
        {"Restore to original location in Finder", "Restore to its original folder"},
        {"Kept inside Tallow and locked behind your Mac login, but not encrypted. Restore files before uninstalling.",
         "Kept inside Tallow and locked behind your login password, but not encrypted. Restore files before "
         "uninstalling."},
    };
    // Both columns hold signs outside ASCII, so they are decoded as UTF-8 before the comparison.
    // The key is printed on failure to show which row broke.
    for (const auto& [key, wording] : cases)
        EXPECT_EQ(StringTable::localized(QString::fromUtf8(key)), QString::fromUtf8(wording)) << key;
    // Rewording and filling work together on one text: "Mac" becomes "computer", %lld becomes 40
    // and %% becomes one percent sign.
    EXPECT_EQ(StringTable::formatted("Indexing your Mac (%lld%% complete)\u2026", {qint64(40)}),
              "Indexing your computer (40% complete)\u2026");
}

TEST(StringTable, CountedTextsTakeTheSingularForOne) {
    // Each counted text at 0, 1, 2 and 1234: the singular only at one.
    const std::pair<const char*, const char*> cases[] = {
        {"%lld files indexed", "1 file indexed"},
        {"%lld files waiting to be indexed", "1 file waiting to be indexed"},
        {"%lld files aren't indexed yet", "1 file isn't indexed yet"},
        {"%lld items", "1 item"},
        {"%lld pages", "1 page"},
        {"%lld images", "1 image"},
        {"%lld files selected", "1 file selected"},
        {"%lld groups", "1 group"},
        {"Copied %lld files to clipboard (ready to paste)", "Copied 1 file to clipboard (ready to paste)"},
        {"Moved %lld items to Trash", "Moved 1 item to Trash"},
    };
    for (const auto& [key, one] : cases) {
        SCOPED_TRACE(key);
        const QString plural = QString::fromUtf8(key);
        // The key is itself the plural text, so the expected result is the key with the bare
        // number put in. Zero counts as plural, and 1234 gets no thousands separator: "1234
        // pages".
        for (qint64 count : {0, 2, 1234})
            EXPECT_EQ(StringTable::formatted(plural, {count}), QString(plural).replace("%lld", QString::number(count)));
        // The singular is a whole text of its own, because more than the noun can change: "files
        // aren't" turns into "file isn't".
        EXPECT_EQ(StringTable::formatted(plural, {qint64(1)}), QString::fromUtf8(one));
    }
}

TEST(Formatters, GroupedIntegersAndFileStyleBytes) {
    // The expected texts use US separators, so the locale is fixed before anything is formatted.
    // It is the default for the whole process and stays set after this test.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(Formatters::groupedInteger(1234567), "1,234,567");
    EXPECT_EQ(Formatters::groupedInteger(12), "12");
    // Units step by 1000, not 1024, so 2048 bytes read "2 KB". Rounding may carry into the next
    // unit: 999,499 stays "999 KB", while 999,600 would round to 1000 KB and reads "1 MB".
    // Fractions appear only where they are not zero, as in "1.5 MB" against "2 MB", and zero has a
    // text of its own.
    const std::vector<std::pair<qint64, QString>> cases{
        {0, "Zero KB"},          {1, "1 byte"},           {999, "999 bytes"},
        {1000, "1 KB"},          {2048, "2 KB"},          {999'499, "999 KB"},
        {999'600, "1 MB"},       {1'500'000, "1.5 MB"},   {2'000'000, "2 MB"},
        {3'414'000'000, "3.41 GB"}, {1'000'000'000, "1 GB"}, {2'500'000'000'000, "2.5 TB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(Formatters::byteCount(bytes), text) << bytes;
}

TEST(Formatters, DatesFollowTheLocaleAndTimeZone) {
    // 2026-12-16 23:30 UTC: already the 17th east of Greenwich.
    const double instant = QDateTime(QDate(2026, 12, 16), QTime(23, 30), Qt::UTC).toSecsSinceEpoch();
    // The zone picks the day and the locale picks the form. At this instant it is 18:30 on the
    // 16th in New York, 00:30 on the 17th in Berlin and 08:30 on the 17th in Tokyo.
    const struct {
        const char* zone;
        const char* locale;
        const char* text;
    } cases[] = {
        {"UTC", "en_US", "Dec 16, 2026"},
        {"Europe/London", "en_GB", "16 Dec 2026"},
        {"Europe/Berlin", "de_DE", "17.12.2026"},
        {"Asia/Tokyo", "ja_JP", "2026/12/17"},
        {"America/New_York", "fr_FR", "16 déc. 2026"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Formatters::abbreviatedDate(instant, Calendar(c.zone, c.locale)), QString::fromUtf8(c.text))
            << c.locale;
    // The user's calendar, with its per-day memo: each day its own text.
    const Calendar user = Calendar::current();
    // The first instant comes back at the end, after other days were asked for, so a text kept for
    // the wrong day would show. The 3600-second step goes from 23:30 to 00:30 of the next day in
    // UTC. Comparing with the overload that takes a calendar keeps the test independent of the
    // machine's zone and locale.
    for (double at : {instant, instant + 3600, instant + 86400 * 40, instant - 86400 * 400, instant})
        EXPECT_EQ(Formatters::abbreviatedDate(at), Formatters::abbreviatedDate(at, user));
}

TEST(PlatformFlags, OverridesWinAndSettersSignalOnlyOnChange) {
    qputenv("TALLOWMERE_APPEARANCE", "dark");
    qputenv("TALLOWMERE_REDUCE_MOTION", "1");
    PlatformFlags flags(false);
    EXPECT_TRUE(flags.isDark());
    EXPECT_TRUE(flags.reduceMotion());
    EXPECT_FALSE(flags.lowPowerMode());
    int signals = 0;
    QObject::connect(&flags, &PlatformFlags::lowPowerModeChanged, [&] { ++signals; });
    // The second call repeats the value already set, so the count must stay at one.
    flags.setLowPowerMode(true);
    flags.setLowPowerMode(true);
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(flags.suppressesDecorativeMotion());
    // The environment outlives this test, so dark and reduced motion are replaced here to keep
    // them from reaching later tests.
    qputenv("TALLOWMERE_APPEARANCE", "light");
    qputenv("TALLOWMERE_REDUCE_MOTION", "0");
    EXPECT_EQ(PlatformFlags::appearanceFromColorScheme(1), Appearance::dark);
    EXPECT_EQ(PlatformFlags::appearanceFromColorScheme(2), Appearance::light);
    // Zero yields no value rather than light, which keeps "no preference" apart from a real
    // answer.
    EXPECT_FALSE(PlatformFlags::appearanceFromColorScheme(0).has_value());
}

TEST(PlatformFlags, OneAppearanceFromTheChoiceTheOverrideOrTheDesktop) {
    // An override would hide both the desktop's value and the user's choice, so it is removed
    // until the step that tests it.
    qunsetenv("TALLOWMERE_APPEARANCE");
    PlatformFlags flags(false);
    std::vector<Appearance> changes;
    QObject::connect(&flags, &PlatformFlags::appearanceChanged, [&](Appearance a) { changes.push_back(a); });
    EXPECT_EQ(flags.appearance(), Appearance::light);  // nothing known: light
    flags.setDesktopAppearance(Appearance::dark);
    EXPECT_EQ(flags.appearance(), Appearance::dark);
    flags.setChosenAppearance(Appearance::light);  // the user's choice wins over the desktop
    EXPECT_EQ(flags.appearance(), Appearance::light);
    // The desktop value is cleared while the user's light choice still holds, then the choice
    // itself. The result is light after both calls, the second time because nothing is known.
    flags.setDesktopAppearance(std::nullopt);
    flags.setChosenAppearance(std::nullopt);
    EXPECT_EQ(flags.appearance(), Appearance::light);
    qputenv("TALLOWMERE_APPEARANCE", "dark");
    // Light from the desktop would by itself leave the result unchanged; with the override at
    // dark, the result turns dark.
    flags.setDesktopAppearance(Appearance::light);  // the override wins over the desktop
    EXPECT_EQ(flags.appearance(), Appearance::dark);
    // Five setter calls give three changes: light to dark, dark to light, and light to dark
    // through the override. The two clearing calls leave the result at light and must not signal.
    EXPECT_EQ(changes, (std::vector<Appearance>{Appearance::dark, Appearance::light, Appearance::dark}));
    qputenv("TALLOWMERE_APPEARANCE", "light");

    // "Dark" counts only as a separate part of the name, after a colon or hyphen and in either
    // case, so "Darkly" does not match. Other names give no value instead of light.
    const struct {
        const char* gtkTheme;
        std::optional<Appearance> appearance;
    } themes[] = {{"Adwaita:dark", Appearance::dark}, {"Arc-Dark", Appearance::dark}, {"Yaru-dark-blue", Appearance::dark},
                  {"Adwaita", std::nullopt},         {"Darkly", std::nullopt},       {"", std::nullopt}};
    for (const auto& t : themes)
        EXPECT_EQ(PlatformFlags::appearanceFromGtkTheme(t.gtkTheme), t.appearance) << t.gtkTheme;
}

TEST(PlatformFlags, KdeAnimationSpeedZeroMeansReduceMotion) {
    // A factor of 0 gives true and 0.5 gives false. A suffix such as [$e] on the key and spaces
    // around the value are ignored. A value that is not a number, or a missing key, gives no
    // answer at all, which differs from false.
    const struct {
        const char* text;
        std::optional<bool> reduce;
    } cases[] = {
        {"[KDE]\nAnimationDurationFactor=0\n", true},
        {"[General]\nfoo=1\n\n[KDE]\nLookAndFeelPackage=x\nAnimationDurationFactor=0.5\n", false},
        {"[KDE]\nAnimationDurationFactor[$e]= 0 \n", true},
        // The same key under another group is not KDE's switch.
        {"[KWin]\nAnimationDurationFactor=0\n[KDE]\nSingleClick=false\n", std::nullopt},
        {"[KDE]\nAnimationDurationFactor=fast\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlatformFlags::reduceMotionFromKdeGlobals(c.text), c.reduce) << c.text;
}

TEST(StudioAnimation, ReduceMotionAndLowPowerRules) {
    // Reduced motion shortens the panel's 0.2 seconds to 0.05 instead of dropping the animation.
    const MotionSpec reduced = StudioAnimation::panel(0.2, StudioAnimation::panelShowCurve(), true);
    EXPECT_DOUBLE_EQ(reduced.seconds, 0.05);
    EXPECT_DOUBLE_EQ(StudioAnimation::panel(0.2, StudioAnimation::panelShowCurve(), false).seconds, 0.2);
    // Either of the last two flags alone is enough to forbid a loop. The result is then empty, so
    // a caller has to check it before using it.
    EXPECT_FALSE(StudioAnimation::looping(0.9, false, false, true).has_value());
    EXPECT_FALSE(StudioAnimation::looping(0.9, false, true, false).has_value());
    EXPECT_TRUE(StudioAnimation::looping(0.9, false, false, false)->repeats);
    EXPECT_DOUBLE_EQ(StudioAnimation::toast(true).seconds, 0.05);
    EXPECT_DOUBLE_EQ(StudioAnimation::toast(false).seconds, 0.24);
}

TEST(SymbolIcons, EveryNamedSymbolIsBundledAndTinted) {
    for (const char* name : {"curlybraces", "eye", "waveform", "character.viewfinder", "tag", "quote.bubble",
                             "textformat", "brain.head.profile", "xmark", "checkmark.circle.fill",
                             "exclamationmark.triangle.fill", "doc.text.fill", "lock.triangle.fill",
                             "square.grid.2x2", "list.bullet", "rectangle.split.3x1",
                             "rectangle.bottomthird.inset.filled", "sidebar.left", "sidebar.right",
                             "chevron.backward", "arrow.clockwise", "square.grid.3x1.below.line.grid.1x2",
                             "chevron.down", "photo", "photo.fill", "aspectratio",
                             "rectangle.arrowtriangle.2.outward", "rectangle.grid.2x2", "macwindow",
                             "questionmark.circle", "calendar", "arrow.up.to.line", "arrow.down.to.line",
                             "camera.viewfinder", "doc.richtext", "doc.text", "film",
                             "chevron.left.forwardslash.chevron.right"})
        EXPECT_TRUE(SymbolIcons::has(name)) << name;
    // The strokes of the cross meet at the centre, so pixel (12, 12) must carry the full tint.
    // Pixel (1, 22), near the lower left corner, lies outside them and must stay transparent.
    const QImage image = SymbolIcons::pixmap("xmark", 24, Qt::red).toImage();
    // A fatal check, because the pixel reads below need an image of this size.
    ASSERT_EQ(image.width(), 24);
    EXPECT_EQ(QColor(image.pixel(12, 12)).red(), 255);
    EXPECT_EQ(qAlpha(image.pixel(1, 22)), 0);
    // An unknown name still draws something.
    EXPECT_FALSE(SymbolIcons::pixmap("no.such.symbol", 16, Qt::black).isNull());
}

TEST(DesignTokens, VariantsFromTheTable) {
    EXPECT_EQ(Tokens::tokenSegmentActive().dark, QColor(71, 72, 72));
    EXPECT_EQ(Tokens::hudTileSurface().light, QColor::fromRgbF(1, 1, 1, 0.62f));
    // In the dark variant only the alpha matters: the divider is fully transparent there, while
    // the light variant equals the system separator.
    EXPECT_EQ(Tokens::toolbarDivider().dark.alpha(), 0);
    EXPECT_EQ(Tokens::toolbarDivider().light, SystemColors::separator().light);
    // Whole tokens are compared here, so these names must agree in their light and dark variants
    // alike.
    EXPECT_EQ(Tokens::finderCanvas(), Tokens::tokenBg());
    EXPECT_EQ(Brand::amber(), Tokens::finderBlue());
    EXPECT_EQ(Brand::ember().light, QColor(0, 0x7A, 0xFF));
    EXPECT_EQ(Tokens::tokenBg().resolve(Appearance::dark), QColor(0x1F, 0x1F, 0x20));
    EXPECT_EQ(Tokens::tokenBg().resolve(Appearance::light), QColor(Qt::white));
}
