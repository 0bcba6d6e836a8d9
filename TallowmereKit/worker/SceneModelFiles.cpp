/*
 * Looks up the scene model's folder afresh on each call, but settles its checksum once per
 * process, from the folder found at the first request.
 */
#include "SceneModelFiles.h"

#include "ModelChecksums.h"
#include "ModelFolders.h"
#include "VisionTransformer.h"

#include "Platform/Error.h"

namespace SceneModelFiles {

QString buildTreeFolder() { return ModelFolders::buildTreeFolder(folderName); }

std::optional<QString> locate() { return ModelFolders::locate(folderName, "FURROW_SCENE_MODEL", QStringLiteral("model.safetensors")); }

std::optional<QByteArray> locatedChecksum() {
    // A first result of none is kept too: a model installed later is found by locate() yet has no
    // checksum until the process restarts.
    static const std::optional<QByteArray> checksum = []() -> std::optional<QByteArray> {
        const auto folder = locate();
        if (!folder) return std::nullopt;
        try {
            return ModelChecksums::of(VisionTransformer::checksumKind(), *folder, [&] { return VisionTransformer::checksumOf(*folder); });
        } catch (const TallowmereError&) {
            return std::nullopt;
        }
    }();
    return checksum;
}

} // namespace SceneModelFiles
