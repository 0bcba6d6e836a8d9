// What the inline download preview shows a file as: a picture, a PDF, a
// movie, a sound, text, an office or e-book document, or anything else
// (thumbnail or icon). Decided from the file's name alone: the lower-cased
// extension against fixed lists first, then the shared MIME database's type
// for the name. Pure and cheap (no file access); called by the preview each
// time it lays out a file, on the GUI thread or any other.
#pragma once

#include <QString>

enum class InlinePreviewKind { image, pdf, video, audio, text, richDocument, generic };

namespace InlinePreviewKinds {

// The kind of the file at `path` (an absolute path or a bare name).
InlinePreviewKind kind(const QString& path);
// "image", "pdf", "video", "audio", "text", "richDocument", "generic".
QString toText(InlinePreviewKind kind);

} // namespace InlinePreviewKinds
