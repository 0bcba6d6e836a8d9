// One file opened for reading by a content reader. Every reader opens its
// input through this class: the open never waits (a FIFO that replaced a file
// after the sync would otherwise hold the indexing thread forever), and what
// was opened must be a regular file, checked on the open descriptor so that a
// swap between the check and the read cannot slip a device or FIFO past it.
// Libraries that only take a file name read the opened file through
// `libraryPath()`. One instance per read, on the caller's thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ReadableFile {
public:
    explicit ReadableFile(const QString& path);
    ~ReadableFile();
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why the file could not be opened ("not a regular file", the system's
    // description); empty when open.
    const QString& error() const { return m_error; }
    // The path names a folder, FIFO, device or socket.
    bool notRegular() const { return m_notRegular; }
    int descriptor() const { return m_fd; }
    // Bytes in the file when it was opened.
    qint64 size() const { return m_size; }
    // A name that reaches exactly the opened file ("/proc/self/fd/N"), for
    // libraries that open by name; valid while this object lives.
    const QByteArray& libraryPath() const { return m_libraryPath; }
    // The whole file, when it holds at most `limit` bytes; nothing when it is
    // larger (`tooLarge()`) or a read fails (then `error()` says why).
    std::optional<QByteArray> readAll(qint64 limit);
    bool tooLarge() const { return m_tooLarge; }
    // The device the file lies on (for spreading reads over devices).
    quint64 device() const { return m_device; }

    // True when `a` and `b` both open as regular files (as above) and hold
    // the same bytes: all of them, or with `prefix` the first `prefix` bytes
    // (both must have that many); false when either cannot be opened or
    // read, or they differ. The one comparison of two files' bytes (moves
    // settled, clone consolidation, snapshots restored).
    static bool sameContents(const QString& a, const QString& b, std::optional<qint64> prefix = std::nullopt);

    // Read-ahead hints for a reader that goes through the whole file in
    // order: a larger read-ahead window, and a start on the bytes from
    // `offset` (`length` of them) while the caller works on what it read
    // before. Hints only; failures are ignored.
    void adviseSequential() const;
    void prefetch(qint64 offset, qint64 length) const;

private:
    int m_fd = -1;
    qint64 m_size = 0;
    quint64 m_device = 0;
    bool m_tooLarge = false;
    bool m_notRegular = false;
    QString m_error;
    QByteArray m_libraryPath;
};
