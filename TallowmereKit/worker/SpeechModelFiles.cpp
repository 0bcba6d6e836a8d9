/*
 * Both functions pass the same folderName to ModelFolders, so the two lookups can't drift apart.
 */
#include "SpeechModelFiles.h"

#include "ModelFolders.h"

namespace SpeechModelFiles {

QString buildTreeFolder() { return ModelFolders::buildTreeFolder(folderName); }

std::optional<QString> locate() {
    return ModelFolders::locate(folderName, "FURROW_SPEECH_MODEL", QStringLiteral("model.safetensors"));
}

} // namespace SpeechModelFiles
