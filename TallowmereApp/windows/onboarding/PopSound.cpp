// PopSound: one QSoundEffect over the bundled sound.
#include "onboarding/PopSound.h"

#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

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
    static QSoundEffect* effect = [] {
        initOnboardingSounds();
        auto* sound = new QSoundEffect(QCoreApplication::instance());
        sound->setSource(QUrl(QStringLiteral("qrc:/onboarding/sounds/Pop.wav")));
        sound->setVolume(0.6f);
        return sound;
    }();
    effect->play();
}

void setPlayerForTesting(std::function<void()> player) {
    replacement() = std::move(player);
}

} // namespace PopSound
