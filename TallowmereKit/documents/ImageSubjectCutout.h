// Lifts the foreground subject out of a picture: the picture is decoded
// whole and upright, the subject mask (GrabCut unless a test hands in its
// own) becomes its alpha, and a result that shows nothing is refused. Also
// the PNG copies of any picture that the copy commands put on the clipboard.
// Synchronous and stateless: callers run it off the main thread.
#pragma once

#include "documents/CutoutError.h"
#include "documents/SubjectMask.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace ImageSubjectCutout {

// The picture at full size (ARGB32) with everything but the subject
// transparent. Throws CutoutError: cannotReadImage, noSubjectFound,
// processingFailed.
QImage extractCutout(const QString& path);
QImage extractCutout(const QString& path, SubjectMask& subjectMask);

// The picture decoded whole and upright, for copying; nothing when unreadable.
std::optional<QImage> transcodeToUniversalPNG(const QString& path);
// The same encoded as PNG; nothing when it cannot be decoded or encoded.
std::optional<QByteArray> transcodeToPNGData(const QString& path);

} // namespace ImageSubjectCutout
