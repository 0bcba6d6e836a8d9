// Cuts a child's standard output into lines at each line feed (byte 10; a
// carriage return stays part of the line). Bytes after the last line feed
// wait for the next chunk. A line may hold at most `maximumLineBytes`: a child
// that writes more without a line feed has that line dropped (counted in
// `droppedLines`) and the buffer stays bounded. Guarded by its own lock, so
// the reading thread and a reader of the counters may share it.
#pragma once

#include <QByteArray>
#include <QList>
#include <mutex>

class LineBuffer {
public:
    static constexpr qsizetype maximumLineBytes = 1024 * 1024;

    explicit LineBuffer(qsizetype maximum = maximumLineBytes) : m_maximum(maximum) {}

    // Adds a chunk and returns the lines it completed, in order.
    QList<QByteArray> append(const QByteArray& bytes);
    // Forgets a partial line (a new process starts).
    void clear();
    qsizetype pendingBytes() const;
    int droppedLines() const;

private:
    mutable std::mutex m_lock;
    QByteArray m_buffer;
    qsizetype m_maximum;
    bool m_skipping = false;  // inside a line that grew too long
    int m_dropped = 0;
};
