// Every text the string table shows and every menu and key hint the
// application draws, walked for the other platform's words and key glyphs:
// a Linux user reads "Preview", "Properties", "Show in File Manager" and
// "Ctrl+Shift+P", never the names and symbols of another desktop. The menu
// bar's menus are opened as a user would open them, so the items that a
// selection adds are walked too.
#include "MenuBarRig.h"

#include "Platform/StringTable.h"
#include "companion/StatusMenuController.h"
#include "components/StudioViewMode.h"
#include "files/ContextualFileActionResolver.h"
#include "files/FileContextMenu.h"
#include "onboarding/FeatureGuideContent.h"
#include "components/KeyboardShortcutsCheatSheet.h"
#include "onboarding/ReadyStepView.h"
#include "onboarding/WelcomeStepView.h"
#include "panel/PanelKeyMap.h"
#include "quickactions/QuickActionMenu.h"
#include "settings/ShortcutsPane.h"
#include "files/SelectionActions.h"
#include "support/ScopedDesktop.h"

#include <QRegularExpression>

namespace {

// The other platform's words (whole words) and its key symbols.
const QRegularExpression& otherPlatform() {
    static const QRegularExpression words(QString::fromUtf8(
        "[⌘⌥⌫⇧⌃↩]|\\bFinder\\b|Quick Look|\\bDock\\b|Spotlight|Get Info|Desktop Picture|Bring All to Front|"
        "\\bMeta\\+|\\bOption\\b|\\bCommand\\b|\\bmacOS\\b|\\bMac\\b|AirDrop|[Hh]andoff|\\bAPFS\\b|Touch ID|"
        "/Applications|Menu Bar Icon|\\bPiP\\b"));
    return words;
}

// Collects texts with where they were found; reports every offender at once.
struct Walk {
    void add(const QString& where, const QString& text) {
        const QRegularExpressionMatch match = otherPlatform().match(text);
        if (match.hasMatch())
            offenders << QStringLiteral("%1: \"%2\" (%3)").arg(where, text, match.captured());
        ++seen;
    }
    void addMenu(const QString& where, QMenu* menu, MenuBarRig* rig = nullptr) {
        if (rig) rig->open(menu);
        Q_EMIT menu->aboutToShow();
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            const QString path = where + QLatin1Char('/') + action->text();
            add(path, action->text());
            add(path + QStringLiteral(" (tooltip)"), action->toolTip());
            // The key as the menu draws it.
            add(path + QStringLiteral(" (key)"), action->shortcut().toString(QKeySequence::NativeText));
            if (action->menu()) addMenu(path, action->menu(), rig);
        }
    }
    void addItems(const QString& where, const std::vector<SelectionAction>& items) {
        for (const SelectionAction& item : items) {
            if (item.isSeparator()) continue;
            add(where + QLatin1Char('/') + item.title, item.title + QLatin1Char(' ') + item.shortcut);
            addItems(where + QLatin1Char('/') + item.title, item.submenu);
        }
    }
    QStringList offenders;
    int seen = 0;
};

} // namespace

TEST(LinuxWords, StringTableShowsNoOtherPlatformWord) {
    Walk walk;
    for (const QString& text : StringTable::shownTexts()) walk.add(QStringLiteral("table"), text);
    EXPECT_GT(walk.seen, 100);
    EXPECT_TRUE(walk.offenders.isEmpty()) << walk.offenders.join(QLatin1Char('\n')).toStdString();
}

TEST(LinuxWords, MenusAndKeyHintsShowNoOtherPlatformWord) {
    // The wallpaper item shows where the desktop can take it; walk it too.
    const ScopedDesktop gnome("GNOME");
    Walk walk;
    MenuBarRig rig;
    std::vector<ResultRow> rows{rig.row(QStringLiteral("beach.png"), FileKind::image),
                                rig.row(QStringLiteral("clip.mp4"), FileKind::video),
                                rig.row(QStringLiteral("deal.pdf"), FileKind::pdf)};
    // Each selection in turn: a picture, a video, a PDF, and two files.
    for (const std::vector<int>& selected : std::vector<std::vector<int>>{{0}, {1}, {2}, {0, 2}}) {
        rig.show(rows, selected);
        for (QAction* top : rig.bar->actions())
            if (top->menu()) walk.addMenu(top->text(), top->menu(), &rig);
    }

    // The result menu, the panel's menus for a picture, a video, a PDF and
    // a folder.
    ResultRow folder = rig.row(QStringLiteral("folder/inside.txt"));
    folder.url = folder.folder;
    folder.isFolder = true;
    rows.push_back(folder);
    SelectionFacts facts;
    facts.tags = SelectionActions::tagsFor({}, [](const QString&) { return false; });
    for (const ResultRow& row : rows) {
        const QString path = row.url;
        walk.addItems(QStringLiteral("result menu"), SelectionActions::items(ContextualFileActionResolver(row, {}), facts));
        for (const SelectionAction& entry :
             FileContextMenu::entries(path, QStringLiteral("Open"), {}, FileContextMenu::factsFor(path, path)))
            walk.add(QStringLiteral("panel menu"), entry.title + QLatin1Char(' ') + entry.shortcut);
        QuickActionMenu quick(row, false, 600, {}, {});
        for (const QuickActionItem& item : quick.flatItems())
            walk.add(QStringLiteral("panel quick actions"), item.title + QLatin1Char(' ') + item.shortcut);
    }

    // The tray's menu.
    StatusMenuController tray(rig.app->model());
    walk.addMenu(QStringLiteral("tray"), tray.contextMenu());

    // Key hints: the panel's keys, the view modes, the shortcut sheet, the
    // settings' reference, the feature guide and the first-run window.
    for (const PanelKeyBinding& binding : PanelKeyMap::bindings())
        walk.add(QStringLiteral("panel key"), binding.keys + QLatin1Char(' ') + binding.what);
    for (StudioViewMode mode : {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns,
                                StudioViewMode::gallery})
        walk.add(QStringLiteral("view mode"), StudioViewModes::tooltip(mode));
    // The sheet's groups as it shows them.
    for (const auto& group : KeyboardShortcutsCheatSheet::groups(std::nullopt)) {
        walk.add(QStringLiteral("shortcut sheet"), group.title);
        for (const auto& [keys, what] : group.items) walk.add(QStringLiteral("shortcut sheet"), keys + QLatin1Char(' ') + what);
    }
    for (const ShortcutsPane::ReferenceRow& row : ShortcutsPane::reference())
        walk.add(QStringLiteral("settings shortcuts"), row.keys.join(QLatin1Char('+')) + QLatin1Char(' ') +
                                                           StringTable::localized(row.title));
    for (const FeatureGuideContent::ShortcutCard& card : FeatureGuideContent::shortcutCards())
        // The caps are drawn as written.
        walk.add(QStringLiteral("feature guide"), card.keys.join(QLatin1Char(' ')) +
                                                      QLatin1Char(' ') + StringTable::localized(card.label) +
                                                      QLatin1Char(' ') + StringTable::localized(card.desc));
    for (const FeatureGuideContent::SearchTip& tip : FeatureGuideContent::searchTips())
        walk.add(QStringLiteral("feature guide"), StringTable::localized(tip.detail));
    for (const ReadyStepView::Shortcut& shortcut : ReadyStepView::shortcuts)
        walk.add(QStringLiteral("ready step"), StringTable::localized(QString::fromUtf8(shortcut.key)) +
                                                   QLatin1Char(' ') +
                                                   StringTable::localized(QString::fromUtf8(shortcut.description)));
    for (const WelcomeStepView::Feature& feature : WelcomeStepView::features)
        walk.add(QStringLiteral("welcome step"), QString::fromUtf8(feature.symbol) + QLatin1Char(' ') +
                                                     StringTable::localized(QString::fromUtf8(feature.title)) +
                                                     QLatin1Char(' ') +
                                                     StringTable::localized(QString::fromUtf8(feature.detail)));
    EXPECT_GT(walk.seen, 300);
    EXPECT_TRUE(walk.offenders.isEmpty()) << walk.offenders.join(QLatin1Char('\n')).toStdString();
}

// "Set as Wallpaper" is offered where the desktop's wallpaper setting can be
// reached (GNOME, Plasma) and nowhere else, in every menu that has it.
TEST(LinuxWords, WallpaperOfferedOnlyWhereItCanBeSet) {
    MenuBarRig rig;
    const ResultRow picture = rig.row(QStringLiteral("beach.png"), FileKind::image);
    rig.show({picture}, {0});
    SelectionFacts facts;
    facts.tags = SelectionActions::tagsFor({}, [](const QString&) { return false; });
    for (const char* desktop : {"GNOME", "KDE", "openbox", ""}) {
        SCOPED_TRACE(desktop);
        const ScopedDesktop session(desktop);
        const bool offered = std::string(desktop) == "GNOME" || std::string(desktop) == "KDE";
        const QString result = SelectionActions::dump(SelectionActions::items(ContextualFileActionResolver(picture, {}), facts));
        EXPECT_EQ(result.contains(QStringLiteral("Set as Wallpaper")), offered) << result.toStdString();
        QStringList panel;
        for (const SelectionAction& entry : FileContextMenu::entries(picture.url, QStringLiteral("Open"), {},
                                                                   FileContextMenu::factsFor(picture.url, picture.url)))
            panel << entry.title;
        EXPECT_EQ(panel.contains(QStringLiteral("Set as Wallpaper")), offered) << panel.join(u'|').toStdString();
        rig.open(rig.builder.itemMenu);
        QAction* item = MenuBarRig::item(rig.builder.itemMenu, QStringLiteral("Set as Wallpaper"));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isVisible(), offered);
    }
}
