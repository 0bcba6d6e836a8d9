/*
 * Hands a fixed title and symbol name to the card base.
 */
#include "files/CameraExifCard.h"

CameraExifCard::CameraExifCard(const FileMetadataSnapshot& snapshot, QWidget* parent)
    : DrawerCard(QStringLiteral("Camera & EXIF"), QStringLiteral("camera"), parent)
{
    (void)snapshot;
}
