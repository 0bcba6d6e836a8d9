// The menu over the panel: it follows the two notifications the panel's
// keys post, a click on the dimming layer or the close button closes it,
// it hands the keyboard back, its list keeps to its bound, the panel's
// bridge posts the notifications while the menu is open, every key the menu
// prints runs its item, and the panel's factory offers only the sheets the
// panel has.
#include "QuickActionsFixture.h"

#include "assembly/QuickActionPanel.h"
#include "hotkeys/KeyPosition.h"
#include "panel/PanelFakes.h"
#include "panel/PanelKeyMap.h"
#include "panel/PanelKeyPress.h"
#include "panel/PanelSheetPresenter.h"
#include "panel/SearchPanelBridge.h"
#include "prefs/CoreNotifications.h"
#include "quickactions/QuickActionList.h"
#include "quickactions/QuickActionMenuView.h"

#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <QDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

void click(QWidget* widget, const QPoint& at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void postMove(const QVariant& steps)
{
    NotificationCenter::defaultCenter().post(QuickActionMenu::moveNotification, {{CoreNotifications::objectKey, steps}});
}

} // namespace

TEST(QuickActionMenuView, FollowsTheNotificationsAndClosesByClick)
{
    QuickRig rig;
    QWidget host;
    host.resize(780, 520);
    auto* field = new QLineEdit(&host);
    host.show();
    field->setFocus();
    const ResultRow row = quickRow(rig.temp.write("notes.txt", "x"), FileKind::doc);
    auto* view = new QuickActionMenuView(rig.menu(row), &host);
    view->show();
    view->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(view->size(), host.size());
    EXPECT_EQ(view->menu().selectedActionID(), "open");
    // The keyboard stays with the field.
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), field);
    }

    postMove(1);
    postMove(1);
    EXPECT_EQ(view->menu().selectedActionID(), view->menu().flatItems()[2].id);
    postMove(QStringLiteral("down"));
    EXPECT_EQ(view->menu().selectedActionID(), view->menu().flatItems()[2].id);
    NotificationCenter::defaultCenter().post(QuickActionMenu::confirmNotification);
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "quickLook " + row.url}));

    // The close button and the dimming layer close; a click on the card does not.
    rig.calls.clear();
    click(view, view->cardRect().center().toPoint());
    EXPECT_TRUE(rig.calls.isEmpty());
    click(view, view->closeButtonRect().center().toPoint());
    click(view, QPoint(5, 5));
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "dismiss"}));

    // Gone, it follows nothing.
    delete view;
    postMove(1);
    NotificationCenter::defaultCenter().post(QuickActionMenu::confirmNotification);
    EXPECT_EQ(rig.calls.size(), 2);
}

TEST(QuickActionMenuView, ListKeepsToItsBoundAndScrollsToTheSelection)
{
    QuickRig rig;
    QWidget host;
    host.resize(780, 200);  // bound: max(140, 200 - 96) = 140
    host.show();
    auto* view = new QuickActionMenuView(rig.menu(quickRow(rig.temp.write("IMG_2.png", "x"), FileKind::image)), &host);
    view->show();
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->height(), 140);
    EXPECT_GT(view->list()->height(), 140);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    postMove(1000);
    EXPECT_EQ(view->menu().selectedActionID(), "trash");
    const QRect last = view->list()->rowRect("trash");
    const int top = scroll->verticalScrollBar()->value();
    EXPECT_GE(last.top(), top);
    EXPECT_LE(last.bottom(), top + scroll->viewport()->height());

    // A click on a row runs it.
    rig.calls.clear();
    postMove(-1000);
    const QRect first = view->list()->rowRect("open");
    click(view->list(), first.center());
    EXPECT_EQ(rig.calls.value(0), "dismiss");
    EXPECT_TRUE(rig.calls.value(1).startsWith("open "));
    delete view;
}

TEST(QuickActionMenuView, TheHighlightStaysInViewStepByStepAndWhenTheWindowShrinks)
{
    QuickRig rig;
    QWidget host;
    host.resize(780, 200);
    host.show();
    auto* view = new QuickActionMenuView(rig.menu(quickRow(rig.temp.write("IMG_3.png", "x"), FileKind::image)), &host);
    view->show();
    auto* scroll = view->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const auto inView = [&] {
        const QRect row = view->list()->rowRect(*view->menu().selectedActionID());
        const int top = scroll->verticalScrollBar()->value();
        return row.top() >= top && row.bottom() <= top + scroll->viewport()->height();
    };
    // Down one row at a time past the last visible one, then back up.
    const std::size_t count = view->menu().flatItems().size();
    for (std::size_t i = 1; i < count; ++i) {
        postMove(1);
        EXPECT_TRUE(inView()) << "down to " << view->menu().selectedActionID()->toStdString();
    }
    for (std::size_t i = 1; i < count; ++i) {
        postMove(-1);
        EXPECT_TRUE(inView()) << "up to " << view->menu().selectedActionID()->toStdString();
    }

    // Tall enough for every row, the last one highlighted; then the window
    // gets short and the list scrolls.
    host.resize(780, 900);
    view->resize(host.size());
    postMove(1000);
    ASSERT_EQ(scroll->verticalScrollBar()->value(), 0);
    host.resize(780, 220);
    view->resize(host.size());
    EXPECT_GT(view->list()->height(), scroll->viewport()->height());
    EXPECT_TRUE(inView());
    delete view;
}

TEST(QuickActionMenuView, PanelKeysPostTheMenuNotifications)
{
    PanelRig rig;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    QStringList posted;
    QList<QVariant> objects;
    ObserverToken token = NotificationCenter::defaultCenter().addObserver(
        QString(), [&](const QString& name, const NotificationCenter::Payload& payload) {
            if (!name.startsWith("Tallowmere.quickActionMenu")) return;
            posted << name;
            objects << payload.value(CoreNotifications::objectKey);
        });
    // Only while the menu is open do the arrows and Return go to it.
    EXPECT_FALSE(bridge.keyState().quickActionMenuOpen);
    rig.panel->setQuickActionTarget(quickRow(QStringLiteral("/tmp/quick/a.txt"), FileKind::doc));
    const PanelKeyState open = bridge.keyState();
    EXPECT_TRUE(open.quickActionMenuOpen);
    const auto press = [](int key) {
        PanelKeyPress p;
        p.key = key;
        return p;
    };
    EXPECT_TRUE(bridge.perform(PanelKeyMap::handle(press(KeyPosition::Up), open)));
    EXPECT_TRUE(bridge.perform(PanelKeyMap::handle(press(KeyPosition::Return), open)));
    EXPECT_EQ(posted, QStringList({"Tallowmere.quickActionMenuMove", "Tallowmere.quickActionMenuConfirm"}));
    EXPECT_EQ(QuickActionMenu::stepCount(objects.value(0)), -1);

    // The key table while the menu is open: modifiers swallow the arrows and
    // Return, Esc with any and Ctrl+K close, Ctrl+Q goes on to quit, every
    // other key is swallowed (typing never reaches the search field).
    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        PanelCommand command;
        bool consumed;
        int argument;
    };
    const Qt::KeyboardModifiers none{};
    for (const Key& k : {Key{KeyPosition::Down, none, PanelCommand::quickActionMenuMove, true, 1},
                         Key{KeyPosition::Up, Qt::ShiftModifier, PanelCommand::none, true, 0},
                         Key{KeyPosition::Down, Qt::ControlModifier, PanelCommand::none, true, 0},
                         Key{KeyPosition::KeypadEnter, Qt::KeypadModifier, PanelCommand::quickActionMenuConfirm, true, 0},
                         Key{KeyPosition::Return, Qt::AltModifier, PanelCommand::none, true, 0},
                         Key{KeyPosition::Escape, Qt::ShiftModifier | Qt::ControlModifier, PanelCommand::closeQuickActionMenu, true, 0},
                         Key{KeyPosition::K, Qt::ControlModifier, PanelCommand::closeQuickActionMenu, true, 0},
                         Key{KeyPosition::K, Qt::ControlModifier | Qt::ShiftModifier, PanelCommand::none, true, 0},
                         Key{KeyPosition::Q, Qt::ControlModifier, PanelCommand::none, false, 0},
                         Key{KeyPosition::A, none, PanelCommand::none, true, 0}}) {
        const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::make(k.key, k.modifiers), open);
        SCOPED_TRACE(k.key);
        EXPECT_EQ(outcome.command, k.command);
        EXPECT_EQ(outcome.consumed, k.consumed);
        if (k.command == PanelCommand::quickActionMenuMove) EXPECT_EQ(outcome.argument, k.argument);
    }
    rig.panel->setQuickActionTarget(std::nullopt);
    EXPECT_FALSE(bridge.keyState().quickActionMenuOpen);
}

// With the menu open, every key printed beside an item runs that item: the
// panel's key table turns the press into the item's key, the bridge posts
// it and the menu runs the item. Return runs the highlighted item, the
// first ("Open") as the menu opens.
TEST(QuickActionMenuView, EveryKeyTheMenuPrintsRunsItsItem)
{
    QuickRig rig;
    PanelRig panel;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*panel.panel);
    struct Key {
        const char* id;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Qt::KeyboardModifiers none{};
    const Qt::KeyboardModifiers ctrl{Qt::ControlModifier};
    const Qt::KeyboardModifiers alt{Qt::AltModifier};
    const Key keys[] = {
        {"open", Qt::Key_Return, none},
        {"finder", Qt::Key_Return, ctrl},
        {"quicklook", Qt::Key_Space, none},
        {"pip", Qt::Key_P, ctrl},
        {"editor", Qt::Key_E, ctrl},
        {"terminal", Qt::Key_T, ctrl},
        {"visualSimilar", Qt::Key_S, ctrl},
        {"smartRename", Qt::Key_R, alt},
        {"cutout", Qt::Key_B, ctrl | alt},
        {"pdfCut", Qt::Key_X, ctrl | Qt::ShiftModifier},
        {"stage", Qt::Key_D, alt},
        {"bin", Qt::Key_B, ctrl},
        {"move", Qt::Key_M, alt},
        {"newFolder", Qt::Key_N, ctrl | Qt::MetaModifier},
        {"duplicate", Qt::Key_D, ctrl},
        {"copyFile", Qt::Key_C, ctrl},
        {"copyPath", Qt::Key_P, alt},
        {"copyCitation", Qt::Key_C, ctrl | Qt::ShiftModifier},
        {"trash", Qt::Key_Backspace, ctrl},
    };
    QWidget host;
    host.resize(780, 520);
    host.show();
    const QString picture = rig.temp.write("beach.png", "x");
    QStringList pressedIDs;
    for (const ResultRow& row : {quickRow(picture, FileKind::image),
                                 quickRow(rig.temp.write("report.pdf", "x"), FileKind::pdf, QStringLiteral("a passage")),
                                 quickRow(rig.temp.write("main.cpp", "x"), FileKind::code)}) {
        SCOPED_TRACE(row.name.toStdString());
        auto* view = new QuickActionMenuView(rig.menu(row), &host);
        view->show();
        PanelKeyState open;
        open.quickActionMenuOpen = true;
        open.quickActionKeys = view->menu().printedKeys();
        for (const QuickActionItem& item : view->menu().flatItems()) {
            if (item.shortcut.isEmpty()) continue;
            const auto key = std::find_if(std::begin(keys), std::end(keys),
                                          [&](const Key& k) { return item.id == QLatin1String(k.id); });
            ASSERT_NE(key, std::end(keys)) << item.id.toStdString() << " prints a key the table lacks";
            const QKeyEvent event(QEvent::KeyPress, key->key, key->modifiers);
            const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(event), open);
            EXPECT_TRUE(outcome.consumed) << key->id;
            if (item.id == "open") {
                EXPECT_EQ(outcome.command, PanelCommand::quickActionMenuConfirm);
                continue;
            }
            EXPECT_EQ(outcome.command, PanelCommand::quickActionMenuKey) << key->id;
            EXPECT_EQ(view->menu().itemForKey(open.quickActionKeys.value(outcome.argument)), item.id) << key->id;
            pressedIDs << item.id;
        }
        delete view;
    }
    // The rows show every item of the table.
    for (const Key& key : keys)
        if (QLatin1String(key.id) != QLatin1String("open")) EXPECT_TRUE(pressedIDs.contains(key.id)) << key.id;

    // Pressed for real: the bridge posts the key and the menu runs its item.
    const ResultRow row = quickRow(picture, FileKind::image);
    auto* view = new QuickActionMenuView(rig.menu(row), &host);
    view->show();
    PanelKeyState open;
    open.quickActionMenuOpen = true;
    open.quickActionKeys = view->menu().printedKeys();
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        rig.calls.clear();
        const QKeyEvent event(QEvent::KeyPress, key, modifiers);
        EXPECT_TRUE(bridge.perform(PanelKeyMap::handle(PanelKeyPress::from(event), open)));
    };
    press(Qt::Key_Space, none);
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "quickLook " + picture}));
    press(Qt::Key_Return, ctrl);
    EXPECT_EQ(rig.calls, QStringList({"dismiss", "reveal " + picture}));
    press(Qt::Key_P, alt);
    EXPECT_EQ(rig.clipboardText(), picture);
    EXPECT_EQ(rig.calls, QStringList({"dismiss"}));
    press(Qt::Key_D, alt);
    EXPECT_TRUE(rig.shelf->isStaged(row));
    // A key no item prints does nothing.
    press(Qt::Key_A, none);
    EXPECT_TRUE(rig.calls.isEmpty());
    delete view;
}

TEST(QuickActionMenuView, ThePanelsFactoryOffersOnlyItsSheets)
{
    PanelRig rig;
    QWidget host;
    host.resize(780, 520);
    host.show();
    PanelSheetPresenter::setMenuFactory(
        [](SearchPanelController& panel, const ResultRow& row, QWidget* parent, std::function<void()>) {
            return QuickActionMenuView::make(QuickActionPanel::link(panel), row, parent);
        });
    PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder,
                                         [](SearchPanelController&, const ResultRow&, QWidget* parent) { return new QDialog(parent); });
    {
        PanelSheetPresenter presenter(*rig.panel, &host);
        TempFolder temp;
        const ResultRow row = quickRow(temp.write("plan.pdf", "x"), FileKind::pdf);
        rig.panel->setQuickActionTarget(row);
        auto* view = qobject_cast<QuickActionMenuView*>(presenter.menu());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->geometry(), host.rect());
        const QStringList offered = ids(view->menu().flatItems());
        for (const char* present : {"move", "pip", "bin", "share"}) EXPECT_TRUE(offered.contains(present)) << present;
        // The PDF cut is offered only with the panel's sheet.
        for (const char* missing : {"pdfCut", "smartRename", "editor"})
            EXPECT_FALSE(offered.contains(missing)) << missing;

        // Without its sheet the collection item only closes the menu.
        view->menu().pointerEntered("bin");
        view->menu().confirm();
        EXPECT_FALSE(rig.panel->quickActionTarget().has_value());
        EXPECT_FALSE(rig.panel->saveToBinTarget().has_value());
        rig.panel->setQuickActionTarget(row);
        view = qobject_cast<QuickActionMenuView*>(presenter.menu());
        ASSERT_NE(view, nullptr);

        // The move item closes the menu and opens the panel's sheet for the row.
        view->menu().pointerEntered("move");
        view->menu().confirm();
        EXPECT_FALSE(rig.panel->quickActionTarget().has_value());
        ASSERT_TRUE(rig.panel->moveToFolderTarget().has_value());
        EXPECT_EQ(rig.panel->moveToFolderTarget()->id, row.id);
        rig.panel->setMoveToFolderTarget(std::nullopt);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    PanelSheetPresenter::setMenuFactory({});
    PanelSheetPresenter::setSheetFactory(PanelSheetKind::moveToFolder, {});
}
