/*
 * start() emits finished() synchronously, so a directly connected slot runs before start()
 * returns.
 */
#include "companion/ScreenTextSnip.h"

ScreenTextSnip::ScreenTextSnip(QObject* parent) : QObject(parent) {}

void ScreenTextSnip::start() {
    Q_EMIT finished();
}
