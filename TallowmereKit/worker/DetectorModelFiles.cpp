#include "DetectorModelFiles.h"

#include "GraphModel.h"
#include "ModelChecksums.h"

#include "Platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#ifndef TALLOWMERE_MODELS_BUILD_DIR
#define TALLOWMERE_MODELS_BUILD_DIR ""
#endif

namespace DetectorModelFiles {

QString buildTreeFolder() { return QStringLiteral(TALLOWMERE_MODELS_BUILD_DIR "/") + folderName; }

std::optional<QString> locate() {
    if (qEnvironmentVariable("FURROW_DETECTOR_MODEL") == QLatin1String("none")) return std::nullopt;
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
        if (QFileInfo(candidate + QStringLiteral("/centernet.json")).isFile()) return QDir::cleanPath(candidate);
    return std::nullopt;
}

std::optional<QByteArray> locatedChecksum() {
    static const std::optional<QByteArray> checksum = []() -> std::optional<QByteArray> {
        const auto folder = locate();
        if (!folder) return std::nullopt;
        try {
            return ModelChecksums::of(QStringLiteral("object detector sha256"), *folder,
                                      [&] { return GraphModel::fileChecksum(*folder + QStringLiteral("/centernet.json")); });
        } catch (const TallowmereError&) {
            return std::nullopt;
        }
    }();
    return checksum;
}

} // namespace DetectorModelFiles
