// The file information drawer's "Media & Visual Specs": pixel size, aspect,
// megapixels, video codec, frame rate, duration, video bit rate, audio codec,
// channels and sample rate, colour model and profile, DPI and transparency,
// one row for each value the snapshot holds. A pure function of the
// snapshot: made anew for each snapshot the drawer shows. GUI thread (the
// static row builders on any thread).
#pragma once

#include "extract/FileMetadataSnapshot.h"
#include "fileinfo/DrawerCard.h"

#include <QList>
#include <QPair>
#include <cstdint>

class MediaSpecsCard : public DrawerCard {
    Q_OBJECT
public:
    explicit MediaSpecsCard(const FileMetadataSnapshot& snapshot, QWidget* parent = nullptr);

    // A width, or a video or audio codec, or a duration brings the card
    // (a height alone does not).
    static bool isPresent(const FileMetadataSnapshot& snapshot);
    // The rows (label, value) in the order the card shows them.
    static QList<QPair<QString, QString>> rows(const FileMetadataSnapshot& snapshot);
    // "999 kbps" below 1,000,000 bits per second (fraction dropped), else "2.5 Mbps".
    static QString formatBitrate(std::int64_t bitsPerSecond);
};
