// The file names of clip exports: the proposed name of a clip
// ("<base>_clip_<S>s-<E>s.<ext>") and of a reel ("Highlight Reel.mp4"), the
// free name beside a taken one (" (n)" before the extension), the container a
// quality prefers for a destination, and the final name once the written
// container is known. Only existence checks touch the file system; any thread.
#pragma once

#include "media/ExportTypes.h"

#include <QString>
#include <QStringList>
#include <optional>

// The containers the exporter writes.
enum class ExportContainer { m4a, mov, mp4 };

namespace ExportNames {

// The folder exports go to when the caller names none: the first of
// `moviesFolders` (the user's Movies/Videos folders), else the temporary folder.
QString defaultFolder(const QStringList& moviesFolders);
// The same with the system's Movies folder list.
QString defaultFolder();

// Whether a lower-case extension names a sound file ("mp3", "m4a", "wav",
// "aac", "flac", "aiff", "ogg").
bool isAudioExtension(const QString& lowerExtension);

// The extension of a clip of a source with extension `sourceExtension` (any
// case) at `quality` (none: as the clip sheet proposes before a choice).
QString clipExtension(const QString& sourceExtension, std::optional<ExportQuality> quality);

// "<base>_clip_<S>s-<E>s.<ext>" in `folder` (empty: defaultFolder()), with
// S and E cut towards zero, made free with freeName().
QString defaultDestination(const QString& source, double start, double end, const QString& folder,
                           std::optional<ExportQuality> quality);

// "<name>.<ext>" in `folder`: the name as given unless it is blank, then
// "Highlight Reel"; "mov" for proRes, "m4a" for audioOnly, else "mp4"; made free.
QString defaultReelDestination(const QString& name, const QString& folder, std::optional<ExportQuality> quality);

// `path` when nothing is there, else the first of "stem (1).ext",
// "stem (2).ext", ... (the extension in its own case; "stem (n)" without one)
// at which nothing exists. A dangling link counts as something.
QString freeName(const QString& path);

// The container a quality prefers for a destination's extension: m4a for
// audioOnly and for sound extensions, mov for proRes or "mov", else mp4.
ExportContainer preferredContainer(ExportQuality quality, const QString& destination);
QString extensionOf(ExportContainer container);

// Where a file written as `container` is published for the destination
// `target`: the target itself when its lower-case extension is the
// container's, else the target with the container's extension, made free.
QString finalPath(const QString& target, ExportContainer container);

} // namespace ExportNames
