/*
 * Passes the clip player's signals on as the studio player's own and turns the end of its setup
 * into a callback that runs once.
 */
#include "media/MomentStudioClipPlayer.h"

MomentStudioClipPlayer::MomentStudioClipPlayer(const QUrl& fileURL, QObject* parent)
    : MomentStudioPlayer(parent), m_player(fileURL.toLocalFile())
{
    connect(&m_player, &ClipPreviewPlayer::changed, this, &MomentStudioPlayer::stateChanged);
    connect(&m_player, &ClipPreviewPlayer::currentTimeChanged, this, &MomentStudioPlayer::currentTimeChanged);
    connect(&m_player, &ClipPreviewPlayer::setupFinished, this, [this] {
        // The exchange empties m_done before the call, so the callback may start another setup
        // without its new callback being wiped afterwards.
        if (auto done = std::exchange(m_done, nullptr)) done();
    });
}

MomentStudioClipPlayer::~MomentStudioClipPlayer() { m_player.cleanup(); }

void MomentStudioClipPlayer::setup(double start, std::function<void()> done)
{
    // Stored before setup starts, so it is in place even if setupFinished arrives during the call.
    m_done = std::move(done);
    m_player.setup(start, start);
}

void MomentStudioClipPlayer::cleanup()
{
    // Dropped first, so a setup that ends during or after cleanup calls nothing.
    m_done = nullptr;
    m_player.cleanup();
}
