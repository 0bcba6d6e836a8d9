// The file information drawer's "Camera & EXIF": camera, lens, focal length, aperture, ISO, exposure and the date taken.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "files/DrawerCard.h"

class CameraExifCard : public DrawerCard {
    Q_OBJECT
public:
    CameraExifCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);
};
