// Errors of the subject cut-out, each with the sentence the user reads.
// Plain value; any thread.
#pragma once

#include "Platform/Error.h"

class CutoutError : public TallowmereError {
public:
    enum class Kind { processingFailed, cannotReadImage, noSubjectFound };

    static CutoutError processingFailed(const QString& reason) {
        return {Kind::processingFailed, QStringLiteral("Cutout failed: ") + reason};
    }
    static CutoutError cannotReadImage() { return {Kind::cannotReadImage, QStringLiteral("Could not load image file.")}; }
    static CutoutError noSubjectFound() {
        return {Kind::noSubjectFound, QStringLiteral("No distinct foreground subject found in image.")};
    }

    Kind kind() const { return m_kind; }

private:
    CutoutError(Kind kind, const QString& message) : TallowmereError(message), m_kind(kind) {}
    Kind m_kind;
};
