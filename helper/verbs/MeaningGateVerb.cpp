// `furrow meaning-gate --index DIR [--queries FILE] [--json]`: measures the
// z-scores and cosines the embedder in use gives unrelated query and file
// pairs in an index (the pairs where the file holds none of the query's words
// and its name does not match), prints their distribution and the meaning
// gate they suggest (a z-score, and per modality a least cosine, the p99.9 of
// the cosines of unrelated pairs), next to the gate the searcher uses for
// this embedder now. Recalibrating after a change of embedder: index a mixed
// folder with the new embedder, run this verb on that index, and put the
// suggested gate into the table in search/MeaningGate.cpp under the model
// name and revision printed.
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
    bool json = false;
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
        else if (args[i] == QLatin1String("--json"))
            arguments.json = true;
        else {
            err << "usage: furrow meaning-gate --index DIR [--queries FILE] [--json]\n";
            return 2;
        }
    }
    if (arguments.index.isEmpty()) {
        err << "usage: furrow meaning-gate --index DIR [--queries FILE] [--json]\n";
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
        QStringList prompts;
        for (const QString& query : queries)
            prompts.append(Prompts::query(query));
        const std::vector<std::vector<float>> vectors = worker.embedTexts(prompts);
        worker.close();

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
            out << QString::fromStdString(JsonText::dump(document, 2)) << '\n';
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
