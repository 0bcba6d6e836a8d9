// Errors of setting the desktop picture, each with the sentence the user
// reads. Plain value; any thread.
#pragma once

#include "Platform/Error.h"

// Pairs a kind that code can branch on with the sentence passed to TallowmereError. The
// constructor is private, so outside code builds an error through the named factories, and each of
// them fixes the kind together with its wording.
class DesktopPictureError : public TallowmereError {
public:
    enum class Kind { fileNotFound, unsupportedFormat, conversionFailed, executionFailed };

    static DesktopPictureError fileNotFound(const QString& path) {
        return {Kind::fileNotFound, QStringLiteral("Image file not found at ") + path + QLatin1Char('.')};
    }
    static DesktopPictureError unsupportedFormat(const QString& format) {
        return {Kind::unsupportedFormat, QStringLiteral("Unsupported image format \u201C") + format + QStringLiteral("\u201D.")};
    }
    // The reason ends the sentence and no full stop is added, so it must bring its own, as the one
    // from prepareWallpaperURL does.
    static DesktopPictureError conversionFailed(const QString& reason) {
        return {Kind::conversionFailed, QStringLiteral("Could not prepare image for wallpaper: ") + reason};
    }
    static DesktopPictureError executionFailed(const QString& reason) {
        return {Kind::executionFailed, QStringLiteral("Failed to set desktop picture: ") + reason};
    }

    Kind kind() const { return m_kind; }

private:
    DesktopPictureError(Kind kind, const QString& message) : TallowmereError(message), m_kind(kind) {}
    Kind m_kind;
};
