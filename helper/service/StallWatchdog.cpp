// The stall watchdog's thread.
#include "service/StallWatchdog.h"

#include "IndexingSupport.h"
#include "service/ServiceEvents.h"
#include "service/ServiceLog.h"

#include "index/IndexStore.h"
#include "indexing/Indexer.h"
#include "Platform/TerminalText.h"

#include <QFileInfo>
#include <chrono>
#include <cstdio>
#include <unistd.h>

using nlohmann::json;
using IndexingSupport::now;
using IndexingSupport::utf8;

// Destroying a std::thread that is still joinable would terminate the process, so the destructor
// goes through stop(), which joins it.
StallWatchdog::~StallWatchdog() { stop(); }

void StallWatchdog::start(double limit, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log) {
    // The limit and the path are copied into the thread, so the caller's string may go at once;
    // events and log are only referred to.
    m_thread = std::thread([this, limit, codeIndexFile, &events, &log] { watch(limit, codeIndexFile, events, log); });
}

void StallWatchdog::stop() {
    if (!m_thread.joinable()) return;
    {
        // Setting the flag under the lock keeps the notification from falling between the watch's
        // test of it and its sleep. The lock is released before the join, since the thread needs
        // it to wake.
        std::lock_guard guard(m_lock);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void StallWatchdog::watch(double limit, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log) {
    for (;;) {
        {
            std::unique_lock guard(m_lock);
            // Looks at the marker about every 200 ms, but a stop ends the wait at once. Only the
            // flag counts, so a spurious wake-up changes nothing.
            if (m_wake.wait_for(guard, std::chrono::milliseconds(200), [this] { return m_stopping; })) return;
        }
        const std::optional<Indexer::Reading> reading = Indexer::nowReading();
        // With a limit of 30, a reading begun 30 s ago is left alone and one begun 30.1 s ago is
        // stopped.
        if (!reading || now() - reading->since <= limit) continue;
        const QString why = QStringLiteral("took longer than %1 s to read").arg(limit);
        log.line(QStringLiteral("stopped on %1: it %2").arg(TerminalText::printable(reading->path), why));
        const bool code = !codeIndexFile.isEmpty() && reading->index == codeIndexFile;
        try {
            // A connection of its own: the main thread may be stuck anywhere.
            const QFileInfo file(reading->index);
            IndexStore store(file.absolutePath(), file.fileName());
            store.markStopped(reading->path, why);
        } catch (const std::exception& error) {
            // A failed marking is only logged; the event and the exit still follow, so a stuck
            // helper ends either way.
            log.line(QStringLiteral("couldn't mark %1: %2").arg(TerminalText::printable(reading->path), QString::fromUtf8(error.what())));
        }
        json event{{"event", "stopped"}, {"path", utf8(reading->path)}, {"why", utf8(why)}};
        if (code) event["code"] = true;
        events.write(event);
        // _exit runs no destructors and flushes no stdio buffers, so it needn't wait for the stuck
        // main thread, but stderr has to be flushed by hand first.
        std::fflush(stderr);
        ::_exit(exitStoppedOnFile);
    }
}
