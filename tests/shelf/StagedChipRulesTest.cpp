// The chip rules of the staging shelf: the title table (masking first, then
// the screenshot cut with its case-sensitive removals), the shield's say
// over masking and blur, and the context menu's entries.
#include "prefs/PrivacyMasker.h"
#include "shelf/StagedChipRules.h"

#include <gtest/gtest.h>

using StagedChipRules::MenuAction;
using StagedChipRules::Shield;

// Checks the pure rules behind a shelf chip: each call gets a file name, kind or Shield value and
// returns text, a blur radius or a list of menu entries, with no store or window involved. The
// Shield decides whether a name is masked, and masking comes before the screenshot title is cut,
// so a shortened title cannot bring back what was hidden. The tables hold one case per row and
// print its description when it fails.
TEST(StagedChipRules, Titles) {
    const Shield plain;
    // The values are, in order, chip flag, store active, mask titles, blur and strict.
    const Shield masking{true, true, true, false, false};
    const QString mail = QStringLiteral("Screenshot 2025-01-02 at ann@example.com.png");
    struct Case {
        const char* what;
        QString name;
        FileKind kind;
        bool isScreenshotFile;
        Shield shield;
        QString title;
    };
    // A screenshot, told by the file test or by its kind, keeps what follows the first " at ".
    // Then .png, .jpg and .jpeg are removed wherever they stand, and the remaining dots become
    // colons. So "x at 1.png.jpg.2" gives "1.png.jpg.2", then "1.2", then "Shot 1:2". The removals
    // match lower case only, so in "10.41.23.PNG" the last dot turns into a colon as well.
    const Case cases[] = {
        {"screenshot by the file test", "Screenshot 2025-01-02 at 10.41.23.png", FileKind::image, true, plain,
         "Shot 10:41:23"},
        {"upper-case extension is kept", "Screenshot 2025-01-02 at 10.41.23.PNG", FileKind::image, true, plain,
         "Shot 10:41:23:PNG"},
        {"screenshot by kind, jpeg", "Screenshot 2025-01-02 at 10.41.23.jpeg", FileKind::screenshot, false, plain,
         "Shot 10:41:23"},
        {"jpg", "Shot at 9.05.07.jpg", FileKind::screenshot, false, plain, "Shot 9:05:07"},
        {"every removal, then the dots", "x at 1.png.jpg.2", FileKind::screenshot, false, plain, "Shot 1:2"},
        {"the first \" at \" cuts", "Screen at 1 at 2.png", FileKind::screenshot, false, plain, "Shot 1 at 2"},
        {"a screenshot without \" at \"", "Screenshot-2025-01-02.png", FileKind::screenshot, true, plain,
         "Screenshot-2025-01-02.png"},
        {"an ordinary picture", "a.b.png", FileKind::image, false, plain, "a.b.png"},
        {"\" at \" outside screenshots", "Lunch at 12.30.pdf", FileKind::pdf, false, plain, "Lunch at 12.30.pdf"},
        {"masked name", "notes ann@example.com.txt", FileKind::doc, false, masking,
         PrivacyMasker::mask("notes ann@example.com.txt")},
        {"the store's shield alone never masks", "notes ann@example.com.txt", FileKind::doc, false,
         Shield{false, true, true, true, false}, "notes ann@example.com.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StagedChipRules::formattedTitle(c.name, c.kind, c.isScreenshotFile, c.shield), c.title) << c.what;
    // The masked row in the table takes its expected title from the masker itself and would pass
    // if masking changed nothing. This makes sure that it does change the name.
    EXPECT_NE(PrivacyMasker::mask("notes ann@example.com.txt"), "notes ann@example.com.txt");
    // A masked screenshot name is cut after masking: the address never shows.
    const QString title = StagedChipRules::formattedTitle(mail, FileKind::screenshot, false, masking);
    // Only the start is compared, because the rest depends on what the masker puts in place of the
    // address.
    EXPECT_TRUE(title.startsWith("Shot ")) << title.toStdString();
    EXPECT_FALSE(title.contains("ann@example")) << title.toStdString();
}

TEST(StagedChipRules, MaskingAndBlurFollowTheShield) {
    struct Case {
        const char* what;
        Shield shield;  // chip flag, store active, mask titles, blur, strict
        bool hovered;
        bool masked;
        double blur;
    };
    // Blur is 6 when its option is on and either the chip flag or the store is active, and
    // hovering brings it to 0 unless strict is set. Masking needs the chip flag together with the
    // mask option; an active store alone is not enough. Hovering has no part in masking, as
    // masksTitle is not even told of it.
    const Case cases[] = {
        {"shield down", {false, false, true, true, true}, false, false, 0},
        {"chip flag, blur on", {true, true, false, true, false}, false, false, 6},
        {"chip flag, hovered reveals", {true, true, false, true, false}, true, false, 0},
        {"chip flag, hovered, strict cloaking", {true, true, false, true, true}, true, false, 6},
        {"store only: blurred, not masked", {false, true, true, true, false}, false, false, 6},
        {"store only, hovered", {false, true, true, true, false}, true, false, 0},
        {"chip flag only (store down) still blurs", {true, false, false, true, false}, false, false, 6},
        {"chip flag, masking, no blur", {true, true, true, false, true}, false, true, 0},
        {"masking needs the chip flag", {false, true, true, false, false}, false, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StagedChipRules::masksTitle(c.shield), c.masked) << c.what;
        // The radius is either 0 or 6, never a computed fraction, so exact comparison of doubles
        // is fine here.
        EXPECT_EQ(StagedChipRules::blurRadius(c.shield, c.hovered), c.blur) << c.what;
        // The tooltip's and the toast's name is masked exactly when the title is.
        const QString name = QStringLiteral("card ann@example.com.png");
        EXPECT_EQ(StagedChipRules::shownName(name, c.shield), c.masked ? PrivacyMasker::mask(name) : name) << c.what;
    }
    EXPECT_EQ(StagedChipRules::tooltip("a.pdf"), "a.pdf — Click to inspect, double-click to open, drag to apps");
}

TEST(StagedChipRules, SymbolsAndMenu) {
    // Screenshots and images share one symbol, while each other kind listed has its own.
    const std::pair<FileKind, const char*> symbols[] = {
        {FileKind::screenshot, "photo"}, {FileKind::image, "photo"}, {FileKind::pdf, "doc.richtext"},
        {FileKind::doc, "doc"},          {FileKind::audio, "waveform"}, {FileKind::video, "film"},
        {FileKind::code, "curlybraces"}};
    for (const auto& [kind, symbol] : symbols) EXPECT_EQ(StagedChipRules::kindSymbol(kind), symbol);

    // Reduces the entries to their actions, so that order and separators can be compared apart
    // from the titles.
    auto actions = [](const QList<StagedChipRules::MenuEntry>& entries) {
        QList<MenuAction> list;
        for (const auto& entry : entries) list << entry.action;
        return list;
    };
    const auto withText = StagedChipRules::menuEntries(true, true);
    EXPECT_EQ(actions(withText),
              (QList<MenuAction>{MenuAction::copyFile, MenuAction::copyRecognizedText, MenuAction::searchSimilar,
                                 MenuAction::pin, MenuAction::separator, MenuAction::open, MenuAction::reveal,
                                 MenuAction::share, MenuAction::separator, MenuAction::remove}));
    // The titles are compared in full, in the same order as the actions above; a separator has an
    // empty title.
    QStringList titles;
    for (const auto& entry : withText) titles << entry.title;
    EXPECT_EQ(titles, (QStringList{"Copy File", "Copy Recognized Text", "Search Similar Items",
                                   "Pin Picture-in-Picture", "", "Open in Default App", "Show in File Manager",
                                   "Share…", "", "Remove from Shelf"}));
    // Removal comes last, behind its own separator, and is the entry checked for the destructive
    // mark.
    EXPECT_TRUE(withText.last().destructive);
    EXPECT_EQ(withText.last().symbol, "xmark.circle");

    const auto plain = StagedChipRules::menuEntries(false, false);
    EXPECT_FALSE(actions(plain).contains(MenuAction::copyRecognizedText));
    // With both arguments false, Share stays in the menu but is disabled. Every other entry is
    // enabled, and that includes the separators.
    for (const auto& entry : plain)
        EXPECT_EQ(entry.enabled, entry.action != MenuAction::share) << entry.title.toStdString();
}
