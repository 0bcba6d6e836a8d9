// A picture file opened through `ReadableFile` and read with QImageReader:
// the picture readers (prepared copies, palettes, properties, text
// recognition, the built-in image embedder) decode the regular file opened
// and checked here, never a FIFO or device that took the name's place. One
// instance per read, on the caller's thread.
#pragma once

#include "Platform/ReadableFile.h"

#include <QImageReader>
#include <QString>

#include <memory>

class PictureFile {
public:
    explicit PictureFile(const QString& path);

    bool isOpen() const { return m_file.isOpen(); }
    const QString& error() const { return m_file.error(); }
    // A fresh reader of the opened file. The name's extension is the format
    // hint; with `byContent` the bytes alone decide the format (a file whose
    // name lies about it).
    std::unique_ptr<QImageReader> reader(bool byContent = false) const;
    // The format the readers take the file for ("png", "svg"; empty when
    // none does), told without decoding it: also where `reader` would hand
    // out a reader of nothing for a drawing it cannot draw.
    QByteArray format(bool byContent = false) const;

private:
    std::unique_ptr<QImageReader> anyReader(bool byContent) const;
    bool startsWithPngSignature() const;

    ReadableFile m_file;
    QByteArray m_format;
};
