// The subject mask from OpenCV's GrabCut, run on a copy reduced to at most
// 320 pixels a side: the border of the picture seeds the background model,
// the inner area the subject's. A result that covers almost nothing or almost
// everything, or whose colours barely differ from the background's, is no
// distinct subject. About 0.1-0.3 s per picture on one core.
#pragma once

#include "documents/SubjectMask.h"

class GrabCutSubjectMask : public SubjectMask {
public:
    // Inline, so the class's virtual functions live with its users while the
    // work, with OpenCV, stays in the fields module (Platform/FieldsModule.h).
    std::optional<QImage> mask(const QImage& picture) override { return subjectOf(picture); }
    static std::optional<QImage> subjectOf(const QImage& picture);
};
