// Where the worker finds its object detector: the folder "detr-resnet-50" in the
// models folder named by FURROW_MODELS, else in the installation's
// share/tallowmere/models (next to libexec/tallowmere/furrow or bin/furrow),
// else in the build tree's models folder; none at all when
// FURROW_DETECTOR_MODEL is "none". Kept apart from the detector itself, so a
// process that only names the detector (the query encoder's revision) links
// no picture code.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace DetectorModelFiles {

inline const QString folderName = QStringLiteral("detr-resnet-50");

// The first of the places above holding model.safetensors, or none. Reads the
// environment on every call.
std::optional<QString> locate();
// The build tree's copy (tests and benchmarks use it directly).
QString buildTreeFolder();
// The checksum of the located model's files, read once without reading the
// model (and remembered between processes: ModelChecksums); none when there
// is no model or it can't be read.
std::optional<QByteArray> locatedChecksum();

} // namespace DetectorModelFiles
