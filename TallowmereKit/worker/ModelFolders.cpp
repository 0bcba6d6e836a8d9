#include "ModelFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <mutex>

#ifndef TALLOWMERE_MODELS_BUILD_DIR
#define TALLOWMERE_MODELS_BUILD_DIR ""
#endif

namespace ModelFolders {

QString buildTreeFolder(const QString& folderName) {
    return QStringLiteral(TALLOWMERE_MODELS_BUILD_DIR "/") + folderName;
}

std::optional<QString> locate(const QString& folderName, const char* offVariable, const QString& markerFile) {
    if (qEnvironmentVariable(offVariable) == QLatin1String("none")) return std::nullopt;
    QStringList candidates;
    const QString models = qEnvironmentVariable("FURROW_MODELS");
    if (!models.isEmpty()) candidates << models + QLatin1Char('/') + folderName;
    if (QCoreApplication::instance()) {
        // The program's path is read once and kept by Qt in a cache of its
        // own that two threads filling at once tear apart (the worker's
        // models are located on the threads that first need them).
        static std::mutex programPath;
        QString here;
        {
            const std::lock_guard<std::mutex> hold(programPath);
            here = QCoreApplication::applicationDirPath();
        }
        candidates << here + QStringLiteral("/../../share/tallowmere/models/") + folderName
                   << here + QStringLiteral("/../share/tallowmere/models/") + folderName;
    }
    candidates << buildTreeFolder(folderName);
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate + QLatin1Char('/') + markerFile).isFile()) return QDir::cleanPath(candidate);
    return std::nullopt;
}

} // namespace ModelFolders
