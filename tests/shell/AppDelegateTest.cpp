// Quitting while dialogs are up: every modal dialog on screen is turned
// down, the topmost first, so their own event loops return and the quit can
// reach the main loop (a signal that only asked the main loop to quit left
// the application sitting in a dialog).
#include "appcore/AppQuit.h"
#include "assembly/AppDelegate.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

TEST(AppDelegate, ClosingModalDialogsEndsTheirLoopsTopmostFirst) {
    QDialog outer;
    QDialog inner(&outer);
    QStringList order;
    QObject::connect(&outer, &QDialog::rejected, [&] { order << QStringLiteral("outer"); });
    QObject::connect(&inner, &QDialog::rejected, [&] { order << QStringLiteral("inner"); });
    int closed = -1;
    int innerResult = -1;
    // The outer dialog's loop opens the inner one; inside the inner loop the
    // dialogs are closed as the quit path closes them.
    QTimer::singleShot(0, &outer, [&] {
        QTimer::singleShot(0, &inner, [&] { closed = AppQuit::closeModalDialogs(); });
        innerResult = inner.exec();
    });
    // A safety net so a failing test cannot hang.
    QTimer::singleShot(10'000, &outer, [&] {
        inner.done(99);
        outer.done(99);
    });
    const int outerResult = outer.exec();
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_EQ(outerResult, QDialog::Rejected);
    EXPECT_EQ(order, (QStringList{QStringLiteral("inner"), QStringLiteral("outer")}));
    EXPECT_EQ(AppQuit::closeModalDialogs(), 0) << "nothing left to close";
}
