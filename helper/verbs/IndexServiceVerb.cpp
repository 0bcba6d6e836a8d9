// `furrow index-service --index DIR [options] ROOT...`: the indexing helper as
// the application runs it (IndexService in helper/service/). A file that
// holds the helper up longer than the stall limit is named in a "stopped"
// event, marked failed, and the helper exits with 75.
#include "Verb.h"

#include "indexing/Indexer.h"
#include "service/IndexService.h"

#include <QTextStream>
#include <chrono>
#include <thread>

namespace {

int runVerb(const QStringList& args) {
    std::optional<ServiceArguments> arguments = ServiceArguments::parse(args);
    if (!arguments) {
        QTextStream(stderr) << ServiceArguments::usage;
        return 2;
    }
    if (const QByteArray hang = qgetenv("FURROW_TEST_HANG_ON"); !hang.isEmpty()) {
        // Test hook: a reader that never returns on files of this name.
        const QString name = QString::fromUtf8(hang);
        Indexer::setReadHook([name](const QString& path) {
            if (path.endsWith(QLatin1Char('/') + name))
                for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
        });
    }
    IndexService service(std::move(*arguments));
    return service.run();
}

const VerbRegistration registration{Verb{
    QStringLiteral("index-service"),
    QStringLiteral("--index DIR [--backfill] [--prune] [--exclude P] [--exclude-ext E] [--code-root P] "
                   "[--code-exclude P] [ROOT...]"),
    QStringLiteral("the indexing helper as the application runs it: JSON events on stdout, commands on stdin"),
    runVerb}};

} // namespace
