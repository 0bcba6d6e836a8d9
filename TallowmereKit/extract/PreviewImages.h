// Writes one preview picture for one place in a source file: a PDF page, a
// video frame at a moment, or a reduced copy of a picture. Part of the core's
// public surface for previews; synchronous, stateless, any thread. The caller
// owns every file written.
#pragma once

#include "Platform/EnumText.h"

#include <QString>
#include <optional>

namespace PreviewImages {

enum class Kind { pdf, video, image };

// Writes a JPEG into the existing `folder` under a fresh name and returns its
// path. `position`: the 1-based page of a PDF, the seconds of a video, unused
// for a picture. Throws ExtractError.
QString make(Kind kind, const QString& source, std::optional<double> position, int pixels, const QString& folder);

}  // namespace PreviewImages

QString toText(PreviewImages::Kind kind);
template <> std::optional<PreviewImages::Kind> fromText<PreviewImages::Kind>(QStringView text);
