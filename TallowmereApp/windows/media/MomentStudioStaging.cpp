/*
 * Turns dropped or chosen URLs into staged clips in up to two off-thread steps. A drop is first
 * split into media and rejects; its media then go to addMediaURLs, which runs the reader over each
 * file and hands the clips to the state. Both steps raise m_running before the work and lower it
 * on completion. One drop ends in a single finished() and at most one toast, whichever step it
 * stops at.
 */
#include "media/MomentStudioStaging.h"

#include "components/OffGuiThread.h"
#include "components/ToastManager.h"
#include "extract/libraries/MediaStreamProbe.h"
#include "media/MomentStudioState.h"

#include <QFileInfo>
#include <chrono>
#include <cmath>

namespace {

struct StagingResult {
    QList<TimelineClip> clips;
    QStringList skipped;
};

QString lastComponent(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    // A path ending in a slash has an empty fileName(), so "/clips/reel/" is shown whole, while
    // "/clips/reel.mov" gives "reel.mov".
    return QFileInfo(path).fileName().isEmpty() ? path : QFileInfo(path).fileName();
}

} // namespace

std::optional<TimelineClip> MomentStudioStaging::readClip(const QUrl& url)
{
    if (!url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) return std::nullopt;
    const auto facts = MediaStreamProbe::probe(path, std::chrono::milliseconds(15000));
    if (!facts || !facts->durationSeconds) return std::nullopt;
    const double seconds = *facts->durationSeconds;
    // A NaN or infinite length cannot serve as a clip's end time, and a length of zero would leave
    // nothing to trim.
    if (!std::isfinite(seconds) || !(seconds > 0)) return std::nullopt;
    if (!facts->video && !facts->audio) return std::nullopt;
    return TimelineClip(QUuid::createUuid(), url, info.fileName(), 0, seconds, info.completeBaseName());
}

MomentStudioStaging::MomentStudioStaging(MomentStudioState& state, Toast toast, QObject* parent)
    : QObject(parent), m_state(state), m_toast(std::move(toast)), m_reader(&MomentStudioStaging::readClip)
{
    if (!m_toast)
        m_toast = [](const MomentStudioMath::StudioToastFeedback& feedback) {
            ToastManager::shared().show(feedback.message, feedback.icon, feedback.style);
        };
}

void MomentStudioStaging::show(const std::optional<MomentStudioMath::StudioToastFeedback>& feedback)
{
    if (feedback && m_toast) m_toast(*feedback);
}

void MomentStudioStaging::handleDroppedURLs(const QList<QUrl>& urls)
{
    if (urls.isEmpty()) return;
    ++m_running;
    // Telling a folder or a file's type may touch a slow disk: sorted off the GUI thread.
    OffGuiThread::run<MomentStudioMath::MediaPartition>(
        this, [urls] { return MomentStudioMath::partitionDroppedMediaURLs(urls); },
        [this](MomentStudioMath::MediaPartition split) {
            // Lowered before addMediaURLs raises it again in the same call, so the two steps of
            // one drop never count as two jobs.
            --m_running;
            QStringList rejected;
            for (const QUrl& url : split.rejected) rejected << lastComponent(url);
            if (!split.accepted.isEmpty()) {
                addMediaURLs(split.accepted, rejected);
                return;
            }
            show(MomentStudioMath::stagingFeedback(0, rejected));
            Q_EMIT finished();
        });
}

void MomentStudioStaging::addMediaURLs(const QList<QUrl>& urls, const QStringList& rejectedOnDrop)
{
    if (urls.isEmpty() && rejectedOnDrop.isEmpty()) return;
    ++m_running;
    // The worker uses its own copy, so a later setReader affects only stagings started afterwards.
    Reader reader = m_reader;
    OffGuiThread::run<StagingResult>(
        this,
        [urls, reader] {
            StagingResult result;
            for (const QUrl& url : urls) {
                // A bad file costs only itself: three files with one unreadable give two clips and
                // one skipped name.
                if (auto clip = reader(url)) result.clips.push_back(*clip);
                else result.skipped << lastComponent(url);
            }
            return result;
        },
        [this, rejectedOnDrop](StagingResult result) {
            --m_running;
            m_state.appendStagedClips(result.clips);
            show(MomentStudioMath::stagingFeedback(int(result.clips.size()), rejectedOnDrop + result.skipped));
            Q_EMIT finished();
        });
}
