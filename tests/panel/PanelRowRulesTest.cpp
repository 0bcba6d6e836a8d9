// The rules shared by panel rows and cards: kind labels, folder text under
// the shield, the blur table, titles, detail lines, tooltips and labels.
#include "components/PanelRowRules.h"

#include "PanelFixtures.h"

#include <gtest/gtest.h>

namespace {

ShieldState shieldWith(bool active, bool blur, bool strict, bool hideVisual) {
    ShieldState shield;
    shield.active = active;
    shield.blurThumbnails = blur;
    shield.strictThumbnailCloaking = strict;
    shield.hideVisualSearchPreviews = hideVisual;
    return shield;
}

const QString lrm = QString(QChar(0x200E));

} // namespace

TEST(PanelRowRules, BlurTable) {
    struct Case {
        FileKind kind;
        bool active, blur, strict, hideVisual, hovered, selected, expected;
    };
    const Case cases[] = {
        // Shield off: no aspect counts.
        {FileKind::image, false, true, true, true, false, false, false},
        // Plain blur: blurred at rest, sharp while hovered or selected.
        {FileKind::pdf, true, true, false, false, false, false, true},
        {FileKind::pdf, true, true, false, false, true, false, false},
        {FileKind::pdf, true, true, false, false, false, true, false},
        // Strict cloaking keeps it blurred in every state.
        {FileKind::pdf, true, true, true, false, true, true, true},
        // Hidden visual previews blur pictures even without the blur aspect...
        {FileKind::screenshot, true, false, false, true, true, true, true},
        {FileKind::image, true, false, false, true, false, false, true},
        // ...while other kinds follow the blur aspect.
        {FileKind::video, true, false, false, true, false, false, false},
        {FileKind::video, true, true, false, true, false, false, true},
        // Strict cloaking alone does nothing without the blur aspect.
        {FileKind::doc, true, false, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        const ResultRow row = panelRow("/home/u/a.png", c.kind);
        EXPECT_EQ(PanelRowRules::shouldBlurThumbnail(row, shieldWith(c.active, c.blur, c.strict, c.hideVisual),
                                                     c.hovered, c.selected),
                  c.expected)
            << int(c.kind) << c.active << c.blur << c.strict << c.hideVisual << c.hovered << c.selected;
    }
}

TEST(PanelRowRules, KindLabelsAndTitles) {
    ResultRow app = panelRow("/Applications/Notes.app", FileKind::doc);
    EXPECT_EQ(PanelRowRules::kindLabel(app), "Application");
    EXPECT_EQ(PanelRowRules::title(app, {}), lrm + "Notes");
    ResultRow folder = panelRow("/home/u/Projects", FileKind::doc, 4096);
    folder.isFolder = true;
    EXPECT_EQ(PanelRowRules::kindLabel(folder), "Folder");
    EXPECT_EQ(PanelRowRules::kindLabel(panelRow("/a/b.mp4", FileKind::video)), "Video");
    EXPECT_EQ(PanelRowRules::kindLabel(panelRow("/a/b.pdf", FileKind::pdf)), "PDF");
    // The accessibility label names the file kind, never Application.
    EXPECT_TRUE(PanelRowRules::rowAccessibleLabel(app, {}).startsWith("Document, Notes.app, "));
    EXPECT_EQ(PanelRowRules::cardAccessibleLabel(app, {}), "Document, Notes.app");
    // A card compacts long names to 24 characters.
    const ResultRow longName = panelRow("/a/an extremely long file name for the card.pdf", FileKind::pdf);
    const QString compact = PanelRowRules::title(longName, {}, 24);
    EXPECT_TRUE(compact.startsWith(lrm));
    EXPECT_LE(compact.size(), 25);
    EXPECT_TRUE(compact.endsWith(".pdf"));
}

TEST(PanelRowRules, DetailLines) {
    // A folder never shows a size.
    ResultRow folder = panelRow("/home/u/Projects", FileKind::doc, 4096);
    folder.isFolder = true;
    DetailParts parts = PanelRowRules::detail(folder, {});
    EXPECT_EQ(parts.kind, "Folder");
    EXPECT_FALSE(parts.size);
    EXPECT_EQ(parts.folder, "/home/u");

    // Size 0: the kind is followed directly by the folder part.
    parts = PanelRowRules::detail(panelRow("/home/u/a.pdf", FileKind::pdf, 0), {});
    EXPECT_FALSE(parts.size);
    EXPECT_EQ(parts.folder, "/home/u");

    // An excerpt with matched words replaces the folder, without its marks.
    ResultRow matched = panelRow("/home/u/notes.txt", FileKind::doc, 2000);
    matched.excerpt = QStringLiteral("the «quarterly» report for «march»");
    matched.matchedWords = true;
    parts = PanelRowRules::detail(matched, {});
    EXPECT_EQ(parts.size, "2 KB");
    EXPECT_EQ(parts.excerpt, "the quarterly report for march");
    EXPECT_FALSE(parts.folder);

    // Not matched by words, or a code row: the folder instead.
    matched.matchedWords = false;
    EXPECT_FALSE(PanelRowRules::detail(matched, {}).excerpt);
    ResultRow code = matched;
    code.kind = FileKind::code;
    code.matchedWords = true;
    parts = PanelRowRules::detail(code, {});
    EXPECT_FALSE(parts.excerpt);
    EXPECT_EQ(parts.folder, "/home/u");
}

TEST(PanelRowRules, ShieldMasksFolderTitleExcerptAndTooltip) {
    ResultRow row = panelRow("/home/u/Taxes/return jane@example.com.pdf", FileKind::pdf, 10);
    row.excerpt = QStringLiteral("card 4111 1111 1111 1234 on file");
    row.matchedWords = true;
    ShieldState shield;
    shield.active = true;
    shield.maskPaths = true;
    shield.maskTitles = true;
    shield.redactSensitiveText = true;
    const QString folder = QStringLiteral("~/") + QChar(0x2026) + QStringLiteral("/Taxes");
    EXPECT_EQ(PanelRowRules::displayFolder(row, shield), folder);
    EXPECT_FALSE(PanelRowRules::title(row, shield).contains("jane@example.com"));
    EXPECT_FALSE(PanelRowRules::detail(row, shield).excerpt->contains("4111 1111"));
    // Masked paths: the tooltips hold the masked name and no path.
    EXPECT_FALSE(PanelRowRules::rowTooltip(row, shield).contains("/home/u"));
    EXPECT_FALSE(PanelRowRules::cardTooltip(row, shield).contains("/home/u"));
    EXPECT_FALSE(PanelRowRules::rowTooltip(row, shield).contains("jane@example.com"));

    // Paths shown: the row's tooltip is name, line feed, path; the card's the path.
    shield.maskPaths = false;
    EXPECT_TRUE(PanelRowRules::rowTooltip(row, shield).endsWith("\n" + row.url));
    EXPECT_EQ(PanelRowRules::cardTooltip(row, shield), row.url);

    // With the shield off no aspect has any effect.
    shield.active = false;
    shield.maskPaths = true;
    EXPECT_EQ(PanelRowRules::displayFolder(row, shield), "/home/u/Taxes");
    EXPECT_EQ(PanelRowRules::rowTooltip(row, shield), row.name + "\n" + row.url);
    EXPECT_EQ(PanelRowRules::detail(row, shield).excerpt, *row.excerpt);
}
