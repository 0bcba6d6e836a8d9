// The exporter's runs as chains of short steps on its own thread, with the
// waits (media facts, loudness, the session) on the thread pool. Each step
// after a wait makes the run check first; a stale run touches nothing.
#include "media/VideoExporter.h"

#include "Platform/FileSystem.h"
#include "Platform/PathText.h"
#include "Platform/SystemError.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "index/SafeSpecManager.h"
#include "media/ClipExportSession.h"
#include "media/ExportFraming.h"
#include "media/GifExport.h"
#include "media/ExportTracks.h"
#include "media/LoudnessLevel.h"
#include "documents/CancellationToken.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <cerrno>
#include <cmath>

namespace {

// Results of pool work come back through a relay object that outlives the
// exporter while work still holds it (deleted on its own thread), so a
// worker never posts to an exporter being destroyed; the exporter itself is
// reached through a QPointer on its own thread.
std::shared_ptr<QObject> makeRelay() {
    // The last reference may be dropped by a pool thread, while the relay belongs to the thread
    // that called makeRelay. deleteLater hands the deletion to that thread's event loop, where a
    // plain delete would run on the wrong one.
    return std::shared_ptr<QObject>(new QObject, [](QObject* relay) { relay->deleteLater(); });
}

template <class Work>
void onPool(Work work) {
    // std::function needs a copyable callable, so the work passed here captures shared pointers
    // and values and cannot own a move-only object.
    QThreadPool::globalInstance()->start(std::function<void()>(std::move(work)));
}

template <class Step>
void post(const std::shared_ptr<QObject>& relay, Step step) {
    // Queued even when posted from the relay's own thread, so a step runs from the event loop and
    // never inside the caller. The steps reach the thread in the order they were posted.
    QMetaObject::invokeMethod(relay.get(), std::move(step), Qt::QueuedConnection);
}

bool exists(const QString& path) { return FileSystem::entryType(path) != FileSystem::EntryType::missing; }

// The path with its folder's links resolved; the last component as written.
QString resolvedFolderPath(const QString& path) {
    const QString standard = PathText::standardized(path);
    const QFileInfo info(standard);
    // canonicalFilePath is empty for a path that does not exist, so a missing folder falls back to
    // its path as written. With /work/link pointing to /data, /work/link/out.mp4 becomes
    // /data/out.mp4 even before out.mp4 exists.
    const QString folder = QFileInfo(info.path()).canonicalFilePath();
    return (folder.isEmpty() ? info.path() : folder) + QLatin1Char('/') + info.fileName();
}

// Gives one comparable form for both existing files and targets still to be written. An existing
// file has its own links followed too, so a link to the source compares equal to the source.
QString resolvedPath(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? resolvedFolderPath(path) : canonical;
}

} // namespace

// The state of one clip or reel run, shared by its steps. It is written only on the exporter's
// thread; pool work gets copies or reads fields that stay unchanged until its result is posted
// back, which is why there is no lock.
struct VideoExporter::Plan {
    qint64 generation = 0;
    bool reel = false;
    std::vector<ClipExportRequest::Piece> pieces;
    QString destination;
    ExportQuality requested = ExportQuality::highQuality;
    AspectCropMode framing = AspectCropMode::original;
    std::optional<QString> caption;
    bool normalize = false;
    bool replace = false;
    bool picture = false;
    bool sound = false;
    // Set when the picture has to be rendered anew, for a caption, a framing or, in a reel, clips
    // of unequal shape. Together with mix it rules out passthrough in continueSegment.
    bool composition = false;
    bool mix = false;
    std::optional<int> frameRate;
    std::shared_ptr<QObject> relay;
};

VideoExporter::VideoExporter(QObject* parent) : QObject(parent) {
    // Progress is polled, not pushed: every 100 ms this thread asks the session for its progress
    // while run() works on a pool thread. The guard drops a tick that comes when no session is
    // held or the run is over.
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_cancelled || !m_session || !isBusy()) return;
        setStatus(ExportStatus::exporting(m_session->progress()));
    });
}

VideoExporter::~VideoExporter() { stopWork(true); }

void VideoExporter::setStatus(const ExportStatus& status) {
    if (m_status == status) return;
    // Stored before the signal, so that a slot calling status() or isBusy() already sees the new
    // value.
    m_status = status;
    Q_EMIT statusChanged(m_status);
}

qint64 VideoExporter::beginRun() {
    // The new number makes every result still on its way from an earlier run stale. It is also the
    // value the plan carries, so each later step can compare itself with the exporter.
    ++m_generation;
    m_cancelled = false;
    setStatus(ExportStatus::preparing());
    return m_generation;
}

bool VideoExporter::runStillCurrent(qint64 generation) {
    // The status now belongs to a newer run or to whoever stopped this one, so it is left alone.
    if (m_generation != generation) return false;
    if (m_cancelled) {
        setStatus(ExportStatus::cancelled());
        return false;
    }
    return true;
}

// Moves the range into the file and keeps it at least 0.05 s long where the file allows. With d =
// 10, a start of 12 and an end of 15 give 9.95 to 10, and a start of 5 with an end of 3 gives 5 to
// 5.05. A file of 0.03 s yields 0 to 0.03.
std::optional<VideoExporter::Stretch> VideoExporter::correctedStretch(double start, double end, double d) {
    const double s = std::isnan(start) ? 0.0 : std::max(0.0, std::min(start, std::max(0.0, d - 0.05)));
    const double e = std::isnan(end) ? std::min(d, s + 0.05) : std::min(d, std::max(end, s + 0.05));
    // Written as a negation so that a NaN duration, for which the comparison is false, is refused
    // along with zero and negative ones.
    if (!(s < e)) return std::nullopt;
    return Stretch{s, e};
}

// True means that the call was accepted, not that it worked. A missing source or a destination
// equal to the source also returns true, with the failed status set and runFinished emitted before
// the return, so callers must be connected beforehand.
bool VideoExporter::exportSegment(const Segment& segment) {
    if (isBusy()) return false;
    auto plan = std::make_shared<Plan>();
    plan->generation = beginRun();
    plan->relay = makeRelay();
    plan->requested = segment.quality;
    plan->framing = segment.framing;
    plan->normalize = segment.normalizeAudio;
    plan->caption = ExportFraming::trimmedCaption(segment.caption);

    const QString source = PathText::standardized(segment.source);
    if (source.isEmpty() || !exists(source)) {
        setStatus(ExportStatus::failed(QStringLiteral("Source media file not found.")));
        endRun();
        return true;
    }
    const QString folder = QFileInfo(PathText::standardized(segment.destination)).path();
    // Made before the comparison with the source below, because a folder that does not exist has
    // no canonical path and its links could not be resolved.
    if (!exists(folder)) QDir().mkpath(folder);  // a failure shows when the file is published
    plan->replace = segment.replaceExisting;
    plan->destination = segment.replaceExisting ? PathText::standardized(segment.destination)
                                                : ExportNames::freeName(PathText::standardized(segment.destination));
    if (resolvedPath(plan->destination) == resolvedPath(source)) {
        setStatus(ExportStatus::failed(QStringLiteral("Cannot overwrite source file. Choose a different destination.")));
        endRun();
        return true;
    }
    // The range is still the caller's here, since the file's duration is unknown. The step after
    // the probe overwrites start and duration with the corrected stretch before anything reads
    // them.
    plan->pieces.push_back({source, segment.start, segment.end - segment.start, 1.0f});
    const double start = segment.start;
    const double end = segment.end;
    QPointer<VideoExporter> self(this);
    onPool([self, plan, source, start, end] {
        const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(source);
        // The QPointer is only carried through the pool and is tested and followed here, on the
        // exporter's thread, where the exporter cannot vanish between the test and the use.
        post(plan->relay, [self, plan, facts, start, end] {
            if (!self || !self->runStillCurrent(plan->generation)) {
                if (self) self->endRun();
                return;
            }
            VideoExporter& exporter = *self;
            if (!facts) {
                exporter.setStatus(ExportStatus::failed(QStringLiteral("The file could not be opened as media.")));
                exporter.endRun();
                return;
            }
            const double duration = facts->durationSeconds.value_or(0);
            // A duration that is absent counts as 0, and the negated comparison refuses NaN as
            // well.
            if (!(duration > 0)) {
                exporter.setStatus(ExportStatus::failed(QStringLiteral("Media has zero or invalid duration.")));
                exporter.endRun();
                return;
            }
            const std::optional<Stretch> stretch = correctedStretch(start, end, duration);
            if (!stretch) {
                exporter.setStatus(ExportStatus::failed(QStringLiteral("Start time must be before end time.")));
                exporter.endRun();
                return;
            }
            plan->pieces.front().start = stretch->start;
            plan->pieces.front().duration = stretch->end - stretch->start;
            plan->picture = facts->video.has_value();
            plan->sound = facts->audio.has_value();
            plan->composition = plan->picture && plan->requested != ExportQuality::audioOnly &&
                                (plan->caption || plan->framing != AspectCropMode::original);
            exporter.continueSegment(plan);
        });
    });
    return true;
}

void VideoExporter::continueSegment(std::shared_ptr<Plan> plan) {
    // Settles the quality once it is known whether a mix is needed. A passthrough request with a
    // caption becomes highQuality with a toast, a reel asking for passthrough becomes highQuality
    // without one, and a source with no picture becomes audioOnly. Capturing the bare this is
    // allowed because measureThen calls it only after checking its QPointer on the exporter's
    // thread.
    const auto finish = [this, plan] {
        ExportQuality quality = plan->picture ? plan->requested : ExportQuality::audioOnly;
        if (plan->reel) {
            if (quality == ExportQuality::passthrough) quality = ExportQuality::highQuality;
        } else if (plan->requested == ExportQuality::passthrough && (plan->composition || plan->mix)) {
            Q_EMIT toastRequested(reencodeToast, reencodeIcon);
            quality = plan->picture ? ExportQuality::highQuality : ExportQuality::audioOnly;
        }
        performExport(plan, quality, false);
    };
    if (plan->normalize && plan->sound) measureThen(plan, finish);
    else finish();
}

void VideoExporter::measureThen(std::shared_ptr<Plan> plan, std::function<void()> next) {
    // The worker and the exporter share this flag, so stopWork can set it and drop its own
    // reference at once while the worker still sees the request to stop.
    auto token = std::make_shared<std::atomic<bool>>(false);
    m_analysisCancel = token;
    const std::vector<ClipExportRequest::Piece> pieces = plan->pieces;
    QPointer<VideoExporter> self(this);
    onPool([self, plan, token, pieces, next] {
        // One gain per used sound track of the output (track k of every
        // piece makes the output's track k), from the output's first 90 s:
        // each piece's share of that window, weighted by its length.
        std::vector<double> energy, measured;
        double room = LoudnessLevel::longestWindow;
        for (const ClipExportRequest::Piece& piece : pieces) {
            if (room <= 0 || token->load()) break;
            // The window is used up in output order. With 90 s of room, pieces of 60 s and 50 s
            // are measured for 60 s and 30 s, and a third piece not at all.
            const double length = std::min(piece.duration, room);
            room -= length;
            const int count = ExportTracks::usedSoundTrackCount(piece.path);
            // The arrays grow to the largest track count met so far. A piece with fewer tracks
            // adds neither energy nor length to the others, so it does not pull their level down.
            if (int(energy.size()) < count) {
                energy.resize(std::size_t(count), 0.0);
                measured.resize(std::size_t(count), 0.0);
            }
            for (int k = 0; k < count && !token->load(); ++k)
                if (const std::optional<double> rms = LoudnessLevel::measureRms(piece.path, piece.start, length, token.get(), k)) {
                    // Levels are averaged as power, not as amplitude. An RMS of 0.1 over 60 s and
                    // 0.2 over 30 s add up to 0.6 + 1.2 = 1.8; divided by 90 that is 0.02, whose
                    // root is about 0.141, where a plain weighted mean would give 0.133.
                    energy[std::size_t(k)] += *rms * *rms * length;
                    measured[std::size_t(k)] += length;
                }
        }
        std::vector<std::optional<double>> levels;
        for (std::size_t k = 0; k < energy.size(); ++k)
            levels.push_back(measured[k] > 0 && !token->load() ? std::optional<double>(std::sqrt(energy[k] / measured[k]))
                                                               : std::nullopt);
        post(plan->relay, [self, plan, token, levels, next] {
            if (!self) return;
            // Cleared only if it is still this run's flag. A later run may have put its own here,
            // and dropping that would leave its measurement without a way to be stopped.
            if (self->m_analysisCancel == token) self->m_analysisCancel.reset();
            if (!self->runStillCurrent(plan->generation)) {
                self->endRun();
                return;
            }
            // A mix only when some track needs a gain; a silent or unmeasured track keeps 1.
            std::vector<float> gains;
            bool any = false;
            for (const std::optional<double>& rms : levels) {
                const std::optional<float> gain = LoudnessLevel::gainForRms(rms);
                // needsGain must be false for an empty gain, since the next lines dereference the
                // gain whenever it is true.
                const bool needed = LoudnessLevel::needsGain(gain);
                any = any || needed;
                gains.push_back(needed ? *gain : 1.0f);
            }
            if (any) {
                plan->mix = true;
                // Every piece gets the same gains, because track k of each piece ends up in the
                // same output track and differing gains would make the level jump at a cut.
                for (ClipExportRequest::Piece& piece : plan->pieces) {
                    piece.trackGains = gains;
                    piece.gain = gains.empty() ? 1.0f : gains.front();
                }
            }
            next();
        });
    });
}

void VideoExporter::performExport(std::shared_ptr<Plan> plan, ExportQuality quality, bool fallback) {
    // Asked again because the signals emitted since the last check, such as the re-encode toast,
    // can run slots that call cancel() or reset() before control gets here.
    if (m_cancelled || m_generation != plan->generation) {
        settleOutcome(plan, quality, fallback, {ExportOutcome::Kind::cancelled, {}, {}});
        return;
    }
    ClipExportRequest request;
    request.pieces = plan->pieces;
    request.target = plan->destination;
    request.quality = quality;
    request.frameRate = plan->frameRate;
    request.scratchFolder = m_scratchFolder;
    request.replaceTarget = plan->replace;
    const bool passthrough = quality == ExportQuality::passthrough;
    if (plan->composition && !passthrough && quality != ExportQuality::audioOnly) {
        request.framing = plan->framing;
        request.caption = plan->caption;
    }
    // The request holds its own copy of the pieces, so gains are removed here without changing the
    // plan. Passthrough carries no gain at all, just as it gets no framing or caption above.
    if (passthrough || !plan->mix)
        for (ClipExportRequest::Piece& piece : request.pieces) {
            piece.gain = 1.0f;
            piece.trackGains.clear();
        }
    // A destination that is already taken fails now, not after the whole encode.
    const QString final = ExportNames::finalPath(request.target, ClipExportSession::containerFor(request));
    if (final == request.target && !request.replaceTarget && exists(final)) {
        // Passing true for fallback keeps settleOutcome from answering a passthrough failure with
        // a re-encode, which would only meet the same taken name again.
        settleOutcome(plan, quality, true, {ExportOutcome::Kind::failed, {}, SystemError::describe(EEXIST)});
        return;
    }
    // The request is moved away here, so whatever needs it, like the final path above, has to come
    // first.
    auto session = std::make_shared<ClipExportSession>(std::move(request));
    // This reference serves the progress timer and stopWork. The worker holds its own, so
    // resetting the member does not destroy a session that is still running.
    m_session = session;
    setStatus(ExportStatus::exporting(0));
    m_progressTimer.start();
    QPointer<VideoExporter> self(this);
    onPool([self, plan, session, quality, fallback] {
        const ExportOutcome outcome = session->run();
        post(plan->relay, [self, plan, session, quality, fallback, outcome] {
            if (!self) {
                if (outcome.kind == ExportOutcome::Kind::success) QFile::remove(outcome.outputPath);
                return;
            }
            // A late result of a stopped run must not stop the timer or drop the session of the
            // run that followed it. It still goes on to settleOutcome, which tidies its file and
            // emits runFinished.
            if (self->m_generation == plan->generation && self->m_session == session) {
                self->m_progressTimer.stop();
                self->m_session.reset();
            }
            self->settleOutcome(plan, quality, fallback, outcome);
        });
    });
}

void VideoExporter::settleOutcome(std::shared_ptr<Plan> plan, ExportQuality quality, bool fallback,
                                  const ExportOutcome& outcome) {
    const bool written = outcome.kind == ExportOutcome::Kind::success;
    if (m_generation != plan->generation || m_cancelled) {
        // Stopped meanwhile: a file already put in place is taken away again,
        // unless it replaced one: taking it away would leave neither.
        if (written && !plan->replace) QFile::remove(outcome.outputPath);
        if (m_generation == plan->generation) setStatus(ExportStatus::cancelled());
        endRun();
        return;
    }
    switch (outcome.kind) {
    case ExportOutcome::Kind::success:
        SafeSpecManager::shared().suppress(outcome.outputPath, 30);
        setStatus(ExportStatus::success(outcome.outputPath));
        break;
    case ExportOutcome::Kind::cancelled: setStatus(ExportStatus::cancelled()); break;
    case ExportOutcome::Kind::failed:
    case ExportOutcome::Kind::incompatible:
        // A passthrough that fails is tried once more as an encode. The retry passes fallback as
        // true, so a second failure is final. The return skips endRun because the retry settles
        // the run itself, and runFinished is emitted once for both attempts.
        if (quality == ExportQuality::passthrough && !fallback && !plan->reel) {
            Q_EMIT toastRequested(fallbackToast, fallbackIcon);
            plan->mix = false;
            plan->composition = false;
            performExport(plan, plan->picture ? ExportQuality::highQuality : ExportQuality::audioOnly, true);
            return;
        }
        setStatus(ExportStatus::failed(outcome.message));
        break;
    }
    endRun();
}

bool VideoExporter::exportReel(const QList<TimelineClip>& clips, const QString& destination, ExportQuality quality,
                               AspectCropMode framing, const std::optional<QString>& caption, bool normalizeAudio,
                               bool replaceExisting) {
    if (isBusy() || clips.isEmpty()) return false;
    auto plan = std::make_shared<Plan>();
    plan->generation = beginRun();
    plan->relay = makeRelay();
    plan->reel = true;
    plan->requested = quality;
    plan->framing = framing;
    plan->normalize = normalizeAudio;
    plan->caption = ExportFraming::trimmedCaption(caption);
    plan->destination = PathText::standardized(destination);
    plan->replace = replaceExisting;
    QPointer<VideoExporter> self(this);
    onPool([self, plan, clips] {
        // Gathered on the pool and then copied to the exporter's thread, so the plan is not
        // written from here. The first clip that fails ends the loop and its message fails the
        // whole reel.
        struct Staged {
            QString error;
            std::vector<ClipExportRequest::Piece> pieces;
            bool anyPicture = false;
            bool anySound = false;
            bool sameShape = true;
            std::vector<double> rates;
        };
        Staged staged;
        std::optional<std::pair<QSize, int>> firstShape;
        // Replacing the destination must never take one of the reel's own sources.
        const QString target = plan->replace ? resolvedPath(plan->destination) : QString();
        for (const TimelineClip& clip : clips) {
            const QString path = clip.fileURL.isLocalFile() ? clip.fileURL.toLocalFile() : clip.fileURL.toString();
            if (plan->replace && resolvedPath(path) == target) {
                staged.error = QStringLiteral("Cannot overwrite source file. Choose a different destination.");
                break;
            }
            const std::optional<MediaStreamFacts> facts = MediaStreamProbe::probe(path);
            if (!facts) {
                staged.error = QStringLiteral("Error staging clip %1: %2")
                                   .arg(clip.fileName, QStringLiteral("The file could not be opened as media."));
                break;
            }
            const double difference = clip.endTime - clip.startTime;
            // A clip lasts at least 0.05 s: one from 8 to 6 has a difference of -2 and becomes
            // 0.05 s starting at 8. NaN needs its own case because comparisons with it are false.
            const double duration = std::isnan(difference) ? 0.05 : std::max(difference, 0.05);
            const double start = std::isnan(clip.startTime) || clip.startTime < 0 ? 0.0 : clip.startTime;
            staged.pieces.push_back({path, start, duration, 1.0f});
            // A video stream without a known width and height does not count as picture; the clip
            // can still contribute its sound.
            if (facts->video && facts->video->width && facts->video->height) {
                staged.anyPicture = true;
                // The rotation is part of the shape: two 1920 by 1080 clips with quarter turns 0
                // and 1 have equal stored sizes but are shown differently, so they count as
                // unequal and call for a composition.
                const std::pair<QSize, int> shape{QSize(*facts->video->width, *facts->video->height),
                                                  facts->video->quarterTurns};
                if (!firstShape) firstShape = shape;
                else if (*firstShape != shape) staged.sameShape = false;
                staged.rates.push_back(facts->video->frameRate.value_or(0));
            }
            staged.anySound = staged.anySound || facts->audio.has_value();
        }
        post(plan->relay, [self, plan, staged] {
            if (!self || !self->runStillCurrent(plan->generation)) {
                if (self) self->endRun();
                return;
            }
            VideoExporter& exporter = *self;
            if (!staged.error.isEmpty()) {
                exporter.setStatus(ExportStatus::failed(staged.error));
                exporter.endRun();
                return;
            }
            plan->pieces = staged.pieces;
            double total = 0;
            for (const ClipExportRequest::Piece& piece : plan->pieces) total += piece.duration;
            if (!(total > 0)) {
                exporter.setStatus(ExportStatus::failed(QStringLiteral("Sequence has zero duration.")));
                exporter.endRun();
                return;
            }
            // For a reel, an audioOnly request already clears picture here, which also rules out a
            // composition and a frame rate. continueSegment then arrives at audioOnly through the
            // missing picture.
            plan->picture = staged.anyPicture && plan->requested != ExportQuality::audioOnly;
            plan->sound = staged.anySound;
            plan->composition = plan->picture && (plan->caption || plan->framing != AspectCropMode::original ||
                                                  !staged.sameShape);
            if (plan->picture) plan->frameRate = ExportFraming::reelFrameRate(staged.rates);
            exporter.continueSegment(plan);
        });
    });
    return true;
}

void VideoExporter::generateGIF(const QString& source, double start, double end, double fps, int maxWidth,
                                std::function<void(const GifResult&)> done) {
    // The refusal calls done before returning and leaves the generation, the status and the
    // running export as they are.
    if (isBusy()) {
        done({{}, 409, QStringLiteral("An export is already in progress.")});
        return;
    }
    ++m_generation;
    const qint64 generation = m_generation;
    m_cancelled = false;
    setStatus(ExportStatus::exporting(0));
    auto token = std::make_shared<std::atomic<bool>>(false);
    m_gifCancel = token;
    auto relay = makeRelay();
    QPointer<VideoExporter> self(this);
    onPool([self, relay, token, generation, source, start, end, fps, maxWidth, done] {
        GifResult result;
        // An exception that left a pool thread would end the program, so failures are turned into
        // codes here and reach done like any other result.
        try {
            result.data = GifExport::encode(
                source, start, end, fps, maxWidth,
                [self, relay, generation](double progress) {
                    post(relay, [self, generation, progress] {
                        // A tick queued before a cancel() or reset() arrives after it and must not
                        // turn the status back to exporting.
                        if (!self || self->m_cancelled || self->m_generation != generation || !self->isBusy()) return;
                        self->setStatus(ExportStatus::exporting(progress));
                    });
                },
                token.get());
        } catch (const CancellationError&) {
            result.errorCode = -1;
        } catch (const ExportError& error) {
            result.errorCode = error.code();
            result.message = error.message();
        } catch (const std::exception& error) {
            result.errorCode = 500;
            result.message = failureText(error);
        }
        post(relay, [self, token, generation, result, done] {
            const GifResult cancelled{{}, -1, {}};
            // done is still owed its one call when the exporter is gone or the run was stopped. It
            // gets the cancelled result even if the encoding finished, and the status is not
            // touched.
            if (!self || self->m_generation != generation) {
                done(cancelled);
                return;
            }
            if (self->m_gifCancel == token) self->m_gifCancel.reset();
            // Success ends in idle because the bytes go to the caller and there is no output path
            // to report. The status is set before done is called, so done may start the next
            // export without meeting the busy check.
            if (result.errorCode == 0 && !self->m_cancelled) {
                self->setStatus(ExportStatus::idle());
                done(result);
            } else if (result.errorCode == 0 || result.errorCode == -1 || self->m_cancelled) {
                self->setStatus(ExportStatus::cancelled());
                done(result.errorCode > 0 ? result : cancelled);
            } else {
                self->setStatus(ExportStatus::failed(result.message));
                done(result);
            }
        });
    });
}

// Asks the work to stop without waiting for it. Raising the generation makes results already
// queued stale, and the flags and the session's cancel() let workers end early. It sets no status;
// cancel() and reset() choose one, and the destructor emits nothing.
void VideoExporter::stopWork(bool cancelSession) {
    m_cancelled = true;
    ++m_generation;
    if (m_analysisCancel) m_analysisCancel->store(true);
    m_analysisCancel.reset();
    if (m_gifCancel) m_gifCancel->store(true);
    m_gifCancel.reset();
    if (m_session && cancelSession) m_session->cancel();
    m_progressTimer.stop();
    m_session.reset();
}

void VideoExporter::cancel() {
    // Without a busy run the last outcome stays, so cancelling after a success does not hide it.
    // For a clip or reel, runFinished follows later, when the stopped work's stale step arrives.
    const bool busy = isBusy();
    stopWork(true);
    if (busy) setStatus(ExportStatus::cancelled());
}

void VideoExporter::reset() {
    // The session is stopped too: left writing it could overlap the next export.
    stopWork(true);
    // Idle replaces an earlier outcome as well, not just a busy status. The cancelled flag stays
    // set until the next run clears it.
    setStatus(ExportStatus::idle());
}

// The meta-object code lives in this file's object, so that programs that
// link the core statically without the exporter (furrow-core) do not pull it in.
#include "moc_VideoExporter.cpp"
