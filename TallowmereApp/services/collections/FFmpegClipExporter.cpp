// One clip through the ffmpeg program.
#include "collections/FFmpegClipExporter.h"

#include "components/StringTable.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "Platform/ChildProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

using StringTable::localized;

// Cuts one time range out of a media file and encodes it as an MP4 by running ffmpeg as a child
// process. exportSegment hands the job to a pool thread, where the blocking run checks the paths,
// clamps the range, starts ffmpeg and turns its outcome into a success, failed or cancelled
// result. That result is then queued to the application object's thread. The cancel flag is the
// only state shared between the caller and a running job.
FFmpegClipExporter::FFmpegClipExporter(QString executable) : m_executable(std::move(executable)) {}

FFmpegClipExporter::~FFmpegClipExporter() {
    // A run still going stops; its answer finds no receiver.
    m_cancelled->store(true);
}

void FFmpegClipExporter::cancel() {
    m_cancelled->store(true);
}

ClipExportResult FFmpegClipExporter::run(const QString& executable, const QString& source, double start, double end,
                                         const QString& destination, const std::atomic<bool>& cancelled) {
    using Status = ClipExportResult::Status;
    const auto failed = [](const QString& message) { return ClipExportResult{Status::failed, {}, message}; };
    if (!QFileInfo(source).isFile()) return failed(localized(QStringLiteral("Source media file not found.")));
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(destination).absoluteFilePath() ||
        QFileInfo(source).absoluteFilePath() == QFileInfo(destination).absoluteFilePath())
        return failed(localized(QStringLiteral("Cannot overwrite source file. Choose a different destination.")));
    const std::optional<double> length = MediaStreamProbe::duration(source, 10);
    if (!length || !std::isfinite(*length) || *length <= 0)
        return failed(localized(QStringLiteral("Media has zero or invalid duration.")));
    // Non-finite bounds mean the whole side: start falls back to 0, end to the full length. For a
    // 60 s file, -5 to 90 becomes 0 to 60, while 70 to 90 collapses to 60 to 60 and is refused
    // below.
    const double from = std::clamp(std::isfinite(start) ? start : 0.0, 0.0, *length);
    const double to = std::clamp(std::isfinite(end) ? end : *length, 0.0, *length);
    if (!(from < to)) return failed(localized(QStringLiteral("Start time must be before end time.")));
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        return failed(QStringLiteral("Cannot create the folder %1.").arg(QFileInfo(destination).absolutePath()));
    const QString program = executable.isEmpty() ? ChildProcess::findExecutable(QStringLiteral("ffmpeg")) : executable;
    if (program.isEmpty()) return failed(QStringLiteral("The ffmpeg program is not installed."));
    if (cancelled.load()) return {Status::cancelled, {}, {}};

    ChildProcess::Options options;
    // Both times stand before "-i", so they are positions in the source: 12.5 to 20 gives a clip
    // of 7.5 s. The "?" in each map makes that stream optional, so silent video or plain audio
    // still exports.
    options.executable = program;
    // "-n": an existing file of that name is never replaced.
    options.arguments = {QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
                         QStringLiteral("error"), QStringLiteral("-n"), QStringLiteral("-ss"),
                         QString::number(from, 'f', 3), QStringLiteral("-to"), QString::number(to, 'f', 3),
                         QStringLiteral("-i"), source, QStringLiteral("-map"), QStringLiteral("0:v:0?"),
                         QStringLiteral("-map"), QStringLiteral("0:a:0?"), QStringLiteral("-c:v"),
                         QStringLiteral("libx264"), QStringLiteral("-crf"), QStringLiteral("18"),
                         QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"),
                         QStringLiteral("aac"), QStringLiteral("-movflags"), QStringLiteral("+faststart"),
                         QStringLiteral("-f"), QStringLiteral("mp4"), destination};
    options.cancelled = &cancelled;
    // Must be read before ffmpeg starts; afterwards a partial output could not be told from a file
    // that was already there, which removePartial has to keep.
    const bool existedBefore = QFileInfo::exists(destination);
    const ChildProcess::Outcome outcome = ChildProcess::run(options, 3600, 1 << 20);
    const auto removePartial = [&] {
        if (!existedBefore) QFile::remove(destination);
    };
    // The flag is read again because a cancel may arrive just as ffmpeg ends; even a finished clip
    // is then removed and reported as cancelled.
    if (outcome.failure == ChildProcess::Outcome::Failure::cancelled || cancelled.load()) {
        removePartial();
        return {Status::cancelled, {}, {}};
    }
    if (!outcome.finished() || outcome.exitCode != 0) {
        removePartial();
        // Trimming first matters: with a trailing newline the last section would be empty and the
        // message lost.
        const QString said = QString::fromUtf8(outcome.errors).trimmed().section(u'\n', -1);
        return failed(said.isEmpty() ? QStringLiteral("The export stopped (ffmpeg exit %1).").arg(outcome.exitCode) : said);
    }
    return {Status::success, destination, {}};
}

void FFmpegClipExporter::exportSegment(const QString& source, double start, double end, const QString& destination,
                                       std::function<void(const ClipExportResult&)> done) {
    // The job holds its own reference to the flag and copies of its inputs, never `this`, so it
    // can outlive the exporter.
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    QThreadPool::globalInstance()->start([executable = m_executable, source, start, end, destination, cancelled,
                                          done = std::move(done)] {
        const ClipExportResult result = run(executable, source, start, end, destination, *cancelled);
        QMetaObject::invokeMethod(QCoreApplication::instance(), [done, result] { done(result); }, Qt::QueuedConnection);
    });
}
