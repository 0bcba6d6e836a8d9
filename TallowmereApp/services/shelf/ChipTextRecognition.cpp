// ChipTextRecognition: see ChipTextRecognition.h.
#include "shelf/ChipTextRecognition.h"

#include <QCoreApplication>
#include <QPointer>

ChipTextRecognition& ChipTextRecognition::shared()
{
    // Never destroyed: a queue's destructor runs its due jobs, and quitting
    // must not wait for recognitions nobody will see.
    static ChipTextRecognition* queue = new ChipTextRecognition();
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
