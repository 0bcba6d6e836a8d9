// `furrow index-service --index DIR [options] ROOT...`: the indexing helper as
// the application runs it (IndexService in helper/service/). A file that
// holds the helper up longer than the stall limit is named in a "stopped"
// event, marked failed, and the helper exits with 75.
#include "IndexingSupport.h"
#include "Verb.h"

#include "indexing/Indexer.h"
#include "service/IndexService.h"

#include <QTextStream>

namespace {

int runVerb(const QStringList& args) {
    std::optional<ServiceArguments> arguments = ServiceArguments::parse(args);
    if (!arguments) {
        QTextStream(stderr) << ServiceArguments::usage;
        return 2;
    }
    IndexingSupport::hangOnTestFiles();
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
