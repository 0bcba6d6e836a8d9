/*
 * Decodes one frame per staged video clip on a shared thread pool and hands it to the page's state
 * on the GUI thread. A change of the staged clips runs refresh, which requests missing pictures
 * and cancels requests whose clip has gone. A request's cancel flag is shared by the request map,
 * the pool job and the posted result, so a cancel is seen at whichever stage the work has reached.
 */
#include "media/MomentStudioThumbnails.h"

#include "Platform/PowerState.h"
#include "appcore/GuiThread.h"
#include "documents/FCPXMLExporter.h"
#include "extract/libraries/MediaReader.h"
#include "media/MomentStudioState.h"

#include <QCoreApplication>
#include <QPointer>
#include <chrono>

// One pool for every page, so a page that goes away never waits for a slow file.
QThreadPool& MomentStudioThumbnails::pool()
{
    // Made on first use and never deleted, since a QThreadPool's destructor would wait for running
    // decodes at exit.
    static QThreadPool* shared = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(maxDecoders);
        return made;
    }();
    return *shared;
}

QImage MomentStudioThumbnails::decodeFrame(const QString& path, double seconds)
{
    MediaReader reader(path, std::chrono::milliseconds(8000));
    if (!reader.isOpen() || !reader.hasVideo()) return {};
    const auto frame = reader.exactFrame(seconds, maxPixels);
    if (!frame) return {};
    return frame->image;
}

MomentStudioThumbnails::MomentStudioThumbnails(MomentStudioState& state, QObject* parent)
    : QObject(parent), m_state(state), m_decoder(&MomentStudioThumbnails::decodeFrame),
      m_hot([] { return PowerState::shared().thermalState() == ThermalState::critical; })
{
    connect(&m_state, &MomentStudioState::changed, this, [this](MomentStudioState::Field field) {
        if (field == MomentStudioState::Field::stagedClips) refresh();
    });
}

MomentStudioThumbnails::~MomentStudioThumbnails()
{
    // Queued decodes skip their work; running ones finish and are dropped.
    for (const auto& flag : std::as_const(m_requests)) flag->store(true);
}

void MomentStudioThumbnails::refresh()
{
    QSet<QUuid> staged;
    for (const TimelineClip& clip : m_state.stagedClips()) {
        staged.insert(clip.id);
        if (!m_state.clipThumbnails().contains(clip.id) && !m_requests.contains(clip.id) && !m_failed.contains(clip.id))
            request(clip);
    }
    for (auto it = m_requests.begin(); it != m_requests.end();) {
        if (staged.contains(it.key())) {
            ++it;
            continue;
        }
        // The flag is set before the entry goes, because the job keeps its own reference to it.
        it.value()->store(true);
        it = m_requests.erase(it);
    }
}

void MomentStudioThumbnails::request(const TimelineClip& clip)
{
    if (FCPXMLExporter::isAudioOnly(clip.fileURL)) return;
    // Leaving before the map is touched keeps the clip unasked, so a later refresh tries again.
    if (m_hot && m_hot()) return;
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    m_requests.insert(clip.id, cancelled);
    const QString path = clip.fileURL.toLocalFile();
    const double seconds = std::max(clip.startTime, 0.0);
    const QUuid id = clip.id;
    QPointer<MomentStudioThumbnails> self(this);
    Decoder decoder = m_decoder;
    pool().start([self, cancelled, decoder, path, seconds, id] {
        if (cancelled->load()) return;
        QImage picture = decoder(path, seconds);
        // The application object may have gone during a slow decode, and then there is no GUI
        // thread to post to.
        if (cancelled->load() || !QCoreApplication::instance()) return;
        GuiThread::post([self, cancelled, picture, id] {
            if (!self || cancelled->load()) return;
            const auto found = self->m_requests.constFind(id);
            // A clip removed and staged again under the same id has a new flag, so an older result
            // must not take its entry.
            if (found == self->m_requests.constEnd() || found.value() != cancelled) return;
            self->m_requests.remove(id);
            if (picture.isNull()) self->m_failed.insert(id);
            else self->m_state.storeThumbnail(id, picture);
        });
    });
}

bool MomentStudioThumbnails::waitForIdle(int milliseconds) { return pool().waitForDone(milliseconds); }
