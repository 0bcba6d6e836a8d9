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
#include <thread>
#include <unistd.h>

using nlohmann::json;
using IndexingSupport::now;
using IndexingSupport::utf8;

void StallWatchdog::start(double limit, const QString& codeIndexFile, ServiceEvents& events, ServiceLog& log) {
    std::thread([limit, codeIndexFile, &events, &log] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const std::optional<Indexer::Reading> reading = Indexer::nowReading();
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
                log.line(QStringLiteral("couldn't mark %1: %2").arg(TerminalText::printable(reading->path), QString::fromUtf8(error.what())));
            }
            json event{{"event", "stopped"}, {"path", utf8(reading->path)}, {"why", utf8(why)}};
            if (code) event["code"] = true;
            events.write(event);
            std::fflush(stderr);
            ::_exit(exitStoppedOnFile);
        }
    }).detach();
}
