// `tallowmere-origins-scan --roots DIR[:DIR...] [--dump]`: runs the origins
// scan the application runs (the bounded walk, where-from attributes,
// grouping) over the given folders, without the index's newest files, and
// prints one line per source cluster: category, id, title and file count,
// tab-separated, in the store's order. `--dump` adds each cluster's files
// (path and where-from address) under it. Scan problems go to standard
// error; the exit status is 0 after a complete scan, 1 after an incomplete
// one and 2 for a wrong command line.
#include "origins/OriginsScanner.h"
#include "tags/SourceCategory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStandardPaths>
#include <QTextStream>
#include <atomic>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const qsizetype rootsAt = arguments.indexOf(QStringLiteral("--roots"));
    if (rootsAt < 1 || rootsAt + 1 >= arguments.size()) {
        err << "usage: tallowmere-origins-scan --roots DIR[:DIR...] [--dump]\n";
        return 2;
    }
    OriginsScanInput input;
    input.roots = arguments[rootsAt + 1].split(u':', Qt::SkipEmptyParts);
    input.userInitiated = true;
    input.downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    OriginsScanHooks hooks;
    hooks.now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    const std::atomic_bool cancelled{false};
    const OriginsScanOutcome outcome = OriginsScanner::scan(input, cancelled, hooks);
    const bool dump = arguments.contains(QStringLiteral("--dump"));
    for (const DiscoveredSourceCluster& cluster : outcome.clusters) {
        out << toText(cluster.source.category) << '\t' << cluster.source.id << '\t' << cluster.source.title << '\t'
            << cluster.count() << " files\n";
        if (!dump) continue;
        for (const SourceFileItem& item : cluster.items)
            out << "  " << item.path << '\t' << item.whereFromURL.value_or(QStringLiteral("-")) << '\n';
    }
    for (const QString& error : outcome.errors) err << error << '\n';
    return outcome.wasIncomplete ? 1 : 0;
}
