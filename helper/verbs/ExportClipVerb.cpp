// `furrow export-clip SOURCE --to FILE [--start S] [--end E] [--quality Q]
// [--framing F] [--caption TEXT] [--level] [--then SOURCE:S:E]...` writes a
// clip (or, with --then, a reel of SOURCE's stretch and the ones after it)
// through the clip exporter, exactly as the clip export sheet does: never
// over an existing file, through a scratch file, with the lossless path's
// fallback. `--gif FILE [--fps N] [--max-width W]` writes an animated picture
// instead. Prints the outcome as JSON; Ctrl-C cancels and leaves nothing.
// Before it starts it removes the scratch clips that killed exports left
// (like the verbs that move files settle what killed runs left half done).
#include "Verb.h"

#include "InterruptCancellation.h"
#include "Platform/TerminalText.h"
#include "documents/TimelineClip.h"
#include "media/ClipExportSession.h"
#include "media/ExportTypes.h"
#include "media/VideoExporter.h"
#include "Platform/JsonText.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Turns the arguments into one of three jobs, a GIF, a single clip or a reel, starts it on a
// VideoExporter and waits in a local event loop until a callback reports the end. The callbacks
// and the waiting code share local variables: one flag ends the wait, and others hold the GIF data
// and the messages to print. Signals are connected before a job starts, so an early report isn't
// lost. The GIF branch writes the file itself, while the other jobs hand the target path to the
// exporter. The exit code is 0 for success, 1 for failure, 2 for wrong usage and 130 for a
// cancelled run.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// A quality by its case name ("highQuality") or its identifier.
std::optional<ExportQuality> qualityNamed(const QString& name) {
    // The order must match ExportQualities::all(), since a position found here is used as an index
    // there: "hevc" is at 3 and picks all().at(3). Adding or moving a name in one place alone
    // would select the wrong quality.
    static const QStringList names{"passthrough", "highQuality", "proRes", "hevc", "audioOnly"};
    const qsizetype index = names.indexOf(name);
    if (index >= 0) return ExportQualities::all().at(index);
    return ExportQualities::fromRawValue(name);
}

std::optional<AspectCropMode> framingNamed(const QString& name) {
    // Paired by position with AspectCropModes::all() in the same way, so "square1x1" picks the
    // entry at 2.
    static const QStringList names{"original", "vertical9x16", "square1x1"};
    const qsizetype index = names.indexOf(name);
    if (index >= 0) return AspectCropModes::all().at(index);
    return AspectCropModes::fromRawValue(name);
}

// Runs the event loop until `finished` is set, checking Ctrl-C every 50 ms.
void waitFor(const bool& finished, VideoExporter& exporter, const CancellationToken& interrupt) {
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(50);
    // An interrupt only asks the exporter to cancel. The loop goes on until finished is set, so a
    // cancelled job can still report its outcome, and the callers read that outcome after the
    // wait.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (interrupt.isCancelled() && exporter.isBusy()) exporter.cancel();
        if (finished) loop.quit();
    });
    poll.start();
    // A job that ended before this point needs no loop. The flag is a reference, so the timer sees
    // the change that a callback makes in the caller's variable.
    if (!finished) loop.exec();
}

} // namespace

static VerbRegistration exportClipVerb({
    QStringLiteral("export-clip"),
    QStringLiteral("SOURCE (--to FILE [--start S] [--end E] [--quality Q] [--framing F] [--caption TEXT] [--level] "
                   "[--then SOURCE:S:E]... | --gif FILE [--start S] [--end E] [--fps N] [--max-width W])"),
    QStringLiteral("export a stretch of a video or sound file (or a reel, or an animated GIF) and print the outcome as JSON"),
    [](const QStringList& args) {
        const auto usage = [] {
            QTextStream(stderr) << "usage: furrow export-clip SOURCE --to FILE [--start S] [--end E] [--quality "
                                   "passthrough|highQuality|proRes|hevc|audioOnly] [--framing original|vertical9x16|"
                                   "square1x1] [--caption TEXT] [--level] [--then SOURCE:S:E]...\n"
                                   "       furrow export-clip SOURCE --gif FILE [--start S] [--end E] [--fps N] "
                                   "[--max-width W]\n";
            return 2;
        };
        QString source, target, gifTarget;
        double start = 0;
        // Stays empty when not given, because the default depends on the job: three seconds after
        // the start for a GIF, five for the first stretch of a reel, and an open end for a single
        // clip.
        std::optional<double> end;
        ExportQuality quality = ExportQuality::highQuality;
        AspectCropMode framing = AspectCropMode::original;
        std::optional<QString> caption;
        bool level = false;
        double fps = 12;
        int maxWidth = 480;
        QList<TimelineClip> more;
        for (qsizetype i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            // An option that needs a value but comes last matches none of the branches below, and
            // as it starts with "--" it isn't taken as the source either, so it ends in the usage
            // text.
            const bool hasValue = i + 1 < args.size();
            if (a == QLatin1String("--to") && hasValue) target = args[++i];
            else if (a == QLatin1String("--gif") && hasValue) gifTarget = args[++i];
            else if (a == QLatin1String("--start") && hasValue) {
                const auto value = number(args[++i]);
                if (!value) return usage();
                start = *value;
            } else if (a == QLatin1String("--end") && hasValue) {
                end = number(args[++i]);
                if (!end) return usage();
            } else if (a == QLatin1String("--quality") && hasValue) {
                const auto value = qualityNamed(args[++i]);
                if (!value) return usage();
                quality = *value;
            } else if (a == QLatin1String("--framing") && hasValue) {
                const auto value = framingNamed(args[++i]);
                if (!value) return usage();
                framing = *value;
            } else if (a == QLatin1String("--caption") && hasValue) caption = args[++i];
            else if (a == QLatin1String("--level")) level = true;
            else if (a == QLatin1String("--fps") && hasValue) {
                const auto value = number(args[++i]);
                if (!value) return usage();
                fps = *value;
            } else if (a == QLatin1String("--max-width") && hasValue) {
                bool ok = false;
                maxWidth = args[++i].toInt(&ok);
                // Widths from 1 to 8192 pass; 0, 9000 and text that isn't a whole number are
                // refused.
                if (!ok || maxWidth < 1 || maxWidth > 8192) return usage();
            } else if (a == QLatin1String("--then") && hasValue) {
                // SOURCE:S:E, split at the last two colons so the path may hold colons.
                const QString value = args[++i];
                // For "/v/a:b.mp4:5:12.5" the last colon stands before 12.5 and the one before it
                // precedes 5, which leaves "/v/a:b.mp4" as the path.
                const qsizetype second = value.lastIndexOf(QLatin1Char(':'));
                // The guard matters because lastIndexOf takes a start of -1 as the last character,
                // so it would search the whole text again.
                const qsizetype first = second > 0 ? value.lastIndexOf(QLatin1Char(':'), second - 1) : -1;
                // Refuses a value with fewer than two colons as well as an empty path, as in
                // ":5:12".
                if (first <= 0) return usage();
                const auto s = number(value.mid(first + 1, second - first - 1));
                const auto e = number(value.mid(second + 1));
                if (!s || !e) return usage();
                const QString path = QFileInfo(value.left(first)).absoluteFilePath();
                // A fresh id for each stretch lets the same file appear several times in one reel
                // as separate clips.
                more.append(TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(path), QFileInfo(path).fileName(), *s, *e));
            } else if (!a.startsWith(QLatin1String("--")) && source.isEmpty()) source = a;
            else return usage();
        }
        // Exactly one of --to and --gif must be given: the two tests are equal when both are
        // missing and when both are present.
        if (source.isEmpty() || target.isEmpty() == gifTarget.isEmpty()) return usage();
        source = QFileInfo(source).absoluteFilePath();
        // Runs before the exporter exists, so no scratch clip of this run can be among those
        // removed.
        if (const qsizetype swept = ClipExportSession::sweepLeftoverScratch().size(); swept > 0)
            QTextStream(stderr) << "furrow: removed " << swept
                                << (swept == 1 ? " scratch clip" : " scratch clips") << " left by interrupted exports\n";
        // Must live as long as the waits below, which poll its token to notice Ctrl-C.
        const InterruptCancellation interrupt;
        VideoExporter exporter;
        nlohmann::json toasts = nlohmann::json::array();
        // Messages appear on standard error at once and are also kept for the JSON that a finished
        // clip or reel prints.
        QObject::connect(&exporter, &VideoExporter::toastRequested, [&](const QString& message, const QString&) {
            toasts.push_back(message.toStdString());
            QTextStream(stderr) << message << '\n';
        });
        bool finished = false;

        if (!gifTarget.isEmpty()) {
            VideoExporter::GifResult result;
            // Without --end the picture covers three seconds, so --start 10 gives 10 to 13. The
            // callback copies the result out, because it is read only after the wait.
            exporter.generateGIF(source, start, end.value_or(start + 3), fps, maxWidth, [&](const VideoExporter::GifResult& r) {
                result = r;
                finished = true;
            });
            waitFor(finished, exporter, interrupt.token());
            // Tested before the error code, so a cancelled run returns 130 even if it carries a
            // code as well.
            if (result.cancelled()) {
                QTextStream(stderr) << "furrow export-clip: cancelled\n";
                return 130;
            }
            if (result.errorCode != 0) {
                QTextStream(stderr) << "furrow export-clip: " << result.message << " (" << result.errorCode << ")\n";
                return 1;
            }
            const QString path = QFileInfo(gifTarget).absoluteFilePath();
            // Written beside the target and linked into place, so a taken name is never replaced.
            QFile file(path);
            // NewOnly makes the open fail when the name is taken, so the check and the creation
            // are one step. A short write counts as a failure too.
            if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(result.data) != result.data.size()) {
                QTextStream(stderr) << "furrow export-clip: can't write " << TerminalText::printable(path) << ": "
                                    << file.errorString() << '\n';
                // The file is open only if this run created it. A half-written picture is
                // therefore removed, while an existing file that made the open fail is left alone.
                if (file.isOpen()) file.remove();
                return 1;
            }
            file.close();
            QTextStream(stdout) << QString::fromStdString(JsonText::dump(
                                       nlohmann::json{{"status", "success"}, {"path", path.toStdString()},
                                                      {"bytes", result.data.size()}},
                                       2))
                                << '\n';
            return 0;
        }

        // Only marks the end; whether the run succeeded is read from the exporter's status after
        // the wait.
        QObject::connect(&exporter, &VideoExporter::runFinished, [&] { finished = true; });
        QObject::connect(&exporter, &VideoExporter::statusChanged, [](const ExportStatus& status) {
            // The carriage return rewrites the same terminal line. Rounding down means 0.999 shows
            // as 99%, and 100% appears only when the progress reaches 1.
            if (status.kind == ExportStatus::Kind::exporting)
                QTextStream(stderr) << "\rexporting " << int(std::floor(status.progress * 100)) << "%" << Qt::flush;
        });
        target = QFileInfo(target).absoluteFilePath();
        bool started = false;
        if (more.isEmpty()) {
            VideoExporter::Segment segment;
            segment.source = source;
            segment.start = start;
            // Without --end the stretch is given an end of 1e9 seconds, about 31 years, which lies
            // beyond any ordinary recording.
            segment.end = end.value_or(1e9);
            segment.destination = target;
            segment.quality = quality;
            segment.framing = framing;
            segment.caption = caption;
            segment.normalizeAudio = level;
            started = exporter.exportSegment(segment);
        } else {
            // SOURCE is parsed apart from the --then stretches, so it is put in front to play
            // first. Without --end it covers five seconds: --start 2 gives 2 to 7.
            more.prepend(TimelineClip(QUuid::createUuid(), QUrl::fromLocalFile(source), QFileInfo(source).fileName(), start,
                                      end.value_or(start + 5)));
            started = exporter.exportReel(more, target, quality, framing, caption, level);
        }
        // A refused start must not reach the wait, whose loop ends only once finished is set.
        if (!started) return 1;
        waitFor(finished, exporter, interrupt.token());
        // Ends the progress line, so the next message doesn't continue on it.
        QTextStream(stderr) << '\n';
        const ExportStatus& status = exporter.status();
        nlohmann::json out{{"toasts", toasts}};
        // The JSON is printed for a success only. Any status other than success or cancelled
        // counts as a failure, including one that might be added later.
        switch (status.kind) {
        case ExportStatus::Kind::success:
            out["status"] = "success";
            out["path"] = status.outputPath.toStdString();
            QTextStream(stdout) << QString::fromStdString(JsonText::dump(out, 2)) << '\n';
            return 0;
        case ExportStatus::Kind::cancelled:
            QTextStream(stderr) << "furrow export-clip: cancelled\n";
            // 130 follows the shell convention of 128 plus the signal number, 2 for an interrupt.
            return 130;
        default:
            QTextStream(stderr) << "furrow export-clip: " << status.message << '\n';
            return 1;
        }
    }});
