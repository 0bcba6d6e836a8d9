// A small file that says what this process is busy with (one line of text),
// kept so that the next process can tell what a process that died was doing.
// It is emptied when the work ends in order, and also when the process is
// asked to end with SIGTERM: the first MarkerFile installs a SIGTERM handler
// (only where SIGTERM still has its default action) that empties every open
// marker and then ends the process as SIGTERM would. A process killed any
// other way (SIGKILL, a crash) leaves its marker as it was.
//
// The indexer keeps one per index file, naming the file being read; set and
// clear may be called from any thread, one at a time per marker.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class MarkerFile {
public:
    // Opens (creating, mode 0600) the marker at `path` and takes note of what
    // an earlier process left in it. Throws SystemError when it cannot be opened.
    explicit MarkerFile(const QString& path);
    ~MarkerFile();
    MarkerFile(const MarkerFile&) = delete;
    MarkerFile& operator=(const MarkerFile&) = delete;

    // What the file held when it was opened, or none when it was empty.
    const std::optional<QByteArray>& leftBehind() const { return m_leftBehind; }

    // Replaces the contents; best effort (a marker that cannot be written
    // only loses what it would tell the next process).
    void set(const QByteArray& text);
    void clear();

private:
    int m_fd;
    int m_slot = -1;
    // The length this process last left the file at, and what it wrote
    // there whole: an empty file is not emptied again, nor a name written
    // again over itself (a marker is set and cleared for every file read).
    qint64 m_length = 0;
    QByteArray m_written;
    std::optional<QByteArray> m_leftBehind;
};
