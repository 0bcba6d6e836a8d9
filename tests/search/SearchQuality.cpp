// Runs a described set through `furrow index` and `furrow search`.
#include "SearchQuality.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QResource>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// At most this many searches at once: each loads the encoder.
constexpr int parallel = 4;

// A one-page PDF of the text in Helvetica, wrapped at word boundaries: the
// smallest file a PDF reader takes for a document with a text layer.
QByteArray pdfOf(const QString& text)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // The text has to fit Latin-1, as toLatin1 can't carry other characters over.
        QByteArray latin = word.toLatin1();
        // The backslash goes first: replaced last, it would double the ones just put before the
        // brackets.
        latin.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
        // Measured after escaping, so added backslashes count towards the 85 bytes. A single
        // longer word stays whole on a line of its own.
        if (!line.isEmpty() && line.size() + latin.size() > 85) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? "" : " ") + latin;
    }
    if (!line.isEmpty())
        lines.append(line);
    QByteArray content = "BT /F1 11 Tf 14 TL 50 790 Td";
    for (const QByteArray& each : lines)
        content += " (" + each + ") Tj T*";
    content += " ET";
    // An object's number is its place in this list plus one, and references such as "5 0 R" rely
    // on that. Inserting or reordering objects means renumbering them.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype k = 0; k < objects.size(); ++k) {
        // Taken before the object is appended, so it is the byte position of its "obj" line, which
        // the cross-reference table must give exactly.
        offsets.append(pdf.size());
        pdf += QByteArray::number(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table also counts the free entry 0, so five objects give a size of 6, here and in the
    // trailer.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An entry must be exactly 20 bytes: 10 digits, a space, 5 digits, a space, "n" and a two-byte
    // line end. The space before the newline is part of that line end.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// The bytes of a described file, written the way its name's ending says.
QByteArray fileBytes(const QString& name, const QString& text)
{
    const QString ending = QFileInfo(name).suffix().toLower();
    if (ending == QLatin1String("png")) {
        // A picture filled with the colour its text names ("#D42020").
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(QColor::fromString(text));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }
    if (ending == QLatin1String("pdf"))
        return pdfOf(text);
    if (ending == QLatin1String("html"))
        return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title></head><body>\n" + text.toUtf8()
            + "\n</body></html>\n";
    if (ending == QLatin1String("rtf")) {
        QByteArray escaped = text.toLatin1();
        // Backslash first here too, before the braces bring in backslashes of their own.
        escaped.replace('\\', "\\\\").replace('{', "\\{").replace('}', "\\}");
        return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 " + escaped + "\\par}\n";
    }
    return text.toUtf8() + '\n';
}

} // namespace

// Reads a file from the machine or, when the document names a resource, one entry of a Qt resource
// archive. Failure shows in problem and not in the result, since an empty file also gives empty
// bytes. Success leaves problem untouched, so it must be empty on the way in.
QByteArray SearchQuality::installedBytes(const QJsonObject& document, QString& problem)
{
    const QString source = document["source"].toString();
    const QString resource = document["resource"].toString();
    const QString missing = QStringLiteral("%1 is not installed (scripts/install-deps.sh installs it)");
    if (resource.isEmpty()) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            problem = missing.arg(source);
            return {};
        }
        return in.readAll();
    }
    // Mapped under a root of its own, so that two archives holding the same
    // path can't answer for each other.
    const QString root = QStringLiteral("/quality-") + QString::number(qHash(source), 16);
    if (!QResource::registerResource(source, root)) {
        problem = missing.arg(source);
        return {};
    }
    // Joined without a separator, so the resource path has to begin with a slash.
    QFile in(u':' + root + resource);
    QByteArray bytes;
    if (in.open(QIODevice::ReadOnly))
        bytes = in.readAll();
    else
        problem = QStringLiteral("%1 holds no %2").arg(source, resource);
    // Closed first, so that the file no longer uses the archive when it is unregistered.
    in.close();
    QResource::unregisterResource(source, root);
    return bytes;
}

// Picks the half by the lowest bit of a hash with fixed constants, so a name stays in its half
// from run to run. The start value and the multiplier are odd, so "a" (97) clears the bit and
// gives "tuning", while "b" (98) leaves it set and gives "held-out". Changing the hash would move
// names between the halves.
QString SearchQuality::halfOf(const QString& name)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        // The cast gives the same hash whether char is signed or not.
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash & 1 ? QStringLiteral("held-out") : QStringLiteral("tuning");
}

// Writes the described documents to a scratch folder, indexes them in one run, then searches in
// batches and scores the answers. A failure comes back in problem beside whatever was counted by
// then, so read problem before the numbers.
SearchQuality SearchQuality::measure(const QString& furrow, const QString& set)
{
    SearchQuality quality;
    QTemporaryDir scratchFolder(QDir::tempPath() + QStringLiteral("/quality-XXXXXX"));
    if (!scratchFolder.isValid()) {
        quality.problem = QStringLiteral("no scratch folder: ") + scratchFolder.errorString();
        return quality;
    }
    // Kept for a look at the index and its answers when asked to.
    if (qEnvironmentVariableIsSet("TALLOWMERE_QUALITY_KEEP")) {
        scratchFolder.setAutoRemove(false);
        std::fprintf(stderr, "quality scratch folder kept: %s\n", qPrintable(scratchFolder.path()));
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
        const QString name = document["name"].toString();
        QByteArray bytes;
        if (document.contains(QLatin1String("source"))) {
            bytes = installedBytes(document, quality.problem);
            if (!quality.problem.isEmpty())
                return quality;
        } else {
            bytes = fileBytes(name, document["text"].toString());
        }
        QFile out(folder + u'/' + name);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0) {
            quality.problem = QStringLiteral("cannot write ") + out.fileName();
            return quality;
        }
    }
    QProcess indexing;
    indexing.start(furrow, {QStringLiteral("index"), folder, QStringLiteral("--index"), index});
    // Waits up to 20 minutes. The wait also returns false if the program couldn't be started.
    if (!indexing.waitForFinished(1'200'000) || indexing.exitStatus() != QProcess::NormalExit || indexing.exitCode() != 0) {
        // After a timeout the program is still running: it is stopped and waited for, so that it
        // has ended before the process object goes.
        indexing.kill();
        indexing.waitForFinished();
        quality.problem = QStringLiteral("furrow index failed: ") + QString::fromUtf8(indexing.readAllStandardError());
        return quality;
    }

    const QJsonArray queries = json["queries"].toArray();
    std::map<QString, double> sums;
    std::map<QString, std::map<QString, double>> halfSums;
    // Ten queries run as batches of 4, 4 and 2. A batch is waited for in full before the next
    // starts, and a problem stops further batches.
    for (qsizetype first = 0; first < queries.size() && quality.problem.isEmpty(); first += parallel) {
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype q = first; q < std::min(queries.size(), first + parallel); ++q) {
            auto& search = running.emplace_back(std::make_unique<QProcess>());
            // The "--" ends the options, so that a query beginning with a dash is taken as text.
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
                // Goes on instead of returning, so that the other searches of this batch are still
                // waited for.
                continue;
            }
            const QJsonObject page = QJsonDocument::fromJson(search.readAllStandardOutput()).object();
            if (!page["meaning"].toString().startsWith(QLatin1String("on")))
                quality.problem = QStringLiteral("meaning search is ") + page["meaning"].toString();
            const QJsonArray hits = page["hits"].toArray();
            const QString kind = query["kind"].toString();
            const QString meant = query["document"].toString();
            // An unrelated query has no document to go by, so its own text picks the half. The
            // others go by the document meant, which keeps all queries for one document in the
            // same half.
            Half& half = quality.halves[halfOf(kind == QLatin1String("unrelated") ? query["text"].toString() : meant)];
            if (hits.isEmpty()) {
                ++half.emptyAnswers;
                half.emptyQueries.append(query["text"].toString());
            }
            if (kind == QLatin1String("unrelated")) {
                ++quality.unrelated;
                // One hit not marked as a guess is enough to count as a result; a hit without the
                // field reads as false and so counts too.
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
            ++half.queries[kind];
            // Adding 0 creates the entry, so a kind whose queries all miss ends with a mean of 0
            // instead of being left out.
            sums[kind] += 0;
            halfSums[halfOf(meant)][kind] += 0;
            // Only the first hit with the meant file name scores: first place gives 1, fourth
            // 0.25, and no match 0. Eleventh place adds 1/11 to the overall sum but nothing to the
            // half's, which stops at ten.
            for (qsizetype rank = 0; rank < hits.size(); ++rank)
                if (QFileInfo(hits[rank].toObject()["path"].toString()).fileName() == meant) {
                    sums[kind] += 1.0 / double(rank + 1);
                    if (rank < 10)
                        halfSums[halfOf(meant)][kind] += 1.0 / double(rank + 1);
                    break;
                }
        }
    }
    // A kind gets its sum and its query count in the same pass, so the divisor is at least 1. Two
    // queries answered in first and fourth place give (1 + 0.25) / 2 = 0.625.
    for (const auto& [kind, sum] : sums)
        quality.reciprocalRank[kind] = sum / quality.queries[kind];
    // Sums and counts of a half match because both were filed under the half of the document
    // meant.
    for (const auto& [name, kinds] : halfSums)
        for (const auto& [kind, sum] : kinds)
            quality.halves[name].reciprocalRankAt10[kind] = sum / quality.halves[name].queries[kind];
    return quality;
}
