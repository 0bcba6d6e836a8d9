// Audio tags through TagLib's property map: TITLE, ARTIST, ALBUM and GENRE
// are the unified names TagLib gives the ID3, MP4, Vorbis, APE and ASF fields.
#include "extract/libraries/AudioTagReader.h"

#include "Platform/ReadableFile.h"
#include "extract/libraries/LibraryMessages.h"

#include <QFileInfo>

#include <taglib/fileref.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <mutex>

namespace {

QStringList valuesOf(const TagLib::PropertyMap& properties, const char* key) {
    QStringList values;
    const auto found = properties.find(key);
    if (found == properties.end()) return values;
    for (const TagLib::String& value : found->second) values << QString::fromStdWString(value.toWString());
    return values;
}

// Reads the opened file while answering TagLib's question for the name with
// the real one, whose extension chooses the tag format.
class NamedStream : public TagLib::FileStream {
public:
    NamedStream(const QByteArray& opened, const QString& path)
        : TagLib::FileStream(opened.constData(), true), m_name(QFileInfo(path).fileName().toUtf8()) {}
    TagLib::FileName name() const override { return m_name.constData(); }

private:
    QByteArray m_name;
};

} // namespace

namespace AudioTagReader {

std::optional<AudioTagValues> read(const QString& path) {
    // Damaged tags make TagLib print; the reader absorbs failures and its
    // lines go to the log.
    LibraryMessages::install();
    const ReadableFile file(path);
    if (!file.isOpen()) return std::nullopt;
    NamedStream stream(file.libraryPath(), path);
    if (!stream.isOpen()) return std::nullopt;
    TagLib::FileRef reference(&stream, false);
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
