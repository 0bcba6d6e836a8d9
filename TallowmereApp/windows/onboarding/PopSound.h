// The short "pop" the first run plays when the user tries the hot key: a
// bundled sound, loaded once on first use (with the media module), silent
// where there is no audio output or no module. Tests count the plays instead
// of hearing them. Main thread.
#pragma once

#include <functional>

namespace PopSound {

void play();
// Replaces the player (tests); an empty function restores the real one.
void setPlayerForTesting(std::function<void()> player);

} // namespace PopSound
