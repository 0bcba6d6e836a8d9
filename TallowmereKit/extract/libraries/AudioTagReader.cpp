// Audio tags through TagLib's property map: TITLE, ARTIST, ALBUM and GENRE
// are the unified names TagLib gives the ID3, MP4, Vorbis, APE and ASF fields.
#include "extract/libraries/AudioTagReader.h"

#include <taglib/fileref.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfile.h>
#include <taglib/tpropertymap.h>
#include <mutex>

namespace {

class SilentListener : public TagLib::DebugListener {
public:
    void printMessage(const TagLib::String&) override {}
};

QStringList valuesOf(const TagLib::PropertyMap& properties, const char* key) {
    QStringList values;
    const auto found = properties.find(key);
    if (found == properties.end()) return values;
    for (const TagLib::String& value : found->second) values << QString::fromStdWString(value.toWString());
    return values;
}

} // namespace

namespace AudioTagReader {

std::optional<AudioTagValues> read(const QString& path) {
    static std::once_flag once;
    // Damaged tags make TagLib print to stderr; the reader absorbs failures.
    std::call_once(once, [] {
        static SilentListener listener;
        TagLib::setDebugListener(&listener);
    });
    const QByteArray file = path.toUtf8();
    TagLib::FileRef reference(file.constData(), false);
    if (reference.isNull() || !reference.file() || !reference.file()->isValid()) return std::nullopt;
    const TagLib::PropertyMap properties = reference.file()->properties();
    AudioTagValues values;
    values.titles = valuesOf(properties, "TITLE");
    values.artists = valuesOf(properties, "ARTIST");
    values.albums = valuesOf(properties, "ALBUM");
    values.genres = valuesOf(properties, "GENRE");
    return values;
}

} // namespace AudioTagReader
