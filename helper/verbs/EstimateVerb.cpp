// `furrow estimate [--json] [--index DIR] [--code] [--exclude DIR]...
// [--exclude-ext a,b] FOLDER...`: for each folder, crawls it, estimates how
// long its first indexing pass and the later reading of its long files will
// take, and prints one line per folder as soon as that folder is done (with
// --json the application's estimate line: one JSON object per line). Costs
// come from "costs.json" in the index folder when this machine has measured
// them; on the first run the speed probes measure this machine and their
// speed is stored there, so even the first estimate uses it. Never reads whole files; every duration probe has
// its own time-out.
#include "Verb.h"

#include "Platform/TerminalText.h"

#include "Platform/AppPaths.h"
#include "index/SafeSpecManager.h"
#include "indexing/Crawler.h"
#include "indexing/MeasuredCosts.h"
#include "indexing/TimeEstimate.h"
#include "Platform/PathText.h"
#include "Platform/JsonText.h"

#include <QTextStream>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// Crawls the given folders one after another, merges the estimates of each folder's parts into a
// total and writes one record per folder. The record is built as JSON in both output modes, and
// the plain text is rendered from that same JSON, so the two forms draw on the same figures.
// Options are gathered before the first crawl and the costs are loaded once, so they hold for
// every folder wherever they stand on the command line. Records are flushed as they are written,
// and a failed write ends the run.
const char* usageText =
    "usage: furrow estimate [--json] [--index DIR] [--code] [--exclude DIR]... [--exclude-ext a,b] FOLDER...\n";

nlohmann::json line(const QString& folder, const Estimate& estimate, bool readable) {
    // Starts as an object so that a folder without files gives {} and not null.
    nlohmann::json files = nlohmann::json::object();
    for (const auto& [kind, count] : estimate.files) files[toText(kind).toStdString()] = count;
    return nlohmann::json{
        {"folder", folder.toStdString()},
        {"files", files},
        {"seconds", estimate.seconds},
        {"pdf_pages", estimate.pdfPagesTotal},
        {"pdf_pages_now", estimate.pdfPages},
        {"audio_seconds", estimate.audioSeconds},
        {"video_seconds", estimate.videoSeconds},
        {"doc_chunks", estimate.docChunks},
        {"code_stretches", estimate.codeStretches},
        {"later_seconds", estimate.laterSeconds},
        {"long_files", estimate.longFiles},
        {"bytes", estimate.bytes},
        {"readable", readable},
    };
}

// Reads the fields back by the names that line() gives them, so a key renamed there must be
// renamed here too: operator[] on a const JSON value has no defined result for a missing key.
// Nested records carry no "subfolders" of their own, so the recursion ends one level down.
QString readable(const nlohmann::json& value, int indent) {
    QString text = QString(indent, QLatin1Char(' ')) + TerminalText::printable(QString::fromStdString(value["folder"].get<std::string>()));
    if (!value["readable"].get<bool>()) text += QStringLiteral("  (could not be read)");
    // The arg calls fill %1 to %4 in order. The inserted texts are spaces and numbers, so none can
    // bring in a marker that a later call would replace.
    text += QStringLiteral("\n%1  first pass %2 s, later %3 s (%4 long files)")
                .arg(QString(indent, QLatin1Char(' ')))
                .arg(value["seconds"].get<double>(), 0, 'f', 1)
                .arg(value["later_seconds"].get<double>(), 0, 'f', 1)
                .arg(value["long_files"].get<int>());
    QStringList counts;
    for (const auto& [kind, count] : value["files"].items())
        counts.append(QStringLiteral("%1 %2").arg(count.get<int>()).arg(QString::fromStdString(kind)));
    if (!counts.isEmpty()) text += QStringLiteral("; ") + counts.join(QStringLiteral(", "));
    text += QLatin1Char('\n');
    // The key is tested first because only the top record of a folder has it.
    if (value.contains("subfolders"))
        for (const auto& sub : value["subfolders"]) text += readable(sub, indent + 2);
    return text;
}

// False when standard output is gone (the application stopped reading).
bool emit(const QByteArray& bytes) {
    // The flush pushes each record through a pipe at once and brings a write error to light now
    // instead of at some later record.
    return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size())
        && std::fflush(stdout) == 0;
}

int run(const QStringList& args) {
    bool json = false, code = false;
    QString indexFolder = AppPaths::defaultIndex();
    QStringList excluded, folders;
    QSet<QString> extensions;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Advances the loop's own index, so the value isn't visited again as an argument. At the
        // end of the list it returns nothing and leaves the index alone.
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args.at(++i);
        };
        // After a bare "--" every argument is a folder, so "-- --old" names a folder called
        // "--old". A single leading dash never marks an option here.
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            folders.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--json")) {
            json = true;
        } else if (arg == QLatin1String("--code")) {
            code = true;
        } else if (arg == QLatin1String("--index") || arg == QLatin1String("--exclude")
                   || arg == QLatin1String("--exclude-ext")) {
            const std::optional<QString> given = value();
            // An empty value, such as an unset shell variable in quotes, is refused like a missing
            // one.
            if (!given || given->isEmpty()) {
                QTextStream(stderr) << "furrow estimate: " << TerminalText::printable(arg) << " needs a value\n" << usageText;
                return 2;
            }
            // A repeated --index replaces the earlier one, while repeated --exclude and
            // --exclude-ext add to what was given before.
            if (arg == QLatin1String("--index")) indexFolder = *given;
            else if (arg == QLatin1String("--exclude")) excluded.append(PathText::standardized(*given));
            else extensions.unite(IndexOptions::extensions(*given));
        } else {
            QTextStream(stderr) << "furrow estimate: unknown option " << TerminalText::printable(arg) << '\n' << usageText;
            return 2;
        }
    }
    if (folders.isEmpty()) {
        QTextStream(stderr) << usageText;
        return 2;
    }

    IndexOptions options;
    options.code = code;
    options.excludedFolders = excluded;
    options.excludedExtensions = extensions;
    const Costs costs = MeasuredCosts::Speed::withMeasuredSpeed(indexFolder).costs();

    for (const QString& folder : folders) {
        const QString root = PathText::standardized(folder);
        const CrawlReport report = Crawler::crawl({folder}, options);
        const QMap<QString, Estimate> parts = Estimator::estimates(report.candidates, folder, options, costs);
        Estimate total;
        nlohmann::json subfolders = nlohmann::json::array();
        // The map is walked in key order, so subfolders come out sorted by path. The part keyed by
        // the folder itself goes into the total but isn't listed as a subfolder.
        for (auto it = parts.begin(); it != parts.end(); ++it) {
            total += it.value();
            if (it.key() == folder) continue;
            subfolders.push_back(line(it.key(), it.value(),
                                      !report.unreadablePaths.contains(PathText::standardized(it.key()))));
        }
        // Looks up the standardized path, while the record keeps the folder as it was typed.
        nlohmann::json out = line(folder, total, !report.unreadablePaths.contains(root));
        out["subfolders"] = subfolders;
        // The compact dump has no line break of its own, so one is added to end the record; the
        // plain text already ends with one.
        const QByteArray text = json ? QByteArray::fromStdString(JsonText::dump(out)) + '\n' : readable(out, 0).toUtf8();
        // With the reader gone, the remaining folders aren't crawled for nothing.
        if (!emit(text)) return 1;
        QTextStream(stderr) << "estimate: " << TerminalText::printable(folder) << ": " << report.candidates.size() << " files, "
                            << report.unreadablePaths.size() << " unreadable\n";
    }
    return 0;
}

} // namespace

static VerbRegistration estimateVerb({
    QStringLiteral("estimate"),
    QStringLiteral("[--json] [--index DIR] [--code] [--exclude DIR]... [--exclude-ext a,b] FOLDER..."),
    QStringLiteral("estimate indexing time and contents of folders, one line per folder"),
    run});
