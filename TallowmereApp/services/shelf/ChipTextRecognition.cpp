// ChipTextRecognition: see ChipTextRecognition.h.
#include "shelf/ChipTextRecognition.h"

#include "appcore/BackgroundJobs.h"

#include <QCoreApplication>
#include <QPointer>

ChipTextRecognition& ChipTextRecognition::shared()
{
    // Never destroyed (a queue's destructor would run every due job, and
    // quitting must not wait for recognitions nobody will see), but closed as
    // the application object goes: waiting jobs are dropped and the running
    // one finishes, so no recognition is still loading its models while the
    // process ends and the recogniser's own caches are torn down.
    static ChipTextRecognition* queue = [] {
        auto* made = new ChipTextRecognition();
        BackgroundJobs::shared().atQuit(QStringLiteral("chip text recognition"), [](BackgroundJobs::Clock::time_point deadline) {
            ChipTextRecognition::shared().m_queue.close(deadline);
        });
        return made;
    }();
    return *queue;
}

ChipTextRecognition::ChipTextRecognition() : m_queue(QStringLiteral("com.tallowmere.shelf.chiptext")) {}

SerialQueue::WorkItem ChipTextRecognition::recognise(const QString& path,
                                                     std::function<QString(const QString&)> recognise,
                                                     QObject* owner, std::function<void(const QString&)> done)
{
    auto flag = std::make_shared<SerialQueue::WorkItem>();
    QPointer<QObject> guard(owner);
    SerialQueue::WorkItem item = m_queue.async([path, recognise = std::move(recognise), guard, done, flag] {
        const QString text = recognise(path).trimmed();
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        QMetaObject::invokeMethod(application, [guard, done, flag, text] {
            if (guard && !flag->isCancelled()) done(text);
        });
    });
    *flag = item;
    return item;
}

void ChipTextRecognition::drain()
{
    m_queue.sync([] {});
}
