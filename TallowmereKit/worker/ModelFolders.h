// Where the worker's bundled models live: the model's folder in the models
// folder named by FURROW_MODELS, else in the installation's
// share/tallowmere/models (next to libexec/tallowmere/furrow or bin/furrow),
// else in the build tree's models folder. Reads the environment on every call.
#pragma once

#include <QString>
#include <optional>

namespace ModelFolders {

// The first of the places above whose `folderName` holds `markerFile`; none
// when the environment variable `offVariable` is "none".
std::optional<QString> locate(const QString& folderName, const char* offVariable, const QString& markerFile);
// The build tree's copy of `folderName` (tests and benchmarks use it directly).
QString buildTreeFolder(const QString& folderName);

} // namespace ModelFolders
