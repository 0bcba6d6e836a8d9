// The slash-command table and its matching rule.
#include "panel/SlashCommandRegistry.h"

#include <gtest/gtest.h>

namespace {

// Keeps the order of the items and drops everything but the id.
QStringList ids(const QList<SlashCommandItem>& items) {
    QStringList out;
    for (const SlashCommandItem& item : items) out << item.id;
    return out;
}

// The row numbers (1-based) of the table for a list of ids.
QList<int> rows(const QList<SlashCommandItem>& items) {
    QList<int> out;
    // The position is found by comparing whole items. An item that is not in the table would give
    // -1 + 1 = 0, a number that no expected list contains.
    for (const SlashCommandItem& item : items) out << int(SlashCommandRegistry::commands().indexOf(item)) + 1;
    return out;
}

// The order is part of what is tested: the matching cases below name commands by their position,
// so adding or moving one means changing both tests.
TEST(SlashCommandRegistry, TheTableInItsOrder) {
    using Case = SlashCommandItem::SlashCommandActionKind::Case;
    // The path is asked from the registry and not written out, so the expected text is right
    // whatever the downloads folder is on the machine running the test.
    const QString downloads = QStringLiteral("folder:") + SlashCommandRegistry::downloadsPath();
    struct Row {
        const char* id;
        const char* symbol;
        Case kind;
        // Filled for the workflow rows, where it says which part to open, and left empty for the
        // other kinds.
        QString section;
    } expected[] = {
        {"paste", "doc.on.clipboard", Case::clipboardHistory, {}},
        {"here", "folder.badge.gearshape", Case::finderScopeHere, {}},
        {"recent", "clock.arrow.circlepath", Case::justLanded, {}},
        {"dup", "square.2.layers.3d.top.filled", Case::workflow, "findDuplicates"},
        {"clip", "film.stack", Case::workflow, "momentStudio"},
        {"organize", "folder.badge.gearshape", Case::workflow, "smartOrganizer"},
        {"vault", "lock.shield.fill", Case::workflow, "secretVault"},
        {"screenshots", "camera.viewfinder", Case::workflow, "staleAssets:screenshots"},
        {"clean", "arrow.down.circle.fill", Case::workflow, "staleAssets:downloads"},
        {"downloads", "arrow.down.circle", Case::workflow, downloads},
        {"dl", "arrow.down.circle", Case::workflow, downloads},
        {"bins", "film.stack", Case::workflow, "library"},
        {"origins", "tray.2", Case::workflow, "sources"},
        {"origin", "tray.2", Case::workflow, "sources"},
        {"sources", "tray.2", Case::workflow, "sources"},
        {"source", "tray.2", Case::workflow, "sources"},
        {"settings", "gearshape.fill", Case::workflow, "settings:general"},
        {"code", "chevron.left.forwardslash.chevron.right", Case::codeSearch, {}},
        {"shield", "shield.lefthalf.filled", Case::togglePrivacyShield, {}},
        {"exact", "text.magnifyingglass", Case::toggleExactSearch, {}},
        {"ai", "brain.head.profile", Case::toggleAISearch, {}},
    };
    const QList<SlashCommandItem>& table = SlashCommandRegistry::commands();
    // Stops the test on a different size, because the loop uses the table's index to read the
    // expected rows and would otherwise run past their end.
    ASSERT_EQ(table.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(table[i].id, QString::fromUtf8(expected[i].id));
        // The trigger is derived from the id, as in "/paste" for "paste", so the expected rows do
        // not repeat it.
        EXPECT_EQ(table[i].trigger, QLatin1Char('/') + table[i].id);
        EXPECT_EQ(table[i].systemImage, QString::fromUtf8(expected[i].symbol));
        EXPECT_EQ(table[i].actionKind.kind, expected[i].kind);
        EXPECT_EQ(table[i].actionKind.section, expected[i].section);
        EXPECT_FALSE(table[i].title.isEmpty());
        EXPECT_FALSE(table[i].detail.isEmpty());
    }
    // Texts that name no other platform show as written.
    EXPECT_EQ(table[0].title, QStringLiteral("Clipboard History"));
    EXPECT_EQ(table[0].detail, QStringLiteral("Browse and search your session clipboard copies"));
    // These indexes count from 0: 12 is /origins and 13 is /origin, two names for one command that
    // share their description.
    EXPECT_EQ(table[13].detail, table[12].detail);
    EXPECT_EQ(table[20].title, QStringLiteral("Semantic AI Search"));
    // Texts that name the other platform's programs, formats or hardware
    // have their Linux wording.
    EXPECT_EQ(table[1].title, QStringLiteral("Scope to File Manager Folder"));
    EXPECT_EQ(table[3].detail, QStringLiteral("Clean duplicate & near-duplicate files to reclaim disk space"));
    EXPECT_EQ(table[8].detail, QStringLiteral("Clean dormant installers, disk images, and old downloads"));
    // Goes over the whole table, so a new command is covered without being listed here. The search
    // is case-sensitive and looks at title and detail only, not at the symbol names.
    for (const SlashCommandItem& item : table)
        for (const char* word : {"Finder", "DMG", "SSD", "AirDrop", "macOS", "\u2318"}) {
            EXPECT_FALSE(item.title.contains(QString::fromUtf8(word))) << item.title.toStdString();
            EXPECT_FALSE(item.detail.contains(QString::fromUtf8(word))) << item.detail.toStdString();
        }
}

TEST(SlashCommandRegistry, Matching) {
    // Blanks around the query are ignored and so is case, but the slash must come first: "dup" and
    // "find /dup" find nothing. Inner blanks count, so "/clip board" misses "Clipboard".
    struct Case {
        const char* query;
        // Positions in the table counted from 1. For "/cl" row 1 is /paste, found through its
        // title "Clipboard History"; "/d" finds it too, by the last letter of "Clipboard", so a
        // match may lie inside a word.
        QList<int> rows;
    } cases[] = {
        {"/", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"  /  ", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
        {"/D", {1, 2, 3, 4, 5, 9, 10, 11, 18, 19}},
        {"/d", {1, 2, 3, 4, 5, 9, 10, 11, 18, 19}},
        {"/dl", {11}},
        {"/cl", {1, 4, 5, 8, 9}},
        {"/orig", {13, 14, 15, 16}},
        {"/down", {9, 10, 11}},
        {"/zzqx", {}},
        {"find /dup", {}},
        {"/clip board", {}},
        {"dup", {}},
        {"", {}},
        {"/exact", {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // The lists are compared with their order, so matches have to come back in table order and
        // not ranked by how well they fit.
        EXPECT_EQ(rows(SlashCommandRegistry::matching(QString::fromUtf8(c.query))), c.rows);
    }
    // The detail is never searched: "reels" appears only in /clip's detail.
    EXPECT_TRUE(ids(SlashCommandRegistry::matching(QStringLiteral("/reels"))).isEmpty());
}

} // namespace
