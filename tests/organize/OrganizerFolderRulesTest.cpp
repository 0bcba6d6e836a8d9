// The recipes' folder rules and the organizer's three orders.
#include "organize/OrganizerFolderRules.h"
#include "organize/OrganizerSorting.h"
#include "support/TestSupport.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace OrganizerFolderRules;

// Checks the folder rules through tables of names, dates and titles, and the three comparers
// through the orders they produce. The paths are made up and need not exist, since the answers
// come from the values passed in. Calendar, current time and locale are arguments too, which keeps
// the results the same on machines with other settings.
TEST(OrganizerFolderRules, CategoryAndCreatorFolders) {
    // The name can outweigh the type: "Screenshot 2025-03-01 at 09.12.44.png" goes to Screenshots,
    // but plain "screenshot.png" is an ordinary image. The French prefix counts with the
    // typographic apostrophe (U+2019) and not with the ASCII one. Extensions match whole and
    // without regard to case, so "report.PDF" is a document while "setup.dmgpart" is no installer.
    // The creator column is decided separately: the same .mov or .mp4 type may be Raw Footage or
    // Finished Renders depending on the name.
    const struct {
        const char* name;
        const char* category;
        const char* creator;
    } cases[] = {
        {"Screenshot 2025-03-01 at 09.12.44.png", "Screenshots", "Photos & Stills"},
        {"screenshot.png", "Images", "Photos & Stills"},
        {"CleanShot 2025-01-01.mp4", "Screenshots", "Raw Footage"},
        {"Capture d\u2019\u00e9cran 1.png", "Screenshots", "Photos & Stills"},
        {"Capture d'\u00e9cran 1.png", "Images", "Photos & Stills"},
        {"SCR-20250101.heic", "Screenshots", "Photos & Stills"},
        {"report.PDF", "Documents", "Miscellaneous"},
        {"archive", "Other Files", "Miscellaneous"},
        {"setup.dmgpart", "Other Files", "Miscellaneous"},
        {"setup.dmg", "Installers", "Miscellaneous"},
        {"editor_1.4_amd64.deb", "Installers", "Miscellaneous"},
        {"editor-1.4.x86_64.rpm", "Installers", "Miscellaneous"},
        {"Editor-1.4-x86_64.AppImage", "Installers", "Miscellaneous"},
        {"org.example.Editor.flatpakref", "Installers", "Miscellaneous"},
        {"editor.flatpak", "Installers", "Miscellaneous"},
        {"editor_12.snap", "Installers", "Miscellaneous"},
        {"backup.tar.gz", "Archives", "Miscellaneous"},
        {"budget.numbers", "Spreadsheets", "Miscellaneous"},
        {"deck.key", "Presentations", "Miscellaneous"},
        {"main.rs", "Code & Scripts", "Miscellaneous"},
        {"Trailer_FINAL.mov", "Footage & Video", "Finished Renders"},
        {"cut_v2.mp4", "Footage & Video", "Finished Renders"},
        {"A001_C002.braw", "Other Files", "Raw Footage"},
        {"comic_intro.wav", "Audio & Music", "Dialogue & Vocals"},
        {"room_tone.wav", "Audio & Music", "Audio & Sound FX"},
        {"IMG_1001.CR3", "Other Files", "Photos & Stills"},
        {"poster.fig", "Other Files", "Project Assets"},
        {"logo.ai", "Images", "Project Assets"},
        {"memo.m4a", "Audio & Music", "Miscellaneous"},
        {"notes.txt", "Documents", "Miscellaneous"},
    };
    for (const auto& c : cases) {
        // The category rule is given a full path and the creator rule below a bare file name.
        // Names are decoded as UTF-8 because the table holds accented letters.
        EXPECT_EQ(categoryFolderName(QStringLiteral("/root/") + QString::fromUtf8(c.name)), QString::fromUtf8(c.category))
            << c.name;
        EXPECT_EQ(creatorWorkflowFolderName(QString::fromUtf8(c.name)), QString::fromUtf8(c.creator)) << c.name;
    }
}

TEST(OrganizerFolderRules, TimelineFoldersFollowTheCarriedDateThenTheFileSystemsThenNow) {
    // A fixed zone and language make both the day and the month name predictable.
    const Calendar english(QStringLiteral("UTC"), QStringLiteral("en_US"));
    // date() returns an optional, and these dates are known to be valid. Noon keeps them well away
    // from a change of day.
    const double october5 = *english.date(2026, 10, 5, 12);
    const double march1 = *english.date(2024, 3, 1, 12);
    const double june9 = *english.date(2019, 6, 9, 12);
    // No other date in the table falls in 2031, so a result with that year can only come from the
    // fallback to the current time.
    const double now = *english.date(2031, 1, 20, 12);
    // Builds one set of file dates; std::nullopt stands for a date the file does not have.
    const auto values = [](std::optional<double> carried, std::optional<double> born, std::optional<double> modified) {
        OrganizerResourceValues made;
        made.carriedDate = carried;
        made.creationDate = born;
        made.contentModificationDate = modified;
        return made;
    };
    const struct {
        OrganizerResourceValues values;
        const char* month;
    } cases[] = {
        // A copied photo: born at the copy, modified later still; the
        // capture date it carries wins.
        {values(june9, october5, october5), "2019/06 - June"},
        {values(june9, std::nullopt, std::nullopt), "2019/06 - June"},
        // No carried date: a copy born after its kept modification date
        // goes by the earlier one.
        {values(std::nullopt, october5, march1), "2024/03 - March"},
        {values(std::nullopt, march1, october5), "2024/03 - March"},
        {values(std::nullopt, october5, std::nullopt), "2026/10 - October"},
        {values(std::nullopt, std::nullopt, march1), "2024/03 - March"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(timelineMonthFolderName(entry.values, english, now), QString::fromUtf8(entry.month)) << entry.month;
    const OrganizerResourceValues created = values(std::nullopt, october5, std::nullopt);
    EXPECT_EQ(timelineYearFolderName(created, english, now), QStringLiteral("2026"));
    // With no date at all the current time decides, giving January 2031. Missing values
    // (std::nullopt, next line) are treated the same way as empty ones.
    EXPECT_EQ(timelineMonthFolderName(OrganizerResourceValues{}, english, now), QStringLiteral("2031/01 - January"));
    EXPECT_EQ(timelineYearFolderName(std::nullopt, english, now), QStringLiteral("2031"));
    // Month names follow the user's language; the calendar's zone decides the day.
    EXPECT_EQ(timelineMonthFolderName(created, Calendar(QStringLiteral("UTC"), QStringLiteral("de_DE")), now),
              QStringLiteral("2026/10 - Oktober"));
    OrganizerResourceValues newYear;
    // 23:30 UTC on 31 December 2026 is 08:30 on 1 January 2027 in Tokyo, nine hours ahead, so the
    // year folder is 2027.
    newYear.creationDate = *english.date(2026, 12, 31, 23, 30);
    EXPECT_EQ(timelineYearFolderName(newYear, Calendar(QStringLiteral("Asia/Tokyo"), QStringLiteral("en_US")), now),
              QStringLiteral("2027"));
    EXPECT_EQ(extensionLabel(QStringLiteral("/a/photo.jpg")), QStringLiteral("JPG"));
    // A name without an extension gives an empty label. The comparison does not tell a null
    // QString from an empty one.
    EXPECT_EQ(extensionLabel(QStringLiteral("/a/README")), QString());
}

TEST(OrganizerFolderRules, FolderNamesFromOutsideDataFollowTheNameRules) {
    const struct {
        QString title;
        QString folder;
    } cases[] = {
        {"GitHub", "GitHub"},
        {"  a/b:c\\d  ", "a-b-c-d"},
        {"   ", "Other Sources"},
        {"", "Other Sources"},
        {"..", "Other Sources"},
        {".", "Other Sources"},
        {" .config", "Other Sources"},
        {"../../etc", "Other Sources"},   // becomes "..-..-etc": hidden
        {QString(256, QLatin1Char('x')), "Other Sources"},
        {QString(255, QLatin1Char('x')), QString(255, QLatin1Char('x'))},
        {QString(85, QChar(0x65E5)), QString(85, QChar(0x65E5))},   // 255 bytes
        {QString(86, QChar(0x65E5)), "Other Sources"},              // 258 bytes
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "Other Sources"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sanitizeFolderName(c.title), c.folder) << c.title.toStdString();
}

TEST(OrganizerSorting, TheThreeOrders) {
    // The comparers return a negative, zero or positive number, and "less than 0" turns that into
    // the order the sort needs. The sort must be stable, because names that compare equal are
    // expected to stay in their input order.
    auto sorted = [](QStringList names, auto compare) {
        std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return compare(a, b) < 0; });
        return names;
    };
    const QStringList names{"b.txt", "Scan 10.pdf", "a.txt", "Scan 2.pdf", "B.txt", "\u00e9t\u00e9.txt", "Zoo.txt"};
    // The locale is named outright, so the machine's own language cannot change the order.
    auto insensitive = [](const QString& a, const QString& b) {
        return OrganizerSorting::localizedCaseInsensitive(a, b, QStringLiteral("en_US"));
    };
    auto standard = [](const QString& a, const QString& b) {
        return OrganizerSorting::localizedStandard(a, b, QStringLiteral("en_US"));
    };
    // Case ignored, equal names keep their order; digits by character.
    EXPECT_EQ(sorted(names, insensitive),
              (QStringList{"a.txt", "b.txt", "B.txt", "\u00e9t\u00e9.txt", "Scan 10.pdf", "Scan 2.pdf", "Zoo.txt"}));
    // Exactly 0 is what lets b.txt stay ahead of B.txt in the list above.
    EXPECT_EQ(insensitive("b.txt", "B.txt"), 0);
    // Natural: 2 before 10; names differing in case only still get a fixed order.
    const QStringList natural = sorted(names, standard);
    EXPECT_LT(natural.indexOf("Scan 2.pdf"), natural.indexOf("Scan 10.pdf"));
    // A difference in case must break the tie here; otherwise the two sorts below would each keep
    // their own input order and disagree.
    EXPECT_NE(standard("b.txt", "B.txt"), 0);
    EXPECT_EQ(sorted(QStringList{"B.txt", "b.txt"}, standard), sorted(QStringList{"b.txt", "B.txt"}, standard));
    // Scalar: upper case before lower, no locale, by code point beyond the BMP.
    EXPECT_EQ(sorted(names, OrganizerSorting::scalar),
              (QStringList{"B.txt", "Scan 10.pdf", "Scan 2.pdf", "Zoo.txt", "a.txt", "b.txt", "\u00e9t\u00e9.txt"}));
    // In UTF-16, U+1F600 begins with the surrogate 0xD83D, which is below 0xFFFD. Comparing code
    // units would therefore put it first, while comparing code points puts U+FFFD first.
    EXPECT_LT(OrganizerSorting::scalar(QString(QChar(0xFFFD)), QString::fromUcs4(U"\U0001F600")), 0);
    EXPECT_EQ(OrganizerSorting::scalar("x", "x"), 0);
    // Swedish sorts å after z.
    EXPECT_GT(OrganizerSorting::localizedCaseInsensitive("\u00e5", "z", "sv_SE"), 0);
    // The same pair in English: å sorts with a and so comes before z, which shows that the locale
    // argument is really used.
    EXPECT_LT(OrganizerSorting::localizedCaseInsensitive("\u00e5", "z", "en_US"), 0);
}

} // namespace
