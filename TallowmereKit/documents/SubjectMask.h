// Finds the foreground subject of a picture: the one question the subject
// cut-out asks of image segmentation, so that the cut-out can be tested with
// a mask of its own. Implementations are used by one thread at a time.
#pragma once

#include <QImage>
#include <optional>

class SubjectMask {
public:
    virtual ~SubjectMask() = default;
    // A Grayscale8 mask of the picture's size (255 subject, 0 background,
    // values between on soft edges), or nothing when the picture has no
    // distinct subject. Throws CutoutError::processingFailed when the
    // segmentation itself fails.
    virtual std::optional<QImage> mask(const QImage& picture) = 0;
};
