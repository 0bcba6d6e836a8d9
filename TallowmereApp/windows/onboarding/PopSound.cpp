// PopSound: one sound effect of the media module over the bundled sound.
#include "onboarding/PopSound.h"

#include "playback/MediaModule.h"

#include <QCoreApplication>
#include <QUrl>

// Plays through the replacement when one is set, otherwise through a sound object made on the
// first real play and kept for later ones.
static void initOnboardingSounds() { Q_INIT_RESOURCE(onboardingsounds); }

namespace PopSound {

namespace {

std::function<void()>& replacement() {
    static std::function<void()> player;
    return player;
}

} // namespace

void play() {
    if (replacement()) {
        replacement()();
        return;
    }
    // The initializer runs once, and registers the resource before makeSound() is given its qrc
    // address.
    static QObject* effect = [] {
        initOnboardingSounds();
        return MediaModule::makeSound(QUrl(QStringLiteral("qrc:/onboarding/sounds/Pop.wav")), 0.6,
                                      QCoreApplication::instance());
    }();
    MediaModule::playSound(effect);
}

void setPlayerForTesting(std::function<void()> player) {
    replacement() = std::move(player);
}

} // namespace PopSound
