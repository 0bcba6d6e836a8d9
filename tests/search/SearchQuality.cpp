// Runs the described set through `furrow index` and `furrow search`.
#include "SearchQuality.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// At most this many searches at once: each loads the encoder.
constexpr int parallel = 4;

} // namespace

SearchQuality SearchQuality::measure(const QString& furrow, const QString& set)
{
    SearchQuality quality;
    QTemporaryDir scratchFolder(QDir::tempPath() + QStringLiteral("/quality-XXXXXX"));
    if (!scratchFolder.isValid()) {
        quality.problem = QStringLiteral("no scratch folder: ") + scratchFolder.errorString();
        return quality;
    }
    const QString scratch = scratchFolder.path();
    QFile file(set);
    if (!file.open(QIODevice::ReadOnly)) {
        quality.problem = QStringLiteral("cannot read ") + set;
        return quality;
    }
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    const QString folder = scratch + QStringLiteral("/documents");
    const QString index = scratch + QStringLiteral("/index");
    QDir().mkpath(folder);
    for (const auto& value : json["documents"].toArray()) {
        const QJsonObject document = value.toObject();
        QFile out(folder + u'/' + document["name"].toString());
        if (!out.open(QIODevice::WriteOnly) || out.write(document["text"].toString().toUtf8() + '\n') < 0) {
            quality.problem = QStringLiteral("cannot write ") + out.fileName();
            return quality;
        }
    }
    QProcess indexing;
    indexing.start(furrow, {QStringLiteral("index"), folder, QStringLiteral("--index"), index});
    if (!indexing.waitForFinished(600'000) || indexing.exitStatus() != QProcess::NormalExit || indexing.exitCode() != 0) {
        indexing.kill();
        indexing.waitForFinished();
        quality.problem = QStringLiteral("furrow index failed: ") + QString::fromUtf8(indexing.readAllStandardError());
        return quality;
    }

    const QJsonArray queries = json["queries"].toArray();
    std::map<QString, double> sums;
    for (qsizetype first = 0; first < queries.size() && quality.problem.isEmpty(); first += parallel) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype q = first; q < std::min(queries.size(), first + parallel); ++q) {
            auto& search = running.emplace_back(std::make_unique<QProcess>());
            search->start(furrow, {QStringLiteral("search"), QStringLiteral("--index"), index, QStringLiteral("--json"),
                                   QStringLiteral("--"), queries[q].toObject()["text"].toString()});
        }
        for (qsizetype k = 0; k < qsizetype(running.size()); ++k) {
            QProcess& search = *running[std::size_t(k)];
            const QJsonObject query = queries[first + k].toObject();
            if (!search.waitForFinished(300'000) || search.exitCode() != 0) {
                search.kill();
                search.waitForFinished();
                quality.problem = QStringLiteral("furrow search failed for \"%1\": %2")
                                      .arg(query["text"].toString(), QString::fromUtf8(search.readAllStandardError()));
                continue;
            }
            const QJsonObject page = QJsonDocument::fromJson(search.readAllStandardOutput()).object();
            if (!page["meaning"].toString().startsWith(QLatin1String("on")))
                quality.problem = QStringLiteral("meaning search is ") + page["meaning"].toString();
            const QJsonArray hits = page["hits"].toArray();
            const QString kind = query["kind"].toString();
            if (kind == QLatin1String("unrelated")) {
                ++quality.unrelated;
                bool result = false;
                for (const auto& hit : hits)
                    result = result || !hit.toObject()["isSemanticGuess"].toBool();
                quality.unrelatedWithResults += result ? 1 : 0;
                if (result)
                    quality.unrelatedAnswers.append(QStringLiteral("%1: %2").arg(
                        query["text"].toString(), QFileInfo(hits[0].toObject()["path"].toString()).fileName()));
                quality.unrelatedWithGuessesOnly += !result && !hits.isEmpty() ? 1 : 0;
                continue;
            }
            ++quality.queries[kind];
            sums[kind] += 0;
            for (qsizetype rank = 0; rank < hits.size(); ++rank)
                if (QFileInfo(hits[rank].toObject()["path"].toString()).fileName() == query["document"].toString()) {
                    sums[kind] += 1.0 / double(rank + 1);
                    break;
                }
        }
    }
    for (const auto& [kind, sum] : sums)
        quality.reciprocalRank[kind] = sum / quality.queries[kind];
    return quality;
}
