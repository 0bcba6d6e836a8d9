// InlinePreviewKind: see InlinePreviewKind.h.
#include "integration/InlinePreviewKind.h"

#include <QFileInfo>
#include <QMimeDatabase>


namespace InlinePreviewKinds {
namespace {


// Sorts a file name into a preview kind without opening the file. `kind` compares the lower-cased
// extension with fixed lists and returns at the first match; an extension outside them goes to the
// MIME database, whose answer is tested through the type's ancestors. The order of the tests
// matters, because one type can satisfy several of them. Whatever matches nothing ends as
// `generic`.
bool inList(const QString& extension, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (extension == QLatin1String(name)) return true;
    return false;
}

// Whether `type` is `name` or inherits it.
bool conforms(const QMimeType& type, const QString& name)
{
    return type.name() == name || type.inherits(name);
}

// Whether `type` belongs to the top-level media type `prefix` ("image/"),
// directly or through one of its parents.
bool inFamily(const QMimeType& type, const QString& prefix)
{
    if (type.name().startsWith(prefix)) return true;
    for (const QString& parent : type.allAncestors())
        if (parent.startsWith(prefix)) return true;
    return false;
}

} // namespace

InlinePreviewKind kind(const QString& path)
{
    // A path ending in a slash has an empty file name, so it ends as `generic`.
    const QString name = QFileInfo(path).fileName();
    const QString extension = QFileInfo(name).suffix().toLower();
    if (extension == QLatin1String("pdf")) return InlinePreviewKind::pdf;
    if (inList(extension, {"png", "jpg", "jpeg", "webp", "gif", "heic", "tiff", "tif", "bmp", "svg", "ico"}))
        return InlinePreviewKind::image;
    if (inList(extension, {"mov", "mp4", "m4v", "avi", "mkv"})) return InlinePreviewKind::video;
    if (inList(extension, {"mp3", "m4a", "wav", "aac", "flac", "aiff", "ogg"})) return InlinePreviewKind::audio;
    // Listed extensions never reach the database, so `ts` is text here even though the extension
    // is also used for MPEG transport streams.
    if (inList(extension, {"txt", "md", "markdown", "csv", "tsv", "json", "xml", "yaml", "yml", "log", "rtf", "swift",
                           "py", "js", "ts", "html", "htm", "css", "sh", "zsh"}))
        return InlinePreviewKind::text;
    if (inList(extension, {"docx", "doc", "xlsx", "xls", "pptx", "ppt", "pages", "numbers", "key", "epub"}))
        return InlinePreviewKind::richDocument;
    if (extension.isEmpty()) return InlinePreviewKind::generic;
    // The type the system knows for this extension; none (only the generic
    // octet stream) counts as unknown.
    static const QMimeDatabase database;
    // The made-up name "x." plus the extension is enough, since `MatchExtension` looks at the name
    // alone.
    const QMimeType type = database.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault()) return InlinePreviewKind::generic;
    if (conforms(type, QStringLiteral("application/pdf"))) return InlinePreviewKind::pdf;
    // Picture types built on XML, such as image/svg+xml, also descend from text/plain, so the
    // media families must be asked before text.
    if (inFamily(type, QStringLiteral("image/"))) return InlinePreviewKind::image;
    if (inFamily(type, QStringLiteral("video/"))) return InlinePreviewKind::video;
    if (inFamily(type, QStringLiteral("audio/"))) return InlinePreviewKind::audio;
    // Catches source files outside the lists: "cpp" is a text type that inherits text/plain.
    if (conforms(type, QStringLiteral("text/plain"))) return InlinePreviewKind::text;
    return InlinePreviewKind::generic;
}

QString toText(InlinePreviewKind kind)
{
    switch (kind) {
    case InlinePreviewKind::image: return QStringLiteral("image");
    case InlinePreviewKind::pdf: return QStringLiteral("pdf");
    case InlinePreviewKind::video: return QStringLiteral("video");
    case InlinePreviewKind::audio: return QStringLiteral("audio");
    case InlinePreviewKind::text: return QStringLiteral("text");
    case InlinePreviewKind::richDocument: return QStringLiteral("richDocument");
    case InlinePreviewKind::generic: return QStringLiteral("generic");
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return QStringLiteral("generic");
}

} // namespace InlinePreviewKinds
