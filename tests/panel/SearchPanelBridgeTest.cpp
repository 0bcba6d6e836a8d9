// The search panel's window with its root view and the bridge to the
// controller, on the offscreen platform: keys typed into the field search,
// arrow keys move the selection, and Ctrl+Backspace while typing deletes a
// word of the query and leaves the top result where it is.
#include "PanelFakes.h"

#include "panel/PanelHeaderView.h"
#include "components/PanelSearchField.h"
#include "shell/SearchPanel.h"
#include "panel/SearchPanelBridge.h"
#include "panel/SearchPanelWindow.h"
#include "support/EventLoopWaits.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

void pressAndSettle(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    processEventTurns(5);
}

void typeInto(QWidget* field, const QString& text)
{
    for (QChar c : text) pressAndSettle(field, c.isLetter() ? Qt::Key_A + (c.toLower().unicode() - 'a') : Qt::Key_Space,
                               Qt::NoModifier, QString(c));
}
} // namespace

TEST(SearchPanelBridge, TypingSearchesAndCtrlBackspaceNeverTrashesTheTopResult)
{
    QTemporaryDir folder;
    const QString top = folder.filePath(QStringLiteral("report-2024.txt"));
    const QString second = folder.filePath(QStringLiteral("report-2023.txt"));
    for (const QString& path : {top, second}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("quarterly report");
    }

    PanelRig rig;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    SearchPanelWindow* window = nullptr;
    rig.panel->setWindowFactory([&](SearchPanelController& controller) -> std::unique_ptr<PanelWindowPort> {
        auto made = SearchPanel::makeWindow(controller, nullptr);
        window = made.get();
        return made;
    });
    rig.panel->show(false);
    ASSERT_NE(window, nullptr);
    processEventTurns(5);
    auto* header = window->findChild<PanelHeaderView*>();
    ASSERT_NE(header, nullptr);
    PanelSearchField* field = header->field();
    ASSERT_NE(field, nullptr);

    typeInto(field, QStringLiteral("quarterly report"));
    EXPECT_EQ(rig.panel->query(), QStringLiteral("quarterly report"));
    // Ctrl+Z undoes the typing while the field can, and a file action only
    // when there is one.
    EXPECT_TRUE(bridge.keyState().fieldCanUndo);
    EXPECT_FALSE(bridge.keyState().canUndoFileAction);
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({top, second}));
    rig.clock.advance(0.2);
    processEventTurns(5);
    ASSERT_EQ(rig.panel->rows().size(), 2);
    EXPECT_EQ(rig.panel->selection(), top);
    EXPECT_FALSE(rig.panel->navigated());

    // Ctrl+Backspace while typing: the field loses its last word, the
    // file stays.
    pressAndSettle(field, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_TRUE(QFile::exists(top));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_EQ(rig.panel->query(), QStringLiteral("quarterly "));

    // Down moves to the rows by hand.
    rig.engine.answerSearch(rig.engine.openSearches().back(), hitsAt({top, second}));
    rig.clock.advance(0.2);
    processEventTurns(5);
    pressAndSettle(field, Qt::Key_Down);
    EXPECT_TRUE(rig.panel->navigated());
    EXPECT_EQ(rig.panel->selection(), second);

    // Ctrl+O continues the same search in the browsing window.
    QStringList continued;
    bridge.openInWindow_ = [&](const QString& query) { continued << query; };
    pressAndSettle(field, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(continued, QStringList{QStringLiteral("quarterly ")});
}

// Escape on the panel, typed or empty, closes the panel and nothing else:
// the application's other windows are left as they are (no window is
// minimised on the panel's account).
TEST(SearchPanelBridge, EscapeClosesThePanelAndLeavesTheOtherWindows)
{
    PanelRig rig;
    QWidget other;
    other.resize(240, 160);
    other.show();
    SearchPanelController panel(rig.engine, rig.host, rig.clock);
    SearchPanelWindow* window = nullptr;
    panel.setWindowFactory([&](SearchPanelController& controller) -> std::unique_ptr<PanelWindowPort> {
        auto made = SearchPanel::makeWindow(controller, nullptr);
        window = made.get();
        return made;
    });
    panel.show(false);
    ASSERT_NE(window, nullptr);
    processEventTurns(5);
    PanelSearchField* field = window->findChild<PanelHeaderView*>()->field();
    ASSERT_NE(field, nullptr);

    typeInto(field, QStringLiteral("tide"));
    pressAndSettle(field, Qt::Key_Escape);
    EXPECT_TRUE(panel.query().isEmpty()) << "the first Escape clears the query";
    EXPECT_FALSE(other.isMinimized());
    pressAndSettle(field, Qt::Key_Escape);
    EXPECT_FALSE(other.isMinimized()) << "Escape minimised another window";
    EXPECT_TRUE(other.isVisible());
    QDeadlineTimer deadline(20000);
    while (!rig.log.contains(QStringLiteral("panel: hidden")) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(rig.log.contains(QStringLiteral("panel: hidden"))) << "the panel closes";
}

// Right after a trash from the panel, Ctrl+Z in the search field restores
// the file and leaves the query as typed; typing done since the trash is the
// field's own to undo first.
TEST(SearchPanelBridge, CtrlZAfterATrashRestoresTheFileBeforeTheQuery)
{
    QTemporaryDir folder;
    const QString top = folder.filePath(QStringLiteral("tide-table.txt"));
    QFile file(top);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("tide table");
    file.close();

    PanelRig rig;
    SearchPanelBridge& bridge = SearchPanelBridge::of(*rig.panel);
    SearchPanelWindow* window = nullptr;
    rig.panel->setWindowFactory([&](SearchPanelController& controller) -> std::unique_ptr<PanelWindowPort> {
        auto made = SearchPanel::makeWindow(controller, nullptr);
        window = made.get();
        return made;
    });
    rig.panel->show(false);
    ASSERT_NE(window, nullptr);
    processEventTurns(5);
    PanelSearchField* field = window->findChild<PanelHeaderView*>()->field();
    ASSERT_NE(field, nullptr);
    typeInto(field, QStringLiteral("tide"));
    ASSERT_EQ(rig.panel->query(), QStringLiteral("tide"));

    bridge.fileActions().trashSelected({ResultRow::fromFile(top, FileKind::doc)});
    QDeadlineTimer deadline(20000);
    while ((QFile::exists(top) || !bridge.keyState().canUndoFileAction) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(QFile::exists(top));
    EXPECT_FALSE(bridge.keyState().fieldCanUndo) << "the typing came before the trash";

    pressAndSettle(field, Qt::Key_Z, Qt::ControlModifier);
    QDeadlineTimer restoring(20000);
    while (!QFile::exists(top) && !restoring.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(QFile::exists(top)) << "Ctrl+Z did not restore the trashed file";
    EXPECT_EQ(rig.panel->query(), QStringLiteral("tide")) << "Ctrl+Z undid the typing instead";

    typeInto(field, QStringLiteral("s"));
    EXPECT_TRUE(bridge.keyState().fieldCanUndo) << "typing since the trash is the field's";
}
