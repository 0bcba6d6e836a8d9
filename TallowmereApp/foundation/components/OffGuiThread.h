// Runs a piece of work on a thread pool and hands its value to the GUI
// thread, unless the object that asked has gone by then. Used by the menu
// and preview actions whose work (decoding pictures, reading files, asking
// the desktop) must not hold up the window. Called on the GUI thread, for an
// object that lives there.
#pragma once

#include "appcore/GuiThread.h"

#include <QPointer>
#include <QThreadPool>
#include <functional>

namespace OffGuiThread {

// `pool` null: the global pool.
template <typename T>
void run(QObject* owner, std::function<T()> work, std::function<void(T)> done, QThreadPool* pool = nullptr)
{
    QPointer<QObject> guard(owner);
    (pool ? pool : QThreadPool::globalInstance())->start([guard, work = std::move(work), done = std::move(done)] {
        T value = work();
        GuiThread::post([guard, done, value = std::move(value)] {
            if (guard) done(value);
        });
    });
}

} // namespace OffGuiThread
