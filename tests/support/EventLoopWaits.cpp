/*
 * Pumps the calling thread's events by turn count, or against a deadline tested only between
 * turns.
 */
#include "EventLoopWaits.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void processEventTurns(int turns) {
    for (int turn = 0; turn < turns; ++turn) QCoreApplication::processEvents();
}

bool waitForEvents(const std::function<bool()>& done, int milliseconds, int sliceMs, int pauseMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        // With a limit of 0 no event is handled; `done` is just asked again.
        if (clock.elapsed() >= milliseconds) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
        if (pauseMs > 0) QThread::msleep(pauseMs);
    }
    return true;
}
