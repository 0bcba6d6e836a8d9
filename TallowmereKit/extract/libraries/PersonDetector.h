// Finds faces and whole people in a picture with OpenCV's Haar cascades (from
// opencv-data), for the person tags of the visual tags. Each thread keeps its own cascades: OpenCV's classifiers are
// not safe to share between threads.
#pragma once

#include <QImage>

struct PeopleFound {
    int faces = 0;
    int humans = 0;
};

namespace PersonDetector {

// Nothing found when the cascades are missing (logged once).
PeopleFound find(const QImage& picture);

}  // namespace PersonDetector
