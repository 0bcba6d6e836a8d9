// The cheat sheet's table in this desktop's key names (its commands' keys
// are checked against the menu bar in tests/menus), its first row
// following the summon hot key (also while the sheet is open), and its
// closing keys.
#include "components/KeyboardShortcutsCheatSheet.h"

#include "appcore/AppModel.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using Sheet = KeyboardShortcutsCheatSheet;

TEST(KeyboardShortcutsCheatSheet, KeyTextsUseTheDesktopsModifierNames)
{
    const std::pair<const char*, const char*> cases[] = {
        {"\u21E7\u2318Space", "Ctrl+Shift+Space"},
        {"\u2318\u2325S", "Ctrl+Alt+S"},
        {"\u2325\u2318D", "Ctrl+Alt+D"},
        {"\u2318[ / \u2318]", "Ctrl+[ / Ctrl+]"},
        {"\u2318+ / \u2318-", "Ctrl++ / Ctrl+-"},
        {"\u2303\u23181 / \u2303\u23182", "Super+Ctrl+1 / Super+Ctrl+2"},
        {"\u21A9", "Enter"},
        {"\u2318\u21A9", "Ctrl+Enter"},
        {"Tab / \u21E7Tab", "Tab / Shift+Tab"},
        {"\u2193 \u2191 \u2190 \u2192", "\u2193 \u2191 \u2190 \u2192"},
        {"\u2318\u232B / \u2318Z", "Ctrl+Backspace / Ctrl+Z"},
        {"Ctrl+Alt+Space", "Ctrl+Alt+Space"},  // a hot key already in these words
        {"\u2318", "\u2318"},                   // a lone symbol is no combination
    };
    for (const auto& [mac, desktop] : cases)
        EXPECT_EQ(Sheet::desktopKeys(QString::fromUtf8(mac)), QString::fromUtf8(desktop)) << mac;
}

TEST(KeyboardShortcutsCheatSheet, ThreeFixedColumnsOfThirtyRows)
{
    const auto groups = Sheet::groups(std::nullopt);
    ASSERT_EQ(groups.size(), 3u);
    const std::tuple<const char*, const char*, size_t> heads[] = {
        {"Navigation & View", "location.fill", 8},
        {"File Actions & Staging", "doc.fill", 12},
        {"Tools & Drawers", "wrench.and.screwdriver.fill", 10}};
    for (size_t i = 0; i < 3; ++i) {
        const auto& [title, icon, rows] = heads[i];
        EXPECT_EQ(groups[i].title, title);
        EXPECT_EQ(groups[i].icon, icon);
        EXPECT_EQ(groups[i].items.size(), rows);
        QSet<QString> keys;
        for (const auto& [key, description] : groups[i].items) {
            EXPECT_FALSE(keys.contains(key)) << key.toStdString();
            keys.insert(key);
            for (QChar symbol : {QChar(0x2318), QChar(0x2325), QChar(0x2303), QChar(0x21E7), QChar(0x21A9), QChar(0x232B)})
                EXPECT_FALSE(key.contains(symbol)) << key.toStdString();
            EXPECT_FALSE(description.contains("Finder")) << description.toStdString();
        }
    }
    EXPECT_EQ(groups[0].items[0], (std::pair<QString, QString>{"Ctrl+Shift+Space", "Open Tallow Bar"}));
    EXPECT_EQ(groups[0].items[2], (std::pair<QString, QString>{"\u2193 \u2191 \u2190 \u2192", "Navigate search results"}));
    EXPECT_EQ(groups[1].items[1], (std::pair<QString, QString>{"Ctrl+Enter", "Show in File Manager"}));
    EXPECT_EQ(groups[1].items[11], (std::pair<QString, QString>{"Del / Ctrl+Z", "Move to Trash / Undo Trash"}));
    EXPECT_EQ(groups[2].items[1].first, "Ctrl+Shift+1 / Ctrl+Shift+2 / Ctrl+Shift+3 / Ctrl+Shift+4");
    EXPECT_EQ(groups[2].items[9], (std::pair<QString, QString>{"Ctrl+/", "Show / Hide this cheat sheet"}));
    EXPECT_EQ(Sheet::groups(QStringLiteral("Ctrl+Alt+K"))[0].items[0].first, "Ctrl+Alt+K");
    EXPECT_EQ(Sheet::groups(QString())[0].items[0].first, "Ctrl+Shift+Space");
}

TEST(KeyboardShortcutsCheatSheet, TheFirstRowFollowsTheHotKeyWhileOpen)
{
    AppModel model{AppSettings{}};
    Sheet sheet(&model);
    sheet.show();
    EXPECT_EQ(sheet.size(), QSize(720, 460));
    EXPECT_EQ(sheet.firstKeyShown(), "Ctrl+Shift+Space");
    model.setHotkey(QStringLiteral("Ctrl+Alt+Space"));
    EXPECT_EQ(sheet.firstKeyShown(), "Ctrl+Alt+Space");
    model.setHotkey(std::nullopt);
    EXPECT_EQ(sheet.firstKeyShown(), "Ctrl+Shift+Space");
    Sheet without(nullptr);
    EXPECT_EQ(without.firstKeyShown(), "Ctrl+Shift+Space");
}

TEST(KeyboardShortcutsCheatSheet, EscapeDoneAndTheCrossEachCloseIt)
{
    for (const char* way : {"escape", "done", "cross"}) {
        SCOPED_TRACE(way);
        Sheet sheet(nullptr);
        int finished = 0;
        QObject::connect(&sheet, &QDialog::finished, [&finished] { ++finished; });
        sheet.open();
        const QString which(way);
        if (which == "escape") {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(&sheet, &press);
        } else if (which == "done") {
            sheet.findChild<QPushButton*>(QStringLiteral("done"))->click();
        } else {
            sheet.findChild<QToolButton*>(QStringLiteral("closeCross"))->click();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(sheet.isVisible());
    }
}

TEST(KeyboardShortcutsCheatSheet, EveryDescriptionIsShownWhole)
{
    // The Linux key names are wider than the other platform's glyphs: a
    // description wraps beside its keys rather than being cut to a few letters.
    Sheet sheet(nullptr);
    sheet.show();
    QCoreApplication::processEvents();
    const QList<QLabel*> descriptions = sheet.findChildren<QLabel*>(QStringLiteral("description"));
    ASSERT_FALSE(descriptions.isEmpty());
    for (const QLabel* label : descriptions) {
        SCOPED_TRACE(label->text().toStdString());
        ASSERT_GT(label->width(), 0);
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000),
                                                               Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_LE(needed.width(), label->width());
    }
}

} // namespace
