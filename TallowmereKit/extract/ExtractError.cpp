/*
 * Builds one kind of error per case, pairing a description for the base class with a detail for
 * callers.
 */
#include "extract/ExtractError.h"

ExtractError::ExtractError(Case errorCase, QString description, QString detail, int width, int height)
    : TallowmereError(std::move(description)), m_case(errorCase), m_detail(std::move(detail)),
      m_width(width), m_height(height) {}

ExtractError ExtractError::unreadable(const QString& reason) {
    return ExtractError(Case::unreadable, QStringLiteral("unreadable: ") + reason, reason);
}

// A 16 by 9 image reads "small image 16×9"; the numbers are also kept for width() and height().
ExtractError ExtractError::tooSmall(int width, int height) {
    return ExtractError(Case::tooSmall,
                        QStringLiteral("small image %1\u00D7%2").arg(width).arg(height), QString(), width, height);
}

ExtractError ExtractError::empty(const QString& message) { return ExtractError(Case::empty, message, message); }

ExtractError ExtractError::leftOut(const QString& message) { return ExtractError(Case::leftOut, message, message); }

// Takes no reason, so detail() is empty here.
ExtractError ExtractError::locked() { return ExtractError(Case::locked, QStringLiteral("password-protected"), QString()); }
