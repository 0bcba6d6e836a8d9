// AppLog: plain appends with O_APPEND on an O_CLOEXEC descriptor (no child
// inherits the log), one write(2) per line under the lock.
#include "appcore/AppLog.h"

#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

void writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        left -= n;
    }
}

// One entry is one line: a control character inside the text (a newline in
// a file name, a terminal escape) is written as "\n", "\r", "\t" or
// "\u{XX}", so no caller can forge or split lines.
QString escapedControls(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u != 0x7f && !(u >= 0x80 && u < 0xa0) && u != 0x2028 && u != 0x2029) {
            out.append(c);
        } else if (u == '\n') {
            out.append(QLatin1String("\\n"));
        } else if (u == '\r') {
            out.append(QLatin1String("\\r"));
        } else if (u == '\t') {
            out.append(QLatin1String("\\t"));
        } else {
            out.append(QStringLiteral("\\u{%1}").arg(unsigned(u), 2, 16, QLatin1Char('0')));
        }
    }
    return out;
}

int openForAppend(const QString& path) {
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
}

} // namespace

AppLog& AppLog::shared() {
    static AppLog log;
    return log;
}

AppLog::~AppLog() {
    if (m_fd >= 0) ::close(m_fd);
}

void AppLog::open(const QString& folder) {
    try {
        FileSystem::createPrivateFolder(folder);  // the index folder: the user's alone
    } catch (const std::exception&) {
        return;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("app.log"));
    const int fd = openForAppend(path);
    if (fd < 0) return;
    struct stat status {};
    const qint64 size = fstat(fd, &status) == 0 ? qint64(status.st_size) : 0;
    std::lock_guard guard(m_lock);
    if (m_fd >= 0) ::close(m_fd);
    m_fd = fd;
    m_path = path;
    m_size = size;
}

QString AppLog::timestamp(qint64 microsecondsSinceEpoch) {
    const time_t seconds = time_t(microsecondsSinceEpoch / 1000000);
    struct tm local {};
    localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min, local.tm_sec,
                  int((microsecondsSinceEpoch % 1000000) / 1000));
    return QString::fromLatin1(text);
}

QString AppLog::timestamp() {
    struct timeval now {};
    gettimeofday(&now, nullptr);
    return timestamp(qint64(now.tv_sec) * 1000000 + now.tv_usec);
}

void AppLog::write(const QString& text) {
    const QByteArray line = (timestamp() + QLatin1Char(' ') + escapedControls(text) + QLatin1Char('\n')).toUtf8();
    bool echo;
    {
        std::lock_guard guard(m_lock);
        echo = m_echo;
        if (m_fd >= 0) {
            if (m_rotateBytes > 0 && m_size > 0 && m_size + line.size() > m_rotateBytes) rotateLocked();
            if (m_fd >= 0) {
                writeAll(m_fd, line);
                m_size += line.size();
            }
        }
    }
    if (echo) writeAll(STDERR_FILENO, line);
}

// Keeps one older copy: app.log becomes app.log.1 (replacing the previous
// one) and a fresh app.log is opened. When the rename fails the file is
// emptied instead, so the size limit holds either way.
void AppLog::rotateLocked() {
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray older = path + ".1";
    ::close(m_fd);
    m_fd = -1;
    if (::rename(path.constData(), older.constData()) != 0) ::truncate(path.constData(), 0);
    m_fd = openForAppend(m_path);
    m_size = 0;
}

QString AppLog::filePath() const {
    std::lock_guard guard(m_lock);
    return m_path;
}

void AppLog::setRotateBytes(qint64 bytes) {
    std::lock_guard guard(m_lock);
    m_rotateBytes = bytes;
}

void AppLog::setEchoToStandardError(bool echo) {
    std::lock_guard guard(m_lock);
    m_echo = echo;
}
