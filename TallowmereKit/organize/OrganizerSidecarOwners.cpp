/*
 * Narrows the possible main files of a sidecar in two lookups: the sidecar's extension gives the
 * kinds it may belong to, and each candidate's extension gives its own kind. Candidates whose kind
 * is among those allowed are kept. When the lookups settle nothing, the full list comes back, so a
 * non-empty list never turns into an empty one.
 */
#include "organize/OrganizerSidecarOwners.h"

#include <QFileInfo>
#include <QHash>
#include <QList>
#include <optional>

namespace {

enum class Kind { video, audio, image };

// The lists per kind are turned into one hash on first use. An extension listed under two kinds
// would keep only the later one, since insert replaces.
const QHash<QString, Kind>& mainKinds() {
    static const QHash<QString, Kind> kinds = [] {
        QHash<QString, Kind> made;
        for (const char* e : {"mp4", "mov", "m4v", "mkv", "avi", "webm", "mxf", "mts", "braw", "r3d"})
            made.insert(QString::fromLatin1(e), Kind::video);
        for (const char* e : {"mp3", "wav", "m4a", "flac", "aif", "aiff", "aac", "ogg"})
            made.insert(QString::fromLatin1(e), Kind::audio);
        for (const char* e : {"jpg", "jpeg", "png", "heic", "webp", "tiff", "tif", "gif", "dng", "cr2", "cr3", "nef",
                              "arw", "raf", "orf", "rw2", "psd"})
            made.insert(QString::fromLatin1(e), Kind::image);
        return made;
    }();
    return kinds;
}

// The kinds of main file a sidecar extension may belong to; none when the
// extension is not in the table.
std::optional<QList<Kind>> ownerKinds(const QString& extension) {
    // Keys are in lower case and callers must lower-case before asking. A sidecar extension
    // missing here is not refused; it merely leaves the candidates unfiltered.
    static const QHash<QString, QList<Kind>> table{
        {"srt", {Kind::video, Kind::audio}}, {"vtt", {Kind::video, Kind::audio}},
        {"edl", {Kind::video, Kind::audio}}, {"sup", {Kind::video, Kind::audio}},
        {"lrc", {Kind::audio}},              {"cue", {Kind::audio}},
        {"xmp", {Kind::video, Kind::image}}, {"xml", {Kind::video, Kind::image}},
    };
    const auto found = table.constFind(extension);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

QStringList OrganizerSidecarOwners::compatibleOwners(const QString& sidecar, const QStringList& candidates) {
    const auto kinds = ownerKinds(QFileInfo(sidecar).suffix().toLower());
    if (!kinds)
        return candidates;
    QStringList owners;
    for (const QString& candidate : candidates) {
        const auto kind = mainKinds().constFind(QFileInfo(candidate).suffix().toLower());
        // A candidate with an unlisted extension is dropped as soon as another one fits: for
        // "a.srt", the candidates "a.mp4", "a.jpg" and "a.txt" leave only "a.mp4".
        if (kind != mainKinds().constEnd() && kinds->contains(*kind))
            owners.append(candidate);
    }
    // With only "a.jpg" on offer for "a.srt" nothing fits, and "a.jpg" is returned after all.
    return owners.isEmpty() ? candidates : owners;
}
