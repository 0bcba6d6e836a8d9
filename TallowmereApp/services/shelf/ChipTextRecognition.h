// The queue on which the shelf's chips recognise the text in their pictures:
// one job at a time, in the order asked (the recogniser takes turns under
// one process-wide lock anyway, so a queue of our own holds nothing up). A
// chip that goes away cancels its job: a job that has not started never
// runs, so chips that come and go do not keep the recogniser busy for other
// screens; a job already running finishes and its text is dropped. The one
// queue lives for the whole run; at quit it drops the jobs still waiting and
// lets the running one finish (within the bound of the quit's wait for the
// background jobs).
// Jobs are asked for on the GUI thread and their text comes back there.
#pragma once

#include "Platform/SerialQueue.h"

#include <QObject>
#include <QString>
#include <functional>

class ChipTextRecognition {
public:
    static ChipTextRecognition& shared();
    ChipTextRecognition();

    // Recognises `path` with `recognise` on the queue; `done` gets the text
    // trimmed of white space on the GUI thread, unless `owner` has gone or
    // the job was cancelled by then.
    SerialQueue::WorkItem recognise(const QString& path, std::function<QString(const QString&)> recognise,
                                    QObject* owner, std::function<void(const QString&)> done);

    // Blocks until every job queued so far has run or been dropped (tests).
    void drain();

private:
    SerialQueue m_queue;
};
