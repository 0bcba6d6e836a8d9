// HeifReader::canRead, kept out of the fields module: called for every
// picture a reader prepares, decodes or compares (most of them PNG or JPEG),
// it reads the first bytes itself and asks libheif only about an ISO media
// file, the one kind libheif ever takes.
#include "extract/libraries/HeifReader.h"

#include "Platform/ReadableFile.h"

#include <unistd.h>

namespace HeifReader {

bool canRead(const QString& path) {
    ReadableFile file(path);
    if (!file.isOpen()) return false;
    QByteArray head(64, Qt::Uninitialized);
    const ssize_t got = ::pread(file.descriptor(), head.data(), size_t(head.size()), 0);
    head.truncate(got > 0 ? qsizetype(got) : 0);
    if (head.size() < 12) return false;
    // An ISO media file's first box: libheif turns away every other file.
    if (head.mid(4, 4) != "ftyp") return false;
    return startsLikeHeif(head);
}

}  // namespace HeifReader
