/*
 * Builds export file names and picks the container for them. The default destinations join a
 * folder, a stem and an extension chosen from the quality, then move on to a numbered name while
 * something already exists there. preferredContainer reads a destination's extension back to
 * choose what to write, and finalPath corrects the name if the container written differs from it.
 * No state is kept, and nothing is created on disk, so a returned name is free only as of the
 * check.
 */
#include "media/ExportNames.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"

#include <QDir>
#include <QStandardPaths>
#include <cmath>
#include <limits>

namespace {

bool exists(const QString& path) { return FileSystem::entryType(path) != FileSystem::EntryType::missing; }

// Seconds cut towards zero, as whole decimal digits; a value that is not a
// finite time within 64 bits reads 0.
QString wholeSeconds(double seconds) {
    // The bound sits just under the largest 64-bit value (about 9.22e18), because casting a larger
    // double to long long is undefined. 12.9 gives "12" and -0.5 gives "0".
    if (!std::isfinite(seconds) || std::fabs(seconds) >= 9.2e18) return QStringLiteral("0");
    return QString::number(static_cast<long long>(std::trunc(seconds)));
}

// A folder such as "/" or "C:/" already ends in a slash and must not get a second one.
QString joined(const QString& folder, const QString& name) {
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace

namespace ExportNames {

QString defaultFolder(const QStringList& moviesFolders) {
    for (const QString& folder : moviesFolders)
        if (!folder.isEmpty()) return folder;
    return QDir::tempPath();
}

QString defaultFolder() { return defaultFolder(QStandardPaths::standardLocations(QStandardPaths::MoviesLocation)); }

bool isAudioExtension(const QString& ext) {
    static const QStringList audio{"mp3", "m4a", "wav", "aac", "flac", "aiff", "ogg"};
    return audio.contains(ext);
}

// The quality decides first and the source second: proRes is "mov" even for a sound file, while
// highQuality turns "wav" into "m4a" and "mkv" into "mp4".
QString clipExtension(const QString& sourceExtension, std::optional<ExportQuality> quality) {
    const QString ext = sourceExtension.toLower();
    const bool audio = isAudioExtension(ext);
    const bool movie = ext == QLatin1String("mov") || ext == QLatin1String("mp4") || ext == QLatin1String("m4v");
    if (!quality) return audio ? QStringLiteral("m4a") : movie ? ext : QStringLiteral("mp4");
    switch (*quality) {
    case ExportQuality::passthrough:
        // Passthrough keeps a sound file's own extension except for mp3, which is proposed as m4a.
        if (audio) return ext == QLatin1String("mp3") ? QStringLiteral("m4a") : ext;
        return movie ? ext : QStringLiteral("mp4");
    case ExportQuality::highQuality:
    case ExportQuality::hevc: return audio ? QStringLiteral("m4a") : QStringLiteral("mp4");
    case ExportQuality::proRes: return QStringLiteral("mov");
    case ExportQuality::audioOnly: return QStringLiteral("m4a");
    }
    return QStringLiteral("mp4");
}

// For "talk.MOV" from 12.9 to 75.2 with no quality chosen, the name is "talk_clip_12s-75s.mov";
// clipExtension lowers the case.
QString defaultDestination(const QString& source, double start, double end, const QString& folder,
                           std::optional<ExportQuality> quality) {
    const QString base = PathText::stemOf(PathText::lastComponent(source));
    const QString stem = base + QStringLiteral("_clip_") + wholeSeconds(start) + QStringLiteral("s-") +
                         wholeSeconds(end) + QLatin1Char('s');
    const QString ext = clipExtension(PathText::extensionOf(PathText::lastComponent(source)), quality);
    return freeName(joined(folder.isEmpty() ? defaultFolder() : folder, stem + QLatin1Char('.') + ext));
}

QString defaultReelDestination(const QString& name, const QString& folder, std::optional<ExportQuality> quality) {
    const QString base = name.trimmed().isEmpty() ? QStringLiteral("Highlight Reel") : name;
    // With no quality set both comparisons are false, so the result is "mp4".
    const QString ext = quality == ExportQuality::proRes      ? QStringLiteral("mov")
                        : quality == ExportQuality::audioOnly ? QStringLiteral("m4a")
                                                              : QStringLiteral("mp4");
    // The name is not split at its own dots: "my.trip" keeps them all.
    const QString target = joined(folder.isEmpty() ? defaultFolder() : folder, base + QLatin1Char('.') + ext);
    if (!exists(target)) return target;
    const QString dir = folder.isEmpty() ? defaultFolder() : folder;
    // The number goes between the untouched base and the known extension: a taken "my.trip.mp4"
    // leads to "my.trip (1).mp4".
    for (long long n = 1;; ++n) {
        const QString candidate = joined(dir, base + QStringLiteral(" (%1).").arg(n) + ext);
        if (!exists(candidate)) return candidate;
    }
}

QString freeName(const QString& path) {
    if (!exists(path)) return path;
    // Without a slash, lastIndexOf gives -1: the folder stays empty and mid(0) takes the whole
    // path as the name.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const QString ext = PathText::extensionOf(name);
    // The extra 1 removes the dot, so "clip.MP4" splits into "clip" and "MP4", and the first
    // candidate is "clip (1).MP4".
    const QString stem = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
    for (long long n = 1;; ++n) {
        const QString candidate =
            folder + stem + QStringLiteral(" (%1)").arg(n) + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
        if (!exists(candidate)) return candidate;
    }
}

ExportContainer preferredContainer(ExportQuality quality, const QString& destination) {
    const QString ext = PathText::extensionOf(PathText::lastComponent(destination)).toLower();
    // The order of the tests settles conflicts: audioOnly to "a.mov" is m4a, and proRes to "a.wav"
    // is m4a too, because sound extensions are tested before proRes.
    if (quality == ExportQuality::audioOnly) return ExportContainer::m4a;
    if (isAudioExtension(ext) && ext != QLatin1String("ogg")) return ExportContainer::m4a;
    if (quality == ExportQuality::proRes || ext == QLatin1String("mov")) return ExportContainer::mov;
    return ExportContainer::mp4;
}

QString extensionOf(ExportContainer container) {
    switch (container) {
    case ExportContainer::m4a: return QStringLiteral("m4a");
    case ExportContainer::mov: return QStringLiteral("mov");
    case ExportContainer::mp4: return QStringLiteral("mp4");
    }
    return QStringLiteral("mp4");
}

QString finalPath(const QString& target, ExportContainer container) {
    const QString wanted = extensionOf(container);
    const QString name = PathText::lastComponent(target);
    const QString ext = PathText::extensionOf(name);
    // A matching target is returned even if a file exists there; only a changed name goes through
    // freeName. "a.MOV" written as mov stays as it is, while "a.mov" written as mp4 becomes
    // "a.mp4", or "a (1).mp4" if that is taken.
    if (ext.toLower() == wanted) return target;
    const QString folder = target.left(target.size() - name.size());
    const QString stem = ext.isEmpty() ? name : name.left(name.size() - ext.size() - 1);
    return freeName(folder + stem + QLatin1Char('.') + wanted);
}

} // namespace ExportNames
