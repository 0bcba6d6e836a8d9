// Where `furrow worker` finds its sentence encoder: the folder "all-MiniLM-L6-v2"
// in the models folder named by FURROW_MODELS, else in the installation's
// share/tallowmere/models (next to libexec/tallowmere/furrow or bin/furrow),
// else in the build tree's models folder; none at all when FURROW_TEXT_MODEL
// is "none" (hashing alone, for comparisons). Reads the environment on every call.
#pragma once

#include <QString>
#include <optional>

namespace TextModelFiles {

inline const QString folderName = QStringLiteral("all-MiniLM-L6-v2");

// The first of the places above holding model.safetensors, or none.
std::optional<QString> locate();
// The build tree's copy (tests and benchmarks use it directly).
QString buildTreeFolder();

} // namespace TextModelFiles
