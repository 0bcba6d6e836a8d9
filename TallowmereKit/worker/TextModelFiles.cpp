#include "TextModelFiles.h"

#include "ModelFolders.h"

namespace TextModelFiles {

QString buildTreeFolder() { return ModelFolders::buildTreeFolder(folderName); }

// Comparisons and benchmarks can turn the encoder off.
std::optional<QString> locate() {
    return ModelFolders::locate(folderName, "FURROW_TEXT_MODEL", QStringLiteral("model.safetensors"));
}

} // namespace TextModelFiles
