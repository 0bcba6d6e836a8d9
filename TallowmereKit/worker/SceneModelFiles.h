// Where the worker finds its scene classifier: the folder
// "vit-base-patch16-224" in the models folder named by FURROW_MODELS, else in
// the installation's share/tallowmere/models (next to libexec/tallowmere/furrow
// or bin/furrow), else in the build tree's models folder; none at all when
// FURROW_SCENE_MODEL is "none". Kept apart from the classifier itself, so a
// process that only names the model (the query encoder's revision) links no
// picture code.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace SceneModelFiles {

inline const QString folderName = QStringLiteral("vit-base-patch16-224");

// The first of the places above holding model.safetensors, or none. Reads
// the environment on every call.
std::optional<QString> locate();
// The build tree's copy (tests and benchmarks use it directly).
QString buildTreeFolder();
// The checksum of the located model's files, read once without reading the
// weights into a network (remembered between processes: ModelChecksums);
// none when there is no model or it can't be read.
std::optional<QByteArray> locatedChecksum();

} // namespace SceneModelFiles
