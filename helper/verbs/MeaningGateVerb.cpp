// `furrow meaning-gate --index DIR [--queries FILE] [--described FILE] [--json]`:
// measures the z-scores and cosines the embedder in use gives unrelated query
// and file pairs in an index (the pairs where the file holds none of the
// query's words and its name does not match), prints their distribution and
// the meaning gate they suggest (a z-score, and per modality a least cosine,
// the p99.9 of the cosines of unrelated pairs), next to the gate the searcher
// uses for this embedder now. A gate set by unrelated pairs alone says only
// what it keeps out: with --described (a set of documents, each with queries
// that describe it, and unrelated queries; tests/search/data holds one) the
// index is expected to hold the set's documents, and the verb also reports
// how many descriptions reach their document at the gate and at the least
// cosine of a weaker match, and the least cosine of a weaker match it
// suggests. Recalibrating after a change of embedder: index a mixed folder
// and the described documents with the new embedder, run this verb on that
// index, and put the suggested figures into the table in
// search/MeaningGate.cpp under the model name and revision printed.
// Runs once on the main thread; the worker is a child process it ends itself.
#include "Verb.h"

#include "index/IndexStore.h"
#include "index/Model.h"
#include "index/Worker.h"
#include "Platform/PathText.h"
#include "Platform/TerminalText.h"
#include "search/MeaningGate.h"
#include "search/Searcher.h"
#include "Platform/JsonText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Short queries over many subjects; each is paired only with the files that
// hold none of its words, so the set needs no knowledge of the index.
const char* const defaultQueries[] = {
    "tax return receipts",        "birthday party invitation", "kubernetes deployment yaml",
    "sourdough bread recipe",     "flight booking confirmation", "quarterly sales figures",
    "wedding photos beach",       "car insurance renewal",     "python unit tests",
    "piano sheet music",          "mortgage interest rate",    "hiking trail map",
    "vaccination certificate",    "office floor plan",         "guitar chords",
    "electricity bill march",     "job application letter",    "garden shed order",
    "climate change report",      "train timetable",           "password reset email",
    "knitting pattern scarf",     "medieval castle history",   "marathon training plan",
    "invoice overdue payment",    "chemistry lab notes",       "holiday packing list",
    "rental agreement flat",      "football match tickets",    "dentist appointment",
    "solar panel installation",   "chess opening theory",      "podcast interview transcript",
    "volcano eruption",           "wine tasting notes",        "bicycle repair manual",
    "meeting minutes budget",     "astronomy telescope",       "dog vaccination record",
    "resume software engineer",   "thai green curry",          "parking fine appeal",
    "ancient rome emperors",      "spreadsheet pivot table",   "baby sleep schedule",
    "earthquake insurance",       "jazz concert poster",       "phone contract cancel",
};

struct Arguments {
    QString index;
    std::optional<QString> queries;
    std::optional<QString> described;
    bool json = false;
};

// A query of the described set and the file of the document it means.
struct Described {
    QString text;
    QString kind;
    std::int64_t file = 0;
};

// The cosine of a described document's best row for its query, by kind of
// query, and the share of them at or above a least cosine.
struct Recall {
    std::map<QString, std::vector<double>> cosines;
    // Their z-scores among the index's rows: where the vector bonus starts
    // (the table's z) against how far described documents stand out.
    std::map<QString, std::vector<double>> zScores;
    // The cosine of the query's closest text file, in the order of `cosines`.
    std::map<QString, std::vector<double>> closest;
    // Where the document has no vector rows: it can never be found by meaning.
    std::size_t unindexed = 0;

    // The share of queries of a kind whose document is a weaker match near
    // the closest file (that one at `anchor` or more, the document within
    // `margin` of it), or at `least`.
    double nearShare(const QString& kind, double least, double anchor, double margin) const
    {
        const auto found = cosines.find(kind);
        if (found == cosines.end() || found->second.empty())
            return std::nan("");
        const std::vector<double>& near = closest.at(kind);
        std::size_t reached = 0;
        for (std::size_t k = 0; k < found->second.size(); ++k)
            reached += found->second[k] >= least || (near[k] >= anchor && found->second[k] >= near[k] - margin) ? 1 : 0;
        return double(reached) / double(found->second.size());
    }

    static double share(const std::vector<double>& values, double least)
    {
        if (values.empty())
            return std::nan("");
        return double(std::count_if(values.begin(), values.end(), [&](double c) { return c >= least; }))
            / double(values.size());
    }
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const double at = p / 100.0 * double(values.size() - 1);
    const auto low = std::size_t(std::floor(at));
    const auto high = std::min(values.size() - 1, low + 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

struct Summary {
    std::size_t count = 0;
    double p50 = 0, p90 = 0, p99 = 0, p999 = 0, max = 0;
};

Summary summarise(const std::vector<double>& values)
{
    Summary s;
    s.count = values.size();
    if (values.empty())
        return s;
    s.p50 = percentile(values, 50);
    s.p90 = percentile(values, 90);
    s.p99 = percentile(values, 99);
    s.p999 = percentile(values, 99.9);
    s.max = *std::max_element(values.begin(), values.end());
    return s;
}

nlohmann::json toJson(const Summary& s)
{
    return {{"count", s.count}, {"p50", s.p50}, {"p90", s.p90}, {"p99", s.p99}, {"p99.9", s.p999}, {"max", s.max}};
}

QString line(const QString& label, const Summary& s)
{
    return QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
        .arg(label, -28)
        .arg(qulonglong(s.count), 8)
        .arg(s.p50, 7, 'f', 2)
        .arg(s.p90, 7, 'f', 2)
        .arg(s.p99, 7, 'f', 2)
        .arg(s.p999, 7, 'f', 2)
        .arg(s.max, 7, 'f', 2);
}

int run(const QStringList& args)
{
    QTextStream err(stderr);
    Arguments arguments;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--index") && i + 1 < args.size())
            arguments.index = PathText::standardized(args[++i]);
        else if (args[i] == QLatin1String("--queries") && i + 1 < args.size())
            arguments.queries = args[++i];
        else if (args[i] == QLatin1String("--described") && i + 1 < args.size())
            arguments.described = args[++i];
        else if (args[i] == QLatin1String("--json"))
            arguments.json = true;
        else {
            err << "usage: furrow meaning-gate --index DIR [--queries FILE] [--described FILE] [--json]\n";
            return 2;
        }
    }
    if (arguments.index.isEmpty()) {
        err << "usage: furrow meaning-gate --index DIR [--queries FILE] [--described FILE] [--json]\n";
        return 2;
    }
    if (!QFileInfo(arguments.index + u'/' + IndexStore::mainFile).isFile()) {
        err << "furrow meaning-gate: no index at " << arguments.index << '/' << IndexStore::mainFile << '\n';
        return 1;
    }

    QStringList queries;
    if (arguments.queries) {
        QFile file(*arguments.queries);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            err << "furrow meaning-gate: cannot read " << *arguments.queries << '\n';
            return 1;
        }
        for (const QString& text : QString::fromUtf8(file.readAll()).split(u'\n'))
            if (!text.trimmed().isEmpty())
                queries.append(text.trimmed());
    } else {
        for (const char* text : defaultQueries)
            queries.append(QString::fromUtf8(text));
    }
    // The described set: its unrelated queries join the unrelated side, its
    // other queries are held against the documents they describe.
    nlohmann::json describedSet;
    if (arguments.described) {
        QFile file(*arguments.described);
        if (!file.open(QIODevice::ReadOnly)) {
            err << "furrow meaning-gate: cannot read " << *arguments.described << '\n';
            return 1;
        }
        const QByteArray bytes = file.readAll();
        describedSet = nlohmann::json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
        if (!describedSet.is_object() || !describedSet.contains("queries") || !describedSet["queries"].is_array()) {
            err << "furrow meaning-gate: " << *arguments.described << " is not a described set (no \"queries\" list)\n";
            return 1;
        }
        for (const auto& query : describedSet["queries"])
            if (query.is_object() && query.value("kind", "") == "unrelated" && query.contains("text")
                && query["text"].is_string())
                queries.append(QString::fromStdString(query["text"].get<std::string>()));
    }
    if (queries.isEmpty()) {
        err << "furrow meaning-gate: no queries\n";
        return 1;
    }

    try {
        auto store = std::make_shared<IndexStore>(arguments.index, IndexStore::mainFile);
        Searcher searcher(store, true);
        if (searcher.vectorCount() == 0 || searcher.meaningSearchOff()) {
            err << "furrow meaning-gate: the index has no vectors in memory\n";
            return 1;
        }
        EmbeddingWorker worker(WorkerConfig::helper(QCoreApplication::applicationFilePath()), true);
        const WorkerInfo info = worker.info();
        if (searcher.vectorSource() && *searcher.vectorSource() != info.vectorSource()) {
            err << "furrow meaning-gate: the index's vectors come from " << TerminalText::printable(*searcher.vectorSource())
                << ", the worker makes " << info.vectorSource() << '\n';
            return 1;
        }
        std::vector<Described> described;
        if (arguments.described) {
            std::map<QString, std::int64_t> fileNamed;
            const FileTable& files = searcher.fileMaps();
            files.forEach([&](std::uint32_t slot) { fileNamed[QFileInfo(files.path(slot)).fileName()] = files.id(slot); });
            QStringList missing;
            for (const auto& query : describedSet["queries"]) {
                if (!query.is_object() || query.value("kind", "") == "unrelated" || !query.contains("document"))
                    continue;
                const QString document = QString::fromStdString(query.value("document", ""));
                const auto found = fileNamed.find(document);
                if (found == fileNamed.end()) {
                    if (!missing.contains(document))
                        missing.append(document);
                    continue;
                }
                described.push_back({QString::fromStdString(query.value("text", "")),
                                     QString::fromStdString(query.value("kind", "")), found->second});
            }
            if (!missing.isEmpty()) {
                err << "furrow meaning-gate: the index holds no file named " << TerminalText::printable(missing.join(", "))
                    << " (index the described set's documents with the folder)\n";
                return 1;
            }
        }
        QStringList prompts;
        for (const QString& query : queries)
            prompts.append(Prompts::query(query));
        for (const Described& query : described)
            prompts.append(Prompts::query(query.text));
        const std::vector<std::vector<float>> vectors = worker.embedTexts(prompts);
        worker.close();
        if (vectors.size() != std::size_t(prompts.size())) {
            err << "furrow meaning-gate: the worker gave " << vectors.size() << " vectors for " << prompts.size()
                << " queries\n";
            return 1;
        }
        Recall recall;
        for (std::size_t d = 0; d < described.size(); ++d) {
            const auto samples = searcher.meaningEvidence(vectors[std::size_t(queries.size()) + d]);
            const auto sample = std::find_if(samples.begin(), samples.end(),
                                             [&](const auto& s) { return s.file == described[d].file; });
            if (sample == samples.end())
                ++recall.unindexed;
            else {
                recall.cosines[described[d].kind].push_back(sample->cosine);
                recall.zScores[described[d].kind].push_back(sample->z);
                double closest = sample->cosine;
                for (const auto& other : samples)
                    if (other.modality == Modality::text)
                        closest = std::max(closest, other.cosine);
                recall.closest[described[d].kind].push_back(closest);
            }
        }

        std::map<Modality, std::vector<double>> zByModality, cosineByModality;
        std::vector<double> allZ, allCosine, topZ, topCosine;
        std::vector<std::vector<Searcher::MeaningSample>> samplesByQuery;
        for (qsizetype q = 0; q < queries.size() && std::size_t(q) < vectors.size(); ++q) {
            const auto& samples =
                samplesByQuery.emplace_back(searcher.meaningOnlyEvidence(queries[q], vectors[std::size_t(q)]));
            double best = -1e300, bestCosine = -1e300;
            for (const auto& sample : samples) {
                allZ.push_back(sample.z);
                allCosine.push_back(sample.cosine);
                zByModality[sample.modality].push_back(sample.z);
                cosineByModality[sample.modality].push_back(sample.cosine);
                best = std::max(best, sample.z);
                bestCosine = std::max(bestCosine, sample.cosine);
            }
            if (!samples.empty()) {
                topZ.push_back(best);
                topCosine.push_back(bestCosine);
            }
        }
        if (topZ.empty()) {
            err << "furrow meaning-gate: no unrelated pairs (every file holds the words of every query)\n";
            return 1;
        }
        // No query of the set lets an unrelated file through: the largest
        // best-unrelated z, rounded up to a quarter.
        const double suggested = std::ceil(*std::max_element(topZ.begin(), topZ.end()) * 4.0) / 4.0;
        const auto current = MeaningGate::forModel(info.model, info.revision);
        // The gate that holds at every index size: per modality, the p99.9
        // of the cosines of unrelated pairs, rounded up to a hundredth.
        std::map<Modality, double> suggestedCosine;
        for (const auto& [modality, values] : cosineByModality)
            suggestedCosine[modality] = std::ceil(percentile(values, 99.9) * 100.0) / 100.0;
        // How many unrelated pairs the gate in use lets through, as the
        // searcher applies it (a least cosine where measured, else the z gate).
        std::size_t passingPairs = 0, leakingQueries = 0;
        for (const auto& samples : samplesByQuery) {
            std::size_t passing = 0;
            for (const auto& sample : samples) {
                const auto cosine = current ? current->cosineFor(sample.modality) : std::nullopt;
                if (cosine ? sample.cosine >= *cosine : sample.z >= (current ? current->z : 2.0))
                    ++passing;
            }
            passingPairs += passing;
            leakingQueries += passing > 0 ? 1 : 0;
        }

        // Both sides against a least cosine of text rows: the unrelated
        // queries letting a file through and the descriptions reaching their
        // document. A weaker match needs no gate as strict as a result's: it
        // is shown below the results, and only when the query has no better
        // answer. Its least cosine is where nine descriptions in ten reach
        // their document (rounded down to a hundredth), raised where needed
        // so that no more than one unrelated query in three meets one
        // (rounded up); without described documents there is no suggestion.
        std::vector<double> bestTextPerQuery;
        for (const auto& samples : samplesByQuery) {
            double bestText = -1;
            for (const auto& sample : samples)
                if (sample.modality == Modality::text)
                    bestText = std::max(bestText, sample.cosine);
            bestTextPerQuery.push_back(bestText);
        }
        std::optional<double> suggestedGuess;
        if (const auto found = recall.cosines.find(QStringLiteral("description")); found != recall.cosines.end()
            && !found->second.empty())
            suggestedGuess = std::max(std::floor(percentile(found->second, 10) * 100.0) / 100.0,
                                      std::ceil(percentile(bestTextPerQuery, 100.0 * 2 / 3) * 100.0) / 100.0);
        const auto currentText = current ? current->cosineFor(Modality::text) : std::nullopt;
        const auto currentGuess = current ? current->guessCosineFor(Modality::text) : std::nullopt;
        std::vector<double> sides;
        for (double least = 0.20; least < 0.605; least += 0.05)
            sides.push_back(least);
        const auto kindsOrder = [&] {
            std::vector<QString> kinds;
            for (const auto& [kind, values] : recall.cosines)
                kinds.push_back(kind);
            return kinds;
        }();

        const Summary pooled = summarise(allZ), best = summarise(topZ), cosines = summarise(allCosine),
                      bestCosines = summarise(topCosine);
        QTextStream out(stdout);
        if (arguments.json) {
            nlohmann::json modalities = nlohmann::json::object(), cosineModalities = nlohmann::json::object(),
                           suggestedCosines = nlohmann::json::object(), currentCosines = nlohmann::json::object();
            for (const auto& [modality, values] : zByModality)
                modalities[toText(modality).toStdString()] = toJson(summarise(values));
            for (const auto& [modality, values] : cosineByModality) {
                cosineModalities[toText(modality).toStdString()] = toJson(summarise(values));
                suggestedCosines[toText(modality).toStdString()] = suggestedCosine[modality];
                const auto cosine = current ? current->cosineFor(modality) : std::nullopt;
                currentCosines[toText(modality).toStdString()] = cosine ? nlohmann::json(*cosine) : nlohmann::json(nullptr);
            }
            const nlohmann::json document{
                {"model", info.model.toStdString()},
                {"revision", info.revision.toStdString()},
                {"vectorRows", std::int64_t(searcher.vectorCount())},
                {"queries", queries.size()},
                {"z", toJson(pooled)},
                {"zByModality", modalities},
                {"bestZPerQuery", toJson(best)},
                {"cosine", toJson(cosines)},
                {"cosineByModality", cosineModalities},
                {"suggestedCosineGate", suggestedCosines},
                {"currentCosineGate", currentCosines},
                {"bestCosinePerQuery", toJson(bestCosines)},
                {"suggestedGate", suggested},
                {"currentGate", current ? nlohmann::json(current->z) : nlohmann::json(nullptr)},
                {"pairsPassingCurrentGate", passingPairs},
                {"queriesLettingAnUnrelatedFileThrough", leakingQueries},
            };
            nlohmann::json both = document;
            if (arguments.described) {
                nlohmann::json table = nlohmann::json::array();
                for (const double least : sides) {
                    nlohmann::json row{{"cosine", least},
                                       {"unrelatedQueriesThrough", Recall::share(bestTextPerQuery, least)}};
                    for (const QString& kind : kindsOrder)
                        row["recall"][kind.toStdString()] = Recall::share(recall.cosines[kind], least);
                    table.push_back(row);
                }
                nlohmann::json atGate = nlohmann::json::object(), atGuess = nlohmann::json::object(),
                               medians = nlohmann::json::object(), zOfDescribed = nlohmann::json::object();
                for (const QString& kind : kindsOrder) {
                    const auto& values = recall.cosines[kind];
                    if (currentText)
                        atGate[kind.toStdString()] = Recall::share(values, *currentText);
                    if (currentGuess)
                        atGuess[kind.toStdString()] = Recall::share(values, *currentGuess);
                    medians[kind.toStdString()] = percentile(values, 50);
                    zOfDescribed[kind.toStdString()] = toJson(summarise(recall.zScores[kind]));
                }
                nlohmann::json nearRecall = nlohmann::json::object();
                if (const auto near = current ? current->nearGuessCosineFor(Modality::text) : std::nullopt; currentGuess && near)
                    for (const QString& kind : kindsOrder)
                        nearRecall[kind.toStdString()] = recall.nearShare(kind, *currentGuess, *near, current->guessMargin);
                both["described"] = {{"queries", described.size()},
                                     {"withoutVectors", recall.unindexed},
                                     {"medianCosine", medians},
                                     {"z", zOfDescribed},
                                     {"recallAtGate", atGate},
                                     {"recallAtWeakerMatch", atGuess},
                                     {"recallNearTheClosestFile", nearRecall},
                                     {"bothSides", table}};
            }
            both["suggestedWeakerMatchCosine"] = suggestedGuess ? nlohmann::json(*suggestedGuess) : nlohmann::json(nullptr);
            both["currentWeakerMatchCosine"] = currentGuess ? nlohmann::json(*currentGuess) : nlohmann::json(nullptr);
            out << QString::fromStdString(JsonText::dump(both, 2)) << '\n';
            return 0;
        }
        out << "embedder " << info.model << " revision " << info.revision << '\n'
            << "vector rows " << searcher.vectorCount() << ", queries " << queries.size()
            << ", unrelated pairs " << allZ.size() << "\n\n"
            << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QStringLiteral("unrelated pairs"), -28)
                   .arg(QStringLiteral("count"), 8)
                   .arg(QStringLiteral("p50"), 7)
                   .arg(QStringLiteral("p90"), 7)
                   .arg(QStringLiteral("p99"), 7)
                   .arg(QStringLiteral("p99.9"), 7)
                   .arg(QStringLiteral("max"), 7)
            << line(QStringLiteral("z, every pair"), pooled);
        for (const auto& [modality, values] : zByModality)
            out << line(QStringLiteral("z, %1 rows").arg(toText(modality)), summarise(values));
        out << line(QStringLiteral("z, best per query"), best) << line(QStringLiteral("cosine, every pair"), cosines);
        for (const auto& [modality, values] : cosineByModality)
            out << line(QStringLiteral("cosine, %1 rows").arg(toText(modality)), summarise(values));
        out << line(QStringLiteral("cosine, best per query"), bestCosines) << '\n'
            << "suggested gate z " << QString::number(suggested, 'f', 2) << '\n'
            << "gate in use      "
            << (current ? QString::number(current->z, 'f', 2) : QStringLiteral("none (not calibrated)")) << '\n';
        for (const auto& [modality, cosine] : suggestedCosine) {
            const auto inUse = current ? current->cosineFor(modality) : std::nullopt;
            out << "suggested least cosine, " << toText(modality) << " rows " << QString::number(cosine, 'f', 2)
                << " (in use: " << (inUse ? QString::number(*inUse, 'f', 2) : QStringLiteral("none")) << ")\n";
        }
        out << "unrelated pairs passing the gate in use " << passingPairs << " of " << allZ.size()
            << "; queries letting an unrelated file through " << leakingQueries << " of " << topZ.size() << '\n';
        out << "suggested least cosine of a weaker match, text rows "
            << (suggestedGuess ? QString::number(*suggestedGuess, 'f', 2) : QStringLiteral("none (needs --described)"))
            << " (in use: " << (currentGuess ? QString::number(*currentGuess, 'f', 2) : QStringLiteral("none")) << ")\n";
        if (arguments.described) {
            const auto percent = [](double share) {
                return std::isnan(share) ? QStringLiteral("   -") : QStringLiteral("%1%").arg(share * 100, 3, 'f', 0);
            };
            out << '\n' << "described documents: " << described.size() << " queries";
            if (recall.unindexed > 0)
                out << ", " << recall.unindexed << " of them about a document without vectors";
            out << "\n" << QStringLiteral("%1").arg(QStringLiteral("least cosine"), -14)
                << QStringLiteral("%1").arg(QStringLiteral("unrelated"), 10);
            for (const QString& kind : kindsOrder)
                out << QStringLiteral(" %1").arg(kind, 12);
            out << '\n';
            for (const double least : sides) {
                out << QStringLiteral("%1").arg(QString::number(least, 'f', 2), -14)
                    << QStringLiteral("%1").arg(percent(Recall::share(bestTextPerQuery, least)), 10);
                for (const QString& kind : kindsOrder)
                    out << QStringLiteral(" %1").arg(percent(Recall::share(recall.cosines[kind], least)), 12);
                out << '\n';
            }
            out << "(unrelated: the share of unrelated queries meeting a file at that cosine; the other columns:\n"
                   " the share of each kind of query whose document reaches it)\n\n";
            for (const QString& kind : kindsOrder)
                out << line(QStringLiteral("z of the document, %1").arg(kind), summarise(recall.zScores[kind]));
            out << "(the vector bonus starts at z " << (current ? QString::number(current->z, 'f', 2) : QStringLiteral("2.00"))
                << ")\n";
            const auto near = current ? current->nearGuessCosineFor(Modality::text) : std::nullopt;
            if (currentGuess && near) {
                out << "\n" << "weaker matches near the query's closest file (when it is at " << QString::number(*near, 'f', 2)
                    << " or more), besides those at " << QString::number(*currentGuess, 'f', 2) << "\n"
                    << QStringLiteral("%1").arg(QStringLiteral("margin"), -16);
                for (const QString& kind : kindsOrder)
                    out << QStringLiteral(" %1").arg(kind, 12);
                out << '\n';
                for (const double margin : {0.0, 0.05, 0.08, 0.10, 0.12, 0.15}) {
                    const QString label = QString::number(margin, 'f', 2)
                        + (std::abs(margin - current->guessMargin) < 1e-9 ? QStringLiteral(" (in the table)") : QString());
                    out << QStringLiteral("%1").arg(label, -16);
                    for (const QString& kind : kindsOrder)
                        out << QStringLiteral(" %1").arg(percent(recall.nearShare(kind, *currentGuess, *near, margin)), 12);
                    out << '\n';
                }
                out << "(the share of each kind of query whose document can be a weaker match: the closest file\n"
                       " anchors them only where the page shows it anyway, for its words or as a weaker match\n"
                       " itself, so an unrelated query whose page is empty gains none; its closest file reaches "
                    << QString::number(*near, 'f', 2) << " for " << percent(Recall::share(bestTextPerQuery, *near)).trimmed()
                    << " of them)\n";
            }
        }
        return 0;
    } catch (const std::exception& error) {
        err << "furrow meaning-gate: " << QString::fromUtf8(error.what()) << '\n';
        return 1;
    }
}

} // namespace

static VerbRegistration meaningGateVerb({
    QStringLiteral("meaning-gate"),
    QStringLiteral("--index DIR [--queries FILE] [--json]"),
    QStringLiteral("measure the scores the embedder gives unrelated pairs and the meaning gate they suggest"),
    run,
});
