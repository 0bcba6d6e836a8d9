// The models the worker runs and their size on disk.
#include "worker/InstalledModels.h"

#include "index/ModelFiles.h"
#include "worker/DetectorModelFiles.h"
#include "worker/TextModelFiles.h"
#include "Platform/StringTable.h"

#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace InstalledModels {

namespace {

// The download's copy: its weights under their final name, which they take
// only once checked. The worker turns the encoder off the same way for both
// copies.
std::optional<QString> downloadedEncoder(const QString& modelsFolder) {
    // An empty folder must stop here, since the path built below would otherwise start at the root
    // of the file system.
    if (modelsFolder.isEmpty() || qEnvironmentVariable("FURROW_TEXT_MODEL") == QLatin1String("none")) return std::nullopt;
    const QFileInfo weights(modelsFolder + QLatin1Char('/') + ModelFiles::text().name);
    if (!weights.isFile()) return std::nullopt;
    // The folder that holds the weights, not the weights file, because bytesOnDisk walks a folder.
    return weights.absolutePath();
}

} // namespace

std::vector<Model> found(const QString& modelsFolder) {
    std::vector<Model> models;
    using Kind = Model::Kind;
    using Source = Model::Source;
    // A model that wasn't found adds no entry. The size is measured here once, so the later texts
    // reuse it without reading the disk again.
    const auto add = [&models](Kind kind, const char* name, const std::optional<QString>& folder, Source source) {
        if (folder)
            models.push_back({kind, StringTable::localized(QString::fromUtf8(name)), *folder, bytesOnDisk(*folder), source});
    };
    // The download is tried first and the installed copy only in its absence, so the list has at
    // most one sentence encoder and its size is never counted twice.
    if (const auto downloaded = downloadedEncoder(modelsFolder))
        add(Kind::sentenceEncoder, "Sentence encoder", downloaded, Source::download);
    else
        add(Kind::sentenceEncoder, "Sentence encoder", TextModelFiles::locate(), Source::installation);
    add(Kind::objectDetector, "Object detector", DetectorModelFiles::locate(), Source::installation);
    return models;
}

std::optional<Model> sentenceEncoder(const std::vector<Model>& models) {
    const auto found = std::find_if(models.begin(), models.end(),
                                    [](const Model& m) { return m.kind == Model::Kind::sentenceEncoder; });
    if (found == models.end()) return std::nullopt;
    return *found;
}

qint64 bytesOnDisk(const QString& folder) {
    qint64 bytes = 0;
    // Hidden files count too. Links are skipped, so bytes stored outside the folder are not added.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) bytes += files.nextFileInfo().size();
    return bytes;
}

QString names(const std::vector<Model>& models) {
    QStringList shown;
    // Only the first name keeps its capital, as it begins the line.
    for (const Model& model : models) shown << (shown.isEmpty() ? model.name : model.name.toLower());
    // Handles no names (an empty text) and a single name, so takeLast below always has one to
    // take.
    if (shown.size() < 2) return shown.join(QString());
    // Taken off before the join, so the commas go between the others only: A, B, C gives "A, b and
    // c".
    const QString last = shown.takeLast();
    return StringTable::formatted(QStringLiteral("%@ and %@"), {shown.join(QStringLiteral(", ")), last});
}

qint64 totalBytes(const std::vector<Model>& models) {
    qint64 bytes = 0;
    for (const Model& model : models) bytes += model.bytes;
    return bytes;
}

// Decimal megabytes, rounded to the nearest: 31,600,000 bytes show as 32, and fewer than 500,000
// as 0.
QString sizeText(qint64 bytes) {
    // A no-break space: a wrapped line never leaves the unit apart from its number.
    return QString::number(std::llround(double(bytes) / 1'000'000.0)) + QStringLiteral("\u00A0MB");
}

QString statusLine(const std::vector<Model>& models) {
    if (models.empty())
        return StringTable::localized(
            QStringLiteral("Not installed · search matches words and picture features only"));
    const auto from = [&models](Model::Source source) {
        return std::any_of(models.begin(), models.end(), [source](const Model& m) { return m.source == source; });
    };
    const bool downloaded = from(Model::Source::download);
    const bool installed = from(Model::Source::installation);
    // The list isn't empty here and a model has one of two sources, so the last case means
    // installed only.
    const QString line = downloaded && installed ? QStringLiteral("Installed with Tallow and downloaded from Hugging Face · %@ on disk · works offline")
                         : downloaded            ? QStringLiteral("Downloaded from Hugging Face · %@ on disk · works offline")
                                                 : QStringLiteral("Installed with Tallow · %@ on disk · works offline");
    // Summed before rounding: 27,400,000 and 4,100,000 bytes give 32 MB, not 27 + 4 = 31.
    return StringTable::formatted(line, {sizeText(totalBytes(models))});
}

QString downloadLine() {
    return StringTable::formatted(QStringLiteral("%@ download from Hugging Face · then runs on this computer"),
                                  {sizeText(ModelFiles::totalBytes())});
}

} // namespace InstalledModels
