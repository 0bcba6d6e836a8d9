// A small file that says what this process is busy with (one name), kept so
// that the next process can tell what a process that died was doing.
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
#include <cstdint>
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
    // What the marker file at `path` names now, or none (empty, cleared, absent).
    static std::optional<QByteArray> named(const QString& path);

    // Replaces the contents; best effort (a marker that cannot be written
    // only loses what it would tell the next process).
    void set(const QByteArray& text);
    void clear();

private:
    void map();

    int m_fd;
    int m_slot = -1;
    // The file's size and its mapping (none where it could not be mapped:
    // the record is then written with pwrite), and the name's length field
    // in it.
    qsizetype m_size = 0;
    char* m_map = nullptr;
    std::uint32_t* m_length = nullptr;
    // Whether the marker names something now, and what: a name set again
    // over itself is not written again (the reading of a job and of its
    // first file name the same file).
    bool m_set = false;
    QByteArray m_written;
    std::optional<QByteArray> m_leftBehind;
};
