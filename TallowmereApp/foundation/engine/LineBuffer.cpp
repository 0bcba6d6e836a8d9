// LineBuffer: see LineBuffer.h.
#include "engine/LineBuffer.h"

// Joins chunks into lines, carrying at most one unfinished line from call to call. With a maximum
// of 4, "abc" and then "def\ngh" drops the six-byte line, counts it once and leaves "gh" waiting.
QList<QByteArray> LineBuffer::append(const QByteArray& bytes) {
    std::lock_guard guard(m_lock);
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            if (!m_skipping) {
                m_buffer.append(bytes.constData() + start, bytes.size() - start);
                if (m_buffer.size() > m_maximum) {
                    // The line is counted here, once; later chunks are discarded until its line
                    // feed, so the buffer cannot grow meanwhile.
                    m_buffer.clear();
                    m_skipping = true;
                    ++m_dropped;
                }
            }
            break;
        }
        if (m_skipping) {
            m_skipping = false;  // the over-long line ends here; it stays dropped
        } else {
            m_buffer.append(bytes.constData() + start, end - start);
            if (m_buffer.size() > m_maximum) ++m_dropped;
            else lines.append(m_buffer);
        }
        m_buffer.clear();
        start = end + 1;
    }
    return lines;
}

// The count of dropped lines survives, as it covers every process so far.
void LineBuffer::clear() {
    std::lock_guard guard(m_lock);
    m_buffer.clear();
    m_skipping = false;
}

qsizetype LineBuffer::pendingBytes() const {
    std::lock_guard guard(m_lock);
    return m_buffer.size();
}

int LineBuffer::droppedLines() const {
    std::lock_guard guard(m_lock);
    return m_dropped;
}
