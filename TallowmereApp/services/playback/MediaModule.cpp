// MediaModule: see MediaModule.h.
#include "playback/MediaModule.h"

#include "playback/PlaybackBackend.h"
#include "Platform/ModuleFile.h"
#include "Platform/StringTable.h"

#include <QMetaObject>
#include <QPointer>
#include <cstdlib>

namespace {

void setMediaVariableUnlessChosen(const char* name, const char* value)
{
    const char* chosen = std::getenv(name);
    if (!chosen || !*chosen) setenv(name, value, 1);
}

// Set while the program starts, when the process has one thread: changing
// the environment later (when the module loads) races with any thread that
// reads it (a child process being started copies it), and setenv may free
// the array under that reader.
const bool mediaEnvironmentPrepared = [] {
    // The GStreamer engine, unless the user chose another one.
    setMediaVariableUnlessChosen("QT_MEDIA_BACKEND", "gstreamer");
    // With no sound server GStreamer falls back to OpenAL's audio sink, which
    // can hang a pipeline for good where there is no sound device at all; the
    // plain sinks fail or discard cleanly instead. Read when GStreamer starts,
    // which is at the first player.
    setMediaVariableUnlessChosen("GST_PLUGIN_FEATURE_RANK", "openalsink:NONE");
    return true;
}();

std::string mediaModulePath()
{
    return ModuleFile::locate("TALLOWMERE_MEDIA_MODULE", "libtallowmere-media.so", TALLOWMERE_MEDIA_BUILD_PATH);
}

struct LoadedModule {
    const MediaModule::Functions* functions = nullptr;
    QString failure;  // why there are none
};

LoadedModule loadModule()
{
    Q_UNUSED(mediaEnvironmentPrepared);
    const std::string path = mediaModulePath();
    const QString file = QString::fromStdString(path);
    auto failed = [&](const QString& reason) {
        return LoadedModule{
            nullptr, StringTable::formatted(QStringLiteral("The media module %@ cannot be loaded: %@"), {file, reason})};
    };
    if (!ModuleFile::exists(path)) return failed(QStringLiteral("No such file or directory"));
    void* module = ModuleFile::open(path);
    if (!module) return failed(QString::fromStdString(ModuleFile::reason()));
    using Entry = const MediaModule::Functions* (*)();
    auto entry = reinterpret_cast<Entry>(ModuleFile::symbol(module, "tallowmere_media_module"));
    if (!entry) return failed(QString::fromStdString(ModuleFile::reason()));
    const MediaModule::Functions* functions = entry();
    if (!functions || functions->version != MediaModule::functionsVersion)
        return failed(QStringLiteral("it belongs to another build"));
    return LoadedModule{functions, {}};
}

const LoadedModule& theModule()
{
    static const LoadedModule once = loadModule();
    return once;
}

bool moduleTried = false;

const MediaModule::Functions* moduleFunctions()
{
    moduleTried = true;
    return theModule().functions;
}

// The engine when the module is not there: each file it is given fails, from
// the event loop as a file the real engine cannot open does.
class UnavailablePlaybackBackend : public PlaybackBackend {
public:
    explicit UnavailablePlaybackBackend(QString message) : m_message(std::move(message)) {}

    void load(const QString&, bool muted) override
    {
        unload();
        m_loaded = true;
        m_muted = muted;
        QMetaObject::invokeMethod(
            this, [this, generation = m_generation] {
                if (m_loaded && generation == m_generation) Q_EMIT failed(m_message);
            },
            Qt::QueuedConnection);
    }
    void unload() override
    {
        m_loaded = false;
        ++m_generation;
        forgetRate();
    }
    bool isLoaded() const override { return m_loaded; }
    void play() override {}
    void pause() override {}
    void seek(double, std::function<void()> done) override
    {
        if (done) done();
    }
    void setMuted(bool muted) override
    {
        if (muted == m_muted) return;
        m_muted = muted;
        Q_EMIT mutedChanged(muted);
    }
    bool isMuted() const override { return m_muted; }
    double position() const override { return 0; }
    std::optional<QString> error() const override
    {
        if (!m_loaded) return std::nullopt;
        return m_message;
    }

private:
    QString m_message;
    bool m_loaded = false;
    bool m_muted = false;
    quint64 m_generation = 0;
};

} // namespace

namespace MediaModule {

std::unique_ptr<PlaybackBackend> makeBackend()
{
    if (const Functions* module = moduleFunctions()) return std::unique_ptr<PlaybackBackend>(module->makeBackend());
    return std::make_unique<UnavailablePlaybackBackend>(theModule().failure);
}

QObject* makeSound(const QUrl& source, double volume, QObject* parent)
{
    const Functions* module = moduleFunctions();
    return module ? module->makeSound(source, volume, parent) : nullptr;
}

void playSound(QObject* sound)
{
    if (!sound) return;
    if (const Functions* module = moduleFunctions()) module->playSound(sound);
}

QString location() { return QString::fromStdString(mediaModulePath()); }

bool isLoaded() { return moduleTried && theModule().functions; }

} // namespace MediaModule
