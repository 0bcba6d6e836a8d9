// The GUI thread's receiver of work from other threads; see GuiThread.h.
#include "appcore/GuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <mutex>

namespace {

struct Mailbox {
    std::mutex lock;
    // Made on the GUI thread with the first application object and never
    // destroyed, so a post never races its destruction.
    QObject* receiver = nullptr;
    bool open = false;
};

Mailbox& mailbox() {
    static auto* box = new Mailbox;
    return *box;
}

void closeMailbox() {
    Mailbox& box = mailbox();
    std::lock_guard guard(box.lock);
    box.open = false;
}

// Runs in each application object's constructor, on the GUI thread. Post
// routines run in the reverse order of their adding, and this one is added
// before the services add theirs, so it runs after them: work that the jobs
// a quit waits for hand back while they finish is still queued.
void openMailbox() {
    Mailbox& box = mailbox();
    {
        std::lock_guard guard(box.lock);
        if (!box.receiver) box.receiver = new QObject;
        box.open = true;
    }
    qAddPostRoutine(closeMailbox);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(openMailbox)

namespace GuiThread {

bool post(std::function<void()> work) {
    Mailbox& box = mailbox();
    {
        std::lock_guard guard(box.lock);
        if (box.open) {
            // Held while posting: the post routine cannot close the box, and
            // the event loop cannot be taken down, under a post in flight.
            QMetaObject::invokeMethod(box.receiver, std::move(work), Qt::QueuedConnection);
            return true;
        }
    }
    work = nullptr;
    return false;
}

bool run(std::function<void()> work) {
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        work();
        return true;
    }
    return post(std::move(work));
}

} // namespace GuiThread
