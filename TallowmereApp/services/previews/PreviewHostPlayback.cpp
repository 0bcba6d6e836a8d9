// Pausing the inline player as a preview host moves between results.
#include "previews/PreviewHostPlayback.h"

#include "playback/PreviewPlayback.h"
#include "previews/InlineVideoPlayerCard.h"

void PreviewHostPlayback::moved(const std::optional<ResultRow>& previous, const std::optional<ResultRow>& next)
{
    moved(previous, next, PreviewPlayback::shared());
}

void PreviewHostPlayback::moved(const std::optional<ResultRow>& previous, const std::optional<ResultRow>& next,
                                PreviewPlayback& playback)
{
    // The same result built again (another shield state or size) is no move.
    if (previous && next && previous->previewKey() == next->previewKey()) return;
    const std::optional<ResultRow>& loaded = playback.currentRow();
    if (!loaded || !InlineVideoPlayerCard::isVideoRow(*loaded)) return;
    if (next) {
        if (!playback.isCurrent(*next)) playback.pause();
    } else if (previous && playback.isCurrent(*previous)) {
        playback.pause();
    }
}
