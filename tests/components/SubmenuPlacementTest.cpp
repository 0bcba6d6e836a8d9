// Where submenus open: beside the menu they come from and never over it, on
// the side their chain turned to, within the screen; and the menus of the
// application style placed that way when they open near the screen's edge.
#include "components/ApplicationAppearance.h"
#include "components/PlatformFlags.h"
#include "components/SubmenuPlacement.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

TEST(SubmenuPlacement, ASubmenuGoesBesideItsParentNeverOverIt)
{
    const QRect screen(0, 0, 1440, 900);
    const QRect root(1000, 100, 200, 300);
    const QRect besideRoot(1199, 150, 200, 120);  // "Copy As" where Qt put it, on the right
    const QSize sub(150, 140);
    struct Case {
        const char* name;
        QRect proposed;
        QList<QRect> ancestors;
        QPoint expected;
    };
    const Case cases[] = {
        {"room on the right: kept", QRect(QPoint(1199, 150), QSize(200, 120)), {root}, QPoint(1199, 150)},
        {"pushed back over its parent by the screen edge: to the left",
         QRect(QPoint(1440 - 150, 160), sub), {besideRoot, root}, QPoint(1199 - 150, 160)},
        {"a chain that turned left keeps going left",
         QRect(QPoint(800, 160), sub), {QRect(850, 150, 200, 120), root}, QPoint(850 - 150, 160)},
        {"no room on the left either: the right, clear of the parent",
         QRect(QPoint(0, 160), sub), {QRect(0, 150, 200, 120)}, QPoint(200, 160)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubmenuPlacement::position(c.proposed, c.ancestors, screen), c.expected) << c.name;
}

namespace {

// Opens the submenu of `menu`'s action titled `title` as the keyboard does.
QMenu* openSubmenu(QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions()) {
        if (action->text() != title || !action->menu()) continue;
        menu.setActiveAction(action);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(&menu, &right);
        for (int i = 0; i < 20 && !action->menu()->isVisible(); ++i) QApplication::processEvents();
        return action->menu();
    }
    return nullptr;
}

} // namespace

TEST(SubmenuPlacement, NestedMenusAtTheScreensRightEdgeLeaveTheirParentsClear)
{
    ApplicationAppearance::apply(Appearance::light);
    QMenu root;
    root.addAction(QStringLiteral("Open"));
    QMenu* copyAs = root.addMenu(QStringLiteral("Copy As"));
    copyAs->addAction(QStringLiteral("File Path"));
    QMenu* formatted = copyAs->addMenu(QStringLiteral("Formatted Path"));
    for (const char* style : {"POSIX Path", "Tilde Path (~)", "Terminal Escaped", "Markdown Link", "File URL"})
        formatted->addAction(QString::fromLatin1(style));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Room for the menu and, on its right, for less than one submenu.
    root.popup(QPoint(screen.right() - root.sizeHint().width() - copyAs->sizeHint().width() / 2, screen.top() + 40));
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_TRUE(root.isVisible());
    ASSERT_EQ(openSubmenu(root, QStringLiteral("Copy As")), copyAs);
    ASSERT_TRUE(copyAs->isVisible());
    ASSERT_EQ(openSubmenu(*copyAs, QStringLiteral("Formatted Path")), formatted);
    ASSERT_TRUE(formatted->isVisible());
    auto inner = [](const QRect& menu) { return menu.adjusted(4, 4, -4, -4); };
    EXPECT_FALSE(copyAs->geometry().intersects(inner(root.geometry()))) << "Copy As beside the menu";
    EXPECT_FALSE(formatted->geometry().intersects(inner(copyAs->geometry()))) << "Formatted Path beside Copy As";
    EXPECT_TRUE(screen.contains(formatted->geometry()));
    root.close();
}
