// Where `furrow worker` and `furrow transcribe` find the speech recogniser:
// the folder "whisper-tiny" in the models folder named by FURROW_MODELS, else
// in the installation's share/tallowmere/models, else in the build tree's
// models folder; none at all when FURROW_SPEECH_MODEL is "none" (sound then
// indexed by its tags alone). Reads the environment on every call.
#pragma once

#include <QString>
#include <optional>

namespace SpeechModelFiles {

inline const QString folderName = QStringLiteral("whisper-tiny");

// The first of the places above holding model.safetensors, or none.
std::optional<QString> locate();
// The build tree's copy (tests and benchmarks use it directly).
QString buildTreeFolder();

} // namespace SpeechModelFiles
