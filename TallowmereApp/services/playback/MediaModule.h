// The media module: what calls Qt Multimedia (the players' engine,
// QtPlaybackBackend, with its video frames, and the sound effects) lives in
// a shared library of its own (libtallowmere-media.so), so a program starts
// without Qt Multimedia and the libraries it brings (Qt Network, GStreamer,
// PulseAudio...). The first engine made or sound played loads it. It is
// looked for where Platform/ModuleFile.h says, named by
// $TALLOWMERE_MEDIA_MODULE or found as lib/tallowmere/libtallowmere-media.so.
// A module that is missing or does not load leaves the program running:
// every engine made then fails each file it is given with a message that
// names the module and the reason (the players show it as they show any
// failure), and sounds are silent. GUI thread.
#pragma once

#include <QString>

#include <memory>

class PlaybackBackend;
class QObject;
class QUrl;

namespace MediaModule {

// What the module hands its loader (its tallowmere_media_module()).
struct Functions {
    unsigned version;
    PlaybackBackend* (*makeBackend)();
    QObject* (*makeSound)(const QUrl& source, double volume, QObject* parent);
    void (*playSound)(QObject* sound);
};
// Moves on whenever Functions changes, so a module of another build is refused.
inline constexpr unsigned functionsVersion = 1;

// The application's media engine (QtPlaybackBackend).
std::unique_ptr<PlaybackBackend> makeBackend();
// A sound of `source` at `volume` (0 to 1), loaded now and owned by
// `parent`; null without the module.
QObject* makeSound(const QUrl& source, double volume, QObject* parent);
// Plays a sound made by makeSound (null: nothing).
void playSound(QObject* sound);

// The file the module is loaded from, or would be.
QString location();
// Whether this process has loaded it.
bool isLoaded();

} // namespace MediaModule
