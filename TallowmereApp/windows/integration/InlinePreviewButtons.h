// The small round buttons of the inline download preview: the Quick Look
// button ("eye.fill" on a frosted circle with a soft shadow), the
// checkerboard switch (accent-tinted while on) and a movie's play button (a
// dark glass disc with a white "play.fill"). Each is a TactileButton that
// hit-tests as its circle; the caller connects `clicked`. GUI thread.
#pragma once

#include <functional>

class QWidget;
class TactileButton;

namespace InlinePreviewButtons {

// Quick Look: tooltip "Quick Look (Space)".
TactileButton* quickLook(QWidget* parent);
// The checkerboard switch: tooltip "Toggle transparency checkerboard";
// `isOn` is asked at every paint.
TactileButton* checkerboard(std::function<bool()> isOn, QWidget* parent);
// A movie's play button: 34 across in the compact presentation, 38 in the
// full one; tooltip "Play video inline".
TactileButton* playVideo(bool isCompact, QWidget* parent);

} // namespace InlinePreviewButtons
