// The fades of painted cells: first sight shows the state at once, a change
// eases toward it in its time (shorter under Reduce Motion).
#include "panel/CellFades.h"

#include "components/PlatformFlags.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
// Paints the cell every few milliseconds until `done` or `ms` passed; the
// first value seen after the change.
double firstAfterChange(CellFades& fades, const QString& id, int ms, double& last) {
    double first = -1;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        last = fades.selection(id, true);
        if (first < 0)
            first = last;
        QThread::msleep(5);
    }
    return first;
}
} // namespace

TEST(CellFades, EaseTowardTheStateInTheirTime) {
    QWidget viewport;
    CellFades fades(&viewport);
    EXPECT_EQ(fades.selection("a", true), 1.0);  // first sight: no fade
    EXPECT_EQ(fades.hover("a", false), 0.0);
    EXPECT_EQ(fades.chevron(false), 0.0);

    PlatformFlags::shared().setReduceMotion(false);
    EXPECT_EQ(fades.selection("b", false), 0.0);
    double last = 0;
    const double first = firstAfterChange(fades, "b", 150, last);
    EXPECT_LT(first, 1.0);  // eased, not jumped
    EXPECT_EQ(last, 1.0);   // done within its 0.08 s

    // The chevron turns over 0.15 s; under Reduce Motion within 0.05 s.
    EXPECT_LT(fades.chevron(true), 1.0);
    PlatformFlags::shared().setReduceMotion(true);
    EXPECT_EQ(fades.selection("c", false), 0.0);
    (void)fades.selection("c", true);
    QThread::msleep(60);
    EXPECT_EQ(fades.selection("c", true), 1.0);
    PlatformFlags::shared().setReduceMotion(false);
}
