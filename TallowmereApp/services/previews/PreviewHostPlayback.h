// What a preview host does to the one inline player when the result it shows
// changes. The hosts build a new preview for every row (and again for the
// same row after a shield or size change), so the pictures themselves can't
// tell a move to another result from a rebuild; the hosts call `moved` with
// the result they showed and the one they show now.
//
// A move to another result pauses a loaded video that isn't the new result
// (its item stays loaded); a preview that goes away pauses its own result's
// video. Sounds keep playing: the audio card steers them itself. GUI thread.
#pragma once

#include "components/ResultRow.h"

#include <optional>

class PreviewPlayback;

class PreviewHostPlayback {
public:
    static void moved(const std::optional<ResultRow>& previous, const std::optional<ResultRow>& next);
    static void moved(const std::optional<ResultRow>& previous, const std::optional<ResultRow>& next,
                      PreviewPlayback& playback);
};
