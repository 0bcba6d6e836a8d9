// The file information drawer's "Media & Visual Specs": pixel size, aspect, megapixels, colour, DPI, duration, video and audio codecs, frame rate, bit rates, channels and sample rate.
// Made anew for each snapshot the drawer shows. GUI thread.
#pragma once

#include "components/ResultRow.h"
#include "extract/FileMetadataSnapshot.h"
#include "files/DrawerCard.h"

class MediaSpecsCard : public DrawerCard {
    Q_OBJECT
public:
    MediaSpecsCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);
};
