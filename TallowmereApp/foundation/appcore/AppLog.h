// The application's one line log: every part of the application hands it a
// finished line ("launch: ...", "power: ...", "status: ..."), which it stamps
// with the local time of day and appends to "app.log" in the index folder and
// copies to standard error. Before open() lines reach standard error only.
// The file is rotated when it passes a size limit (one older copy kept,
// "app.log.1"), so a long-running or chatty session cannot fill the disk.
// Any thread may write; each line reaches the file whole.
#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>

class AppLog {
public:
    static constexpr qint64 defaultRotateBytes = 10 * 1024 * 1024;

    static AppLog& shared();
    AppLog() = default;
    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    // Creates the folder and "app.log" in it when missing and appends from
    // then on; a failure leaves the log writing to standard error only.
    void open(const QString& folder);
    void write(const QString& text);
    // "%02d:%02d:%02d.%03d" of the local time now.
    static QString timestamp();
    // The same for a given moment (microseconds since 1970), for tests.
    static QString timestamp(qint64 microsecondsSinceEpoch);

    QString filePath() const;
    void setRotateBytes(qint64 bytes);
    void setEchoToStandardError(bool echo);

private:
    void rotateLocked();

    mutable std::mutex m_lock;
    int m_fd = -1;
    QString m_path;
    qint64 m_size = 0;
    qint64 m_rotateBytes = defaultRotateBytes;
    bool m_echo = true;
};
