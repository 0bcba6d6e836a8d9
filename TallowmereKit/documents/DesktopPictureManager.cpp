/*
 * Turns a picture path into one the desktop can show, then runs the desktop's commands on it. The
 * path is made absolute, checked for existence, and either passed through by its extension or
 * rendered to a PNG on disk. The resulting path goes into the command list for the desktop, which
 * the runner works through in order. Failures travel as exceptions, so no command runs unless the
 * picture was prepared first.
 */
#include "documents/DesktopPictureManager.h"

#include "Platform/AppPaths.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "Platform/WriteReplacing.h"
#include "documents/FullSizePicture.h"
#include "index/SafeSpecManager.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace {

// mkpath also succeeds when the folder is already there, so each rendering can call this. It
// returns only a bool, so the error carries EACCES whatever the cause.
QString wallpaperCacheDirectory() {
    const QString folder = AppPaths::applicationSupport() + QStringLiteral("/Wallpapers");
    if (!QDir().mkpath(folder)) throw SystemError(EACCES, QStringLiteral("create folder ") + folder);
    return folder;
}

QString absolute(const QString& path) { return PathText::standardized(QFileInfo(path).absoluteFilePath()); }

// How many screens or desktops a command said it set (Plasma's script prints
// the count); 1 when it said nothing readable.
int reportedCount(const QByteArray& output) {
    // Takes the digits right after the opening quote and allows blanks before the closing one:
    // string "3 " gives 3. Only the first match in the output is read.
    const QRegularExpression number(QStringLiteral("string \"(\\d+)\\s*\""));
    const auto match = number.match(QString::fromUtf8(output));
    // A number too large for int makes toInt return 0, the same as no match, and the maximum below
    // lifts both to 1.
    const int count = match.hasMatch() ? match.captured(1).toInt() : 0;
    return std::max(1, count);
}

} // namespace

namespace DesktopPictureManager {

bool isDirectlyUsable(const QString& path) {
    static const QStringList direct{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                    QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("tiff"),
                                    QStringLiteral("tif")};
    return direct.contains(QFileInfo(path).suffix().toLower());
}

QString renderedPath(const QString& path) {
    const QString full = absolute(path);
    // Sixteen hex digits are the first 64 bits of the hash. The extension is part of the hashed
    // path, so b.webp and b.gif in one folder get different renderings although their base names
    // are equal.
    const QByteArray digest = QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return AppPaths::applicationSupport() + QStringLiteral("/Wallpapers/") + QFileInfo(full).completeBaseName()
         + QLatin1Char('-') + QString::fromLatin1(digest) + QStringLiteral("-wallpaper.png");
}

QString prepareWallpaperURL(const QString& path) {
    const QString full = absolute(path);
    // Checked before the extension, so that a missing .jpg is reported here and not handed to the
    // desktop.
    if (!QFileInfo::exists(full)) throw DesktopPictureError::fileNotFound(full);
    if (isDirectlyUsable(full)) return full;
    const auto failure = [&] {
        return DesktopPictureError::conversionFailed(QStringLiteral("Unable to render \u201C") + QFileInfo(full).fileName()
                                                     + QStringLiteral("\u201D to wallpaper format."));
    };
    const QImage picture = FullSizePicture::load(full);
    if (picture.isNull()) throw failure();
    // The PNG is encoded in memory first, so a failed encoding throws before an earlier rendering
    // is touched.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) throw failure();
    // Called for its effect: renderedPath only computes a name, and the folder has to exist before
    // the write.
    wallpaperCacheDirectory();
    const QString target = renderedPath(full);
    writeReplacing(png, target, 0644, true);
    return target;
}

int setDesktopPicture(const QString& path) {
    return setDesktopPicture(path, DesktopBackground::current(), DesktopBackground::run);
}

int setDesktopPicture(const QString& path, DesktopBackground::Desktop desktop, const Runner& runner) {
    const QString prepared = prepareWallpaperURL(path);
    const QList<DesktopBackground::Call> calls = DesktopBackground::callsFor(desktop, prepared);
    // An empty list would skip the loop below and report one screen as set, so it is refused here.
    if (calls.isEmpty())
        throw DesktopPictureError::executionFailed(QStringLiteral("this desktop (%1) offers no wallpaper setting that can be changed.")
                                                       .arg(DesktopBackground::currentName()));
    int count = 1;
    for (const DesktopBackground::Call& call : calls) {
        const DesktopBackground::Outcome outcome = runner(call);
        // A failed optional call is passed over and the rest still run. A failed required call
        // ends the loop, and the calls before it are not undone.
        if (outcome.failure) {
            if (call.optional) continue;
            throw DesktopPictureError::executionFailed(*outcome.failure);
        }
        // Keeps the largest count, not the sum: outputs reporting 2 and 3 give 3.
        count = std::max(count, reportedCount(outcome.output));
    }
    return count;
}

} // namespace DesktopPictureManager
