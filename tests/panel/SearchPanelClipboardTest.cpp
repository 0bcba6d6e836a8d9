// The panel controller's clipboard-history mode over a real history store
// and an in-memory clipboard: the list the views get, the panel's height,
// keys that move, restore and search from an entry, the offers made when the
// panel opens, and the privacy rules; and the application's root view
// getting the panel's keys and file menu.
#include "PanelFakes.h"

#include "hotkeys/KeyPosition.h"
#include "panel/CommandListRow.h"
#include "panel/PanelChromeBinding.h"
#include "panel/PanelGeometry.h"
#include "panel/PanelHeaderView.h"
#include "panel/PanelKeyPress.h"
#include "panel/PanelResultViews.h"
#include "components/PanelSearchField.h"
#include "panel/SearchPanelBridge.h"
#include "shell/SearchPanelRoot.h"
#include "panel/SearchPanelView.h"
#include "panel/SearchPanelWindow.h"
#include "prefs/PrivacyShieldStore.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

QByteArray png(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Each copy is seen by one poll of the history, as the timer would.
void copyTexts(PanelRig& rig, const QStringList& texts)
{
    for (const QString& text : texts) {
        rig.pasteboard.copyText(text);
        rig.clipboard.checkPasteboard();
    }
}

QStringList clipboardTitles(const PanelChromeState& state)
{
    QStringList out;
    for (const auto& entry : state.clipboardItems) out << entry.previewTitle;
    return out;
}

bool perform(SearchPanelBridge& bridge, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const int position = KeyPosition::of(key, modifiers, 0).value_or(-1);
    return bridge.perform(PanelKeyMap::handle(PanelKeyPress::make(position, modifiers), bridge.keyState()));
}

// The shared shield is off again whatever a test does.
struct ShieldOff {
    ~ShieldOff() { PrivacyShieldStore::shared().setIsActive(false); }
};

} // namespace

TEST(SearchPanelClipboard, TheModeListsTheStoresEntriesAndTheWindowFitsThem)
{
    PanelRig rig;
    copyTexts(rig, {QStringLiteral("Quarterly report"), QStringLiteral("grocery list"),
                    QStringLiteral("REPORT draft"), QStringLiteral("reply to Sam")});
    rig.panel->show(false);
    rig.type(QStringLiteral("/paste "));
    ASSERT_TRUE(rig.panel->isClipboardHistoryMode());
    EXPECT_EQ(rig.panel->query(), QString());

    PanelChromeState state = PanelChromeBinding::state(*rig.panel, {});
    EXPECT_TRUE(state.isClipboardHistoryMode);
    EXPECT_EQ(clipboardTitles(state), (QStringList{QStringLiteral("reply to Sam"), QStringLiteral("REPORT draft"),
                                          QStringLiteral("grocery list"), QStringLiteral("Quarterly report")}));
    EXPECT_EQ(state.clipboardItems.front().kindBadge, QStringLiteral("TEXT"));
    // Four rows: the list's height, not the empty screen's.
    EXPECT_EQ(rig.panel->filteredClipboardCount(), 4);
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 92 + 44 * 4);

    // The field filters the history.
    rig.type(QStringLiteral("rep"));
    state = PanelChromeBinding::state(*rig.panel, {});
    EXPECT_EQ(clipboardTitles(state), (QStringList{QStringLiteral("reply to Sam"), QStringLiteral("REPORT draft"),
                                          QStringLiteral("Quarterly report")}));
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 92 + 44 * 3);
    rig.type(QStringLiteral("zebra"));
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 226);

    // A copy made while the list is open is listed and the panel grows.
    rig.type(QString());
    copyTexts(rig, {QStringLiteral("fresh copy")});
    EXPECT_EQ(rig.panel->filteredClipboardCount(), 5);
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 92 + 44 * 5);

    // The root view the application shows draws the same entries.
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    processEventTurns(5);
    ASSERT_NE(view->section(), nullptr);
    EXPECT_EQ(view->section()->objectName(), QStringLiteral("clipboardHistory"));
    EXPECT_EQ(view->section()->findChildren<CommandListRow*>().size(), 5);

    rig.panel->exitClipboardHistoryMode();
    EXPECT_FALSE(rig.panel->isClipboardHistoryMode());
    EXPECT_TRUE(PanelChromeBinding::state(*rig.panel, {}).clipboardItems.isEmpty());
}

TEST(SearchPanelClipboard, KeysSelectRestoreAndSearchFromAnEntry)
{
    PanelRig rig;
    copyTexts(rig, {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")});
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    rig.panel->show(false);
    rig.panel->enterClipboardHistoryMode(QString());

    EXPECT_TRUE(perform(bridge, Qt::Key_Down));
    EXPECT_TRUE(perform(bridge, Qt::Key_Down));
    EXPECT_TRUE(perform(bridge, Qt::Key_Down));  // stays on the last entry
    EXPECT_EQ(rig.panel->selectedClipboardIndex(), 2);
    EXPECT_EQ(PanelChromeBinding::state(*rig.panel, {}).selectedClipboardIndex, 2);
    EXPECT_TRUE(perform(bridge, Qt::Key_Up));
    ASSERT_EQ(rig.panel->selectedClipboardItem()->text, QStringLiteral("second"));

    // Return puts the entry back and gets out of the way; the write is not
    // recorded as a new copy, so the order stays.
    EXPECT_TRUE(perform(bridge, Qt::Key_Return));
    EXPECT_EQ(rig.pasteboard.contents()->text(), QStringLiteral("second"));
    ASSERT_NE(rig.window->fadeDone, nullptr);
    rig.window->finishFade();
    EXPECT_FALSE(rig.window->isVisible());
    EXPECT_FALSE(rig.panel->isClipboardHistoryMode());
    rig.clipboard.checkPasteboard();
    QStringList order;
    for (const ClipboardHistoryItem& item : rig.clipboard.items()) order << *item.text;
    EXPECT_EQ(order, (QStringList{QStringLiteral("third"), QStringLiteral("second"), QStringLiteral("first")}));

    // A click on a row of the list restores that row's entry.
    rig.panel->show(false);
    rig.panel->enterClipboardHistoryMode(QString());
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    processEventTurns(5);
    const QList<CommandListRow*> rows = view->section()->findChildren<CommandListRow*>();
    ASSERT_EQ(rows.size(), 3);
    Q_EMIT rows[2]->clicked();
    EXPECT_EQ(rig.pasteboard.contents()->text(), QStringLiteral("first"));
    rig.window->finishFade();

    // Shift+Return searches for the entry's text and leaves the mode.
    rig.panel->show(false);
    rig.panel->enterClipboardHistoryMode(QStringLiteral("thi"));
    EXPECT_TRUE(perform(bridge, Qt::Key_Return, Qt::ShiftModifier));
    EXPECT_FALSE(rig.panel->isClipboardHistoryMode());
    EXPECT_EQ(rig.panel->query(), QStringLiteral("third"));
    EXPECT_FALSE(rig.engine.openSearches().empty());
}

TEST(SearchPanelClipboard, OpeningThePanelOffersACopiedPictureOrColour)
{
    ShieldOff restoreShield;
    PanelRig rig;
    rig.pasteboard.copyText(QStringLiteral("  #3a7bd5 "));
    rig.panel->show(false);
    // The open recorded the copy at once and offers its colour.
    ASSERT_EQ(rig.clipboard.items().size(), 1);
    ASSERT_TRUE(rig.panel->clipboardHexColor().has_value());
    EXPECT_EQ(rig.panel->clipboardHexColor()->hex, QStringLiteral("#3A7BD5"));
    EXPECT_EQ(PanelChromeBinding::state(*rig.panel, {}).clipboardHexColor, QStringLiteral("#3A7BD5"));
    // Taking the offer drops it and filters by its colour family.
    PanelChromeBinding::actions(*rig.panel, {}).applyColorFilter(QStringLiteral("#3A7BD5"));
    EXPECT_FALSE(rig.panel->clipboardHexColor().has_value());
    EXPECT_TRUE(rig.panel->query().startsWith(QStringLiteral("color:")));

    // A picture replaces the colour offer, also when the query is kept.
    rig.panel->hide();
    rig.window->finishFade();
    rig.pasteboard.copy([](QMimeData& data) { data.setData(QStringLiteral("image/png"), png(24)); });
    rig.panel->show(true);
    EXPECT_FALSE(rig.panel->clipboardImageAvailable().isNull());
    EXPECT_FALSE(rig.panel->clipboardHexColor().has_value());
    EXPECT_EQ(rig.clipboard.items().front().kindBadge(), QStringLiteral("IMG"));
    rig.panel->searchClipboardImage();
    EXPECT_TRUE(rig.panel->clipboardImageAvailable().isNull());
    EXPECT_FALSE(rig.panel->queryImageThumbnail().isNull());
    EXPECT_EQ(rig.panel->queryImageSourceLabel(), QStringLiteral("Copied Image"));

    // A password manager's copy is neither offered nor recorded.
    rig.panel->hide();
    rig.window->finishFade();
    const qsizetype before = rig.clipboard.items().size();
    rig.pasteboard.copy([](QMimeData& data) {
        data.setText(QStringLiteral("#112233"));
        data.setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
    });
    rig.panel->show(false);
    EXPECT_FALSE(rig.panel->clipboardHexColor().has_value());
    EXPECT_EQ(rig.clipboard.items().size(), before);

    // With the shield on: no offers, no list, nothing recorded.
    rig.pasteboard.copyText(QStringLiteral("#445566"));
    rig.panel->setIsPrivacyShieldActive(true);
    rig.panel->show(false);
    EXPECT_FALSE(rig.panel->clipboardHexColor().has_value());
    EXPECT_EQ(rig.clipboard.items().size(), before);
    rig.panel->enterClipboardHistoryMode(QString());
    EXPECT_EQ(rig.panel->filteredClipboardCount(), 0);
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 226);
}

TEST(SearchPanelClipboard, TheHistorySwitchedOffListsNothing)
{
    PanelRig rig;
    copyTexts(rig, {QStringLiteral("one"), QStringLiteral("two")});
    rig.panel->show(false);
    rig.panel->enterClipboardHistoryMode(QString());
    EXPECT_EQ(rig.panel->filteredClipboardCount(), 2);
    rig.clipboardOn = false;
    PanelChromeState state = PanelChromeBinding::state(*rig.panel, {});
    EXPECT_FALSE(state.clipboardHistoryEnabled);
    EXPECT_TRUE(state.clipboardItems.isEmpty());
    // The next poll stops the history and empties it.
    rig.clipboard.checkPasteboard();
    EXPECT_TRUE(rig.clipboard.items().isEmpty());
    EXPECT_DOUBLE_EQ(rig.window->frame().height(), 226);
}

TEST(SearchPanelClipboard, TheApplicationsRootViewGetsThePanelsKeys)
{
    PanelRig rig;
    copyTexts(rig, {QStringLiteral("older"), QStringLiteral("newer")});
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    rig.panel->show(false);
    SearchPanelWindow window(*rig.panel);
    std::unique_ptr<SearchPanelView> view(SearchPanelRoot::make(*rig.panel, nullptr));
    bridge.watchKeys(window, view.get());
    PanelSearchField* field = view->header()->field();
    ASSERT_NE(field, nullptr);

    rig.panel->enterClipboardHistoryMode(QString());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(field, &down);
    EXPECT_EQ(rig.panel->selectedClipboardIndex(), 1);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(field, &escape);
    EXPECT_FALSE(rig.panel->isClipboardHistoryMode());

    // A secondary click on a result of that view opens the file menu.
    auto* results = view->findChild<PanelResultViews*>();
    ASSERT_NE(results, nullptr);
    Q_EMIT results->contextMenuRequested(ResultRow::fromFile(QStringLiteral("/tmp/panel/a.txt"), FileKind::doc),
                                         QPoint(20, 20), nullptr);
    QMenu* menu = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible()) menu = shown;
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->actions().isEmpty());
    menu->close();
    processEventTurns(5);
}
