// What the media module hands the program that loads it (playback/MediaModule.h).
#include "playback/MediaModule.h"
#include "playback/module/QtPlaybackBackend.h"

#include <QSoundEffect>
#include <QUrl>

namespace {

// Makes the playback backend and the sound effects, and gives their functions out as one versioned
// table through an exported function with an unmangled C name, which a loader can look up.
PlaybackBackend* makeBackend() { return new QtPlaybackBackend; }

QObject* makeSound(const QUrl& source, double volume, QObject* parent)
{
    auto* sound = new QSoundEffect(parent);
    sound->setSource(source);
    sound->setVolume(float(volume));
    return sound;
}

void playSound(QObject* sound)
{
    // The cast gives null for a null pointer or another type, and then nothing plays.
    if (auto* effect = qobject_cast<QSoundEffect*>(sound)) effect->play();
}

const MediaModule::Functions functions{MediaModule::functionsVersion, &makeBackend, &makeSound, &playSound};

} // namespace

extern "C" [[gnu::visibility("default")]] const MediaModule::Functions* tallowmere_media_module() { return &functions; }
