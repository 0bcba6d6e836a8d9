#include "TextModelFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifndef TALLOWMERE_MODELS_BUILD_DIR
#define TALLOWMERE_MODELS_BUILD_DIR ""
#endif

namespace TextModelFiles {

QString buildTreeFolder() { return QStringLiteral(TALLOWMERE_MODELS_BUILD_DIR "/") + folderName; }

std::optional<QString> locate() {
    // Comparisons and benchmarks can turn the encoder off.
    if (qEnvironmentVariable("FURROW_TEXT_MODEL") == QLatin1String("none")) return std::nullopt;
    QStringList candidates;
    const QString models = qEnvironmentVariable("FURROW_MODELS");
    if (!models.isEmpty()) candidates << models + QLatin1Char('/') + folderName;
    if (QCoreApplication::instance()) {
        const QString here = QCoreApplication::applicationDirPath();
        candidates << here + QStringLiteral("/../../share/tallowmere/models/") + folderName
                   << here + QStringLiteral("/../share/tallowmere/models/") + folderName;
    }
    candidates << buildTreeFolder();
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate + QStringLiteral("/model.json")).isFile()) return QDir::cleanPath(candidate);
    return std::nullopt;
}

} // namespace TextModelFiles
