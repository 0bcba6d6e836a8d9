#include "extract/libraries/PictureFile.h"
#include "Platform/PathText.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <unistd.h>

PictureFile::PictureFile(const QString& path)
    : m_file(path), m_format(PathText::typeExtensionOf(path).toLatin1()) {}

std::unique_ptr<QImageReader> PictureFile::anyReader(bool byContent) const {
    // An unopened file gets a reader of nothing, which reads a null picture.
    if (!m_file.isOpen()) return std::make_unique<QImageReader>();
    auto reader = std::make_unique<QImageReader>(QString::fromLatin1(m_file.libraryPath()),
                                                 byContent ? QByteArray() : m_format);
    if (byContent) reader->setDecideFormatFromContent(true);
    // Qt decodes PNG itself, yet a reader of a PNG first asks every image
    // plug-in whether it reads "png", loading each of them and the libraries
    // behind them (TIFF, WebP, MNG, SVG, colour management: about 10 ms) to
    // hear that none does. A file that is a PNG by name and by its signature
    // is the built-in reader's without that round.
    if (!byContent && m_format == "png" && startsWithPngSignature()) reader->setAutoDetectImageFormat(false);
    return reader;
}

bool PictureFile::startsWithPngSignature() const {
    static constexpr char signature[] = "\x89PNG\r\n\x1a\n";
    char head[sizeof signature - 1];
    return ::pread(m_file.descriptor(), head, sizeof head, 0) == ssize_t(sizeof head)
        && std::memcmp(head, signature, sizeof head) == 0;
}

QByteArray PictureFile::format(bool byContent) const { return anyReader(byContent)->format(); }

std::unique_ptr<QImageReader> PictureFile::reader(bool byContent) const {
    auto reader = anyReader(byContent);
    if (!m_file.isOpen()) return reader;
    // Drawing a vector picture's text needs Qt's font database, which only a
    // GUI application provides; without one Qt aborts the whole process. Such
    // a picture is then unreadable rather than fatal. (Asked by name: the
    // class's meta-object is a variable of Qt Gui, which furrow loads only
    // when it first calls it.)
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || !application->inherits("QGuiApplication")) {
        const QByteArray format = reader->format();
        if (format == "svg" || format == "svgz") return std::make_unique<QImageReader>();
    }
    return reader;
}
