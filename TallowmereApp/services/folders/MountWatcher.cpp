// MountWatcher: poll(2) semantics of /proc/self/mounts through a QSocketNotifier.
#include "folders/MountWatcher.h"

#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The same descriptor is read again on each change, so it must go back to the start first. One
// read may return only part of the table, hence the loop; a read error ends it like the end of the
// file.
QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[8192];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, qsizetype(n));
    return bytes;
}

// Turns a backslash and three octal digits into one byte: "\040" is 32, a space. Bytes are
// gathered first and read as UTF-8 at the end, because one character may span several escapes.
QString decode(const QByteArray& field) {
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(field[i]);
    }
    return QString::fromUtf8(out);
}

} // namespace

QSet<QString> MountWatcher::mountPoints(const QByteArray& table) {
    QSet<QString> points;
    for (const QByteArray& line : table.split('\n')) {
        // Splitting comes before decoding, as spaces inside a mount point are still escaped here.
        // The empty piece after the last newline has one field and is passed over.
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() >= 2) points.insert(decode(fields[1]));
    }
    return points;
}

MountWatcher::MountWatcher(QObject* parent) : QObject(parent) {
    m_fd = ::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC);
    // Without the table there is no notifier, so the object lives on but never signals.
    if (m_fd < 0) return;
    m_points = mountPoints(readAll(m_fd));
    // The kernel reports a table change as an exceptional condition; a Read notifier would not
    // wait for a change, as the file is always readable.
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &MountWatcher::reread);
}

MountWatcher::~MountWatcher() {
    if (m_fd >= 0) ::close(m_fd);
}

// Reports arrivals first, then departures. Only mount points are compared, so a change that leaves
// the set of them equal gives no signal.
void MountWatcher::reread() {
    const QSet<QString> now = mountPoints(readAll(m_fd));
    for (const QString& point : now - m_points) Q_EMIT volumeChanged(point);
    for (const QString& point : m_points - now) Q_EMIT volumeChanged(point);
    m_points = now;
}
