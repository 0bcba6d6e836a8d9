// CameraExifCard: see CameraExifCard.h.
#include "fileinfo/CameraExifCard.h"

CameraExifCard::CameraExifCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Camera & EXIF"), QStringLiteral("camera"), parent)
{
    setObjectName(QStringLiteral("cameraExifCard"));
    for (const auto& [label, value] : rows(snapshot)) addSpecRow(label, value);
}

bool CameraExifCard::isPresent(const FileMetadataSnapshot& snapshot)
{
    return snapshot.cameraModel.has_value() || snapshot.focalLength.has_value() || snapshot.lensModel.has_value() ||
           snapshot.iso.has_value();
}

QList<QPair<QString, QString>> CameraExifCard::rows(const FileMetadataSnapshot& s)
{
    QList<QPair<QString, QString>> out;
    if (s.cameraModel) out.append({QStringLiteral("Device"), *s.cameraModel});
    if (s.lensModel) out.append({QStringLiteral("Lens"), *s.lensModel});
    if (s.focalLength) out.append({QStringLiteral("Focal Length"), *s.focalLength});
    if (s.fNumber) out.append({QStringLiteral("Aperture"), *s.fNumber});
    if (s.exposureTime) out.append({QStringLiteral("Shutter Speed"), *s.exposureTime});
    if (s.iso) out.append({QStringLiteral("ISO Sensitivity"), QString::number(*s.iso)});
    if (s.dateTaken) out.append({QStringLiteral("Date Taken"), *s.dateTaken});
    return out;
}
