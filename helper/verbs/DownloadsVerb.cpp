// `furrow downloads [--smart | --before ISO8601 | --all] [FOLDER]`: scans a
// Downloads folder (default: the user's) as the cleanup screen does and
// prints the scored items as JSON: the candidates (highest cleanup score
// first), the items on the user's ignore list, and how many files were
// examined. Reads names, dates and attributes only, never file contents.
#include "Verb.h"

#include "cleanup/StaleAssetsScanner.h"
#include "Platform/PathText.h"
#include "Platform/TerminalText.h"
#include "Platform/JsonText.h"

#include <QDateTime>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Takes seconds since the epoch and writes UTC without fractions: 1.5 becomes 1500 ms and prints
// as one second past the epoch.
std::string dateText(double seconds)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC).toString(Qt::ISODate).toStdString();
}

// Turns one scanned item into JSON. referenceDate must be the time the scan was given, so that the
// caution is worded for the same moment as the scores.
nlohmann::json itemJson(const StaleDownloadItem& item, double referenceDate)
{
    // An explicit array, so an item without reasons gets [] and not null.
    nlohmann::json reasons = nlohmann::json::array();
    for (const auto reason : item.flagReasons)
        reasons.push_back(DownloadClassification::toText(reason).toStdString());
    nlohmann::json object{{"path", item.url.toStdString()},
                          {"name", item.name.toStdString()},
                          {"size", item.size},
                          {"dateAdded", dateText(item.dateAdded)},
                          {"category", DownloadClassification::toText(item.category).toStdString()},
                          {"flagReasons", reasons},
                          {"cleanupScore", item.cleanupScore},
                          {"suggestionTier", DownloadClassification::toText(item.suggestionTier).toStdString()},
                          {"summary", item.primaryReasonSummary().toStdString()},
                          {"lastOpened", item.formattedLastOpened().toStdString()},
                          {"hasQuarantine", item.hasQuarantine}};
    // Adds to the object above by reference, and only when there is a value: an unknown app
    // version leaves no key behind, rather than a null.
    const auto optional = [&](const char* key, const std::optional<QString>& value) {
        if (value)
            object[key] = value->toStdString();
    };
    optional("installedAppName", item.installedAppName);
    optional("installedAppVersion", item.installedAppVersion);
    optional("installerVersion", item.installerVersion);
    optional("extractedSiblingName", item.extractedSiblingName);
    optional("duplicateOfName", item.duplicateOfName);
    optional("caution", item.cautionMessage(referenceDate));
    return object;
}

// Reads the arguments, scans once and prints one JSON document. Progress and counts go to standard
// error, so standard output can be piped straight into a JSON reader.
int run(const QStringList& args)
{
    QTextStream err(stderr);
    const auto usage = [&] {
        err << "usage: furrow downloads [--smart | --before ISO8601 | --all] [FOLDER]\n";
        return 2;
    };
    // The forgotten-files mode holds unless an option changes it; when several mode options are
    // given, the last one wins.
    auto mode = DownloadScanMode::smartForgotten();
    QString folder;
    for (int i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        if (arg == QLatin1String("--smart")) {
            mode = DownloadScanMode::smartForgotten();
        } else if (arg == QLatin1String("--all")) {
            // --all is the same kind of scan as --before, with a cutoff far in the future.
            mode = DownloadScanMode::cutoff(distantFuture);
        } else if (arg == QLatin1String("--before")) {
            // A missing value yields an invalid QDateTime, so it meets the same refusal as a text
            // that isn't a date. A time without an offset is read as local time.
            const auto date = i + 1 < args.size() ? QDateTime::fromString(args[++i], Qt::ISODate) : QDateTime();
            if (!date.isValid())
                return usage();
            // The scan counts in seconds, as a double: 1500 ms becomes 1.5. Dividing by a whole
            // number before the conversion would lose the fraction.
            mode = DownloadScanMode::cutoff(double(date.toMSecsSinceEpoch()) / 1000.0);
        } else if (arg.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            return usage();
        } else {
            // Reached by the first plain argument only; the branch above has already refused a
            // second folder and unknown options.
            folder = PathText::standardized(arg);
        }
    }
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    err << "scanning " << TerminalText::printable(folder) << '\n';
    // The stream buffers its text, so without the flush this line wouldn't show while a long scan
    // is running.
    err.flush();
    // Taken once and used for the scan and for every item, so that no two items are measured
    // against different times.
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    StaleAssetsScanner::DownloadScanOptions options;
    // Hands the scan the user's ignore list, whose items come back in ignoredItems and not among
    // the suggestions.
    options.ignoredStore = &IgnoredDownloadsStore::shared();
    const auto report = StaleAssetsScanner::scanSmartDownloadsChecked(folder, mode, now, options);
    // Both start as arrays so that an empty folder prints [] for each. The loops append in the
    // report's order, which keeps its ranking.
    nlohmann::json candidates = nlohmann::json::array(), ignored = nlohmann::json::array();
    for (const auto& item : report.candidates)
        candidates.push_back(itemJson(item, now));
    for (const auto& item : report.ignoredItems)
        ignored.push_back(itemJson(item, now));
    const nlohmann::json result{{"candidates", candidates},
                                {"ignoredItems", ignored},
                                {"totalDirectoryFilesCount", report.totalDirectoryFilesCount}};
    err << "examined " << report.totalDirectoryFilesCount << " files, " << report.candidates.size()
        << " suggested, " << report.ignoredItems.size() << " kept by the ignore list\n";
    QTextStream(stdout) << QString::fromStdString(JsonText::dump(result, 2)) << '\n';
    return 0;
}

} // namespace

// A static object, so its constructor registers the verb while the program starts, before main()
// runs; run is called only when the verb is chosen.
static VerbRegistration downloadsVerb({QStringLiteral("downloads"),
                                       QStringLiteral("[--smart | --before ISO8601 | --all] [FOLDER]"),
                                       QStringLiteral("score the files of a Downloads folder for cleanup (JSON)"), run});
