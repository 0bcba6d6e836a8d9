/*
 * Resolves the detector's folder through ModelFolders and keeps its files' checksum for the
 * process, with a missing or unreadable model giving an empty optional.
 */
#include "DetectorModelFiles.h"

#include "DetectionTransformer.h"
#include "ModelFolders.h"

#include "Platform/Error.h"

namespace DetectorModelFiles {

QString buildTreeFolder() { return ModelFolders::buildTreeFolder(folderName); }

std::optional<QString> locate() {
    return ModelFolders::locate(folderName, "FURROW_DETECTOR_MODEL", QStringLiteral("model.safetensors"));
}

std::optional<QByteArray> locatedChecksum() {
    // Filled by the first call, an empty result included, so a model put in place later is not
    // seen by this process.
    static const std::optional<QByteArray> checksum = []() -> std::optional<QByteArray> {
        const auto folder = locate();
        if (!folder) return std::nullopt;
        try {
            return DetectionTransformer::checksumOf(*folder);
        } catch (const TallowmereError&) {
            return std::nullopt;
        }
    }();
    return checksum;
}

} // namespace DetectorModelFiles
