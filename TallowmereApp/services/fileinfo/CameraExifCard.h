// The file information drawer's "Camera & EXIF": the device, lens, focal
// length, aperture, shutter speed, ISO and the date taken, as the snapshot
// states them. The camera maker is never shown and alone does not bring the
// card. A pure function of the snapshot: made anew for each snapshot the
// drawer shows. GUI thread (the static row builders on any thread).
#pragma once

#include "extract/FileMetadataSnapshot.h"
#include "fileinfo/DrawerCard.h"

#include <QList>
#include <QPair>

class CameraExifCard : public DrawerCard {
    Q_OBJECT
public:
    explicit CameraExifCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);

    // A model, a focal length, a lens or an ISO speed brings the card.
    static bool isPresent(const FileMetadataSnapshot& snapshot);
    static QList<QPair<QString, QString>> rows(const FileMetadataSnapshot& snapshot);
};
