// What a search by picture needs from a file before the engine sees it: the
// kind of file told by its extension, the first text of a document, the name
// to fall back on, and PNG data of a picture. Shared by the search panel and
// the browsing window. The reading and encoding functions block; the `…Async`
// forms run them on a pool thread and answer on the context's thread.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QueryImageSource {
public:
    enum class Kind { picture, video, pdf, other };

    // At most this much of a document is read for its text, and at most this
    // many characters (code points) of it go to the encoder.
    static constexpr qint64 readLimit = 1024 * 1024;
    static constexpr int textLimit = 1000;

    // By the lower-cased extension; no extension is `other`.
    static Kind kindOf(const QString& path);

    // The text to embed for a PDF (its first page) or any other file (the
    // first `readLimit` bytes read as UTF-8, cut at a whole code point),
    // trimmed of blanks and line ends, at most `textLimit` characters. None
    // for no text, a read or decoding failure, or anything but a regular file
    // (a pipe would block the reader forever).
    static std::optional<QString> documentText(const QString& path, Kind kind);
    // `text` trimmed, none when empty, else its first `textLimit` code points.
    static std::optional<QString> usableText(const QString& text);
    // The last path component without its extension ("notes.txt" → "notes").
    static QString fileNameStem(const QString& path);

    // The picture as PNG; empty when it is null or cannot be written.
    static QByteArray pngData(const QImage& image);

    // The same off the calling thread; `done` runs on `context`'s thread,
    // never when `context` is gone by then.
    static void documentTextAsync(const QString& path, Kind kind, QObject* context,
                                  std::function<void(std::optional<QString>)> done);
    static void pngDataAsync(const QImage& image, QObject* context, std::function<void(QByteArray)> done);
};
