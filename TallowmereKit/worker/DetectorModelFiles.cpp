#include "DetectorModelFiles.h"

#include "GraphModel.h"
#include "ModelChecksums.h"
#include "ModelFolders.h"

#include "Platform/Error.h"

namespace DetectorModelFiles {

QString buildTreeFolder() { return ModelFolders::buildTreeFolder(folderName); }

std::optional<QString> locate() {
    return ModelFolders::locate(folderName, "FURROW_DETECTOR_MODEL", QStringLiteral("centernet.json"));
}

std::optional<QByteArray> locatedChecksum() {
    static const std::optional<QByteArray> checksum = []() -> std::optional<QByteArray> {
        const auto folder = locate();
        if (!folder) return std::nullopt;
        try {
            return ModelChecksums::of(QStringLiteral("object detector sha256"), *folder,
                                      [&] { return GraphModel::fileChecksum(*folder + QStringLiteral("/centernet.json")); });
        } catch (const TallowmereError&) {
            return std::nullopt;
        }
    }();
    return checksum;
}

} // namespace DetectorModelFiles
