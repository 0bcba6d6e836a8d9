// Submenus beside their parents: a cascade opened at the screen's right edge
// turns left and keeps going left, so no level covers a menu above it; one
// with room on the right is left where Qt put it.
#include "components/SubmenuPlacement.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <functional>
#include <gtest/gtest.h>

namespace {

bool covers(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    return shared.width() > 4 && shared.height() > 0;
}

bool settle(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

void pressRight(QMenu* menu)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(menu, &press);
}

} // namespace

TEST(SubmenuPlacement, ACascadeAtTheScreensEdgeNeverCoversItsOwnMenus)
{
    SubmenuPlacement placement;
    qApp->installEventFilter(&placement);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QPoint at;
        bool turnsLeft;
    };
    const Case cases[] = {
        {"at the right edge", QPoint(room.right() - 40, room.top() + 40), true},
        {"with room on the right", QPoint(room.left() + 10, room.top() + 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMenu context;
        context.addAction(QStringLiteral("Open"));
        QMenu* copyAs = context.addMenu(QStringLiteral("Copy As"));
        copyAs->addAction(QStringLiteral("File Path"));
        QMenu* formatted = copyAs->addMenu(QStringLiteral("Formatted Path"));
        formatted->addAction(QStringLiteral("POSIX Path"));
        formatted->addAction(QStringLiteral("Tilde Path (~)"));
        context.addAction(QStringLiteral("Move to Trash"));
        context.popup(c.at);
        ASSERT_TRUE(settle([&] { return context.isVisible(); }));
        context.setActiveAction(copyAs->menuAction());
        pressRight(&context);
        ASSERT_TRUE(settle([&] { return copyAs->isVisible(); }));
        copyAs->setActiveAction(formatted->menuAction());
        pressRight(copyAs);
        ASSERT_TRUE(settle([&] { return formatted->isVisible(); }));

        const QRect top = context.geometry();
        const QRect middle = copyAs->geometry();
        const QRect last = formatted->geometry();
        EXPECT_FALSE(covers(middle, top));
        EXPECT_FALSE(covers(last, middle));
        EXPECT_FALSE(covers(last, top)) << "Formatted Path at " << last.x() << "+" << last.width()
                                        << " over the context menu at " << top.x() << "+" << top.width();
        EXPECT_TRUE(room.contains(last));
        EXPECT_EQ(last.right() < middle.left(), c.turnsLeft) << "opens on the side its parent turned to";
        context.close();
    }
    qApp->removeEventFilter(&placement);
}
