// One SHA-256 of a file, asked for by the file information drawer's
// "Calculate": the file is read on the global pool in chunks of at most
// 1 MiB, each fed to QCryptographicHash, so neither the GUI thread nor memory
// ever holds the file. Cancelling stops the read at the next chunk (a
// superseded or abandoned checksum never keeps the disk busy) and drops the
// result. Owned and driven on the GUI thread; the answer comes back there.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <memory>

class ChecksumTask : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 chunkSize = qint64(1) << 20;

    // Starts at once. The task's signals come only while it is alive and not
    // cancelled; deleting it cancels the read.
    explicit ChecksumTask(const QString& path, QObject* parent = nullptr);
    ~ChecksumTask() override;

    const QString& path() const { return m_path; }
    void cancel();
    bool isCancelled() const { return m_cancelled->load(); }

    // The file's SHA-256 as 64 lower-case hex digits, read `chunkSize` bytes
    // at a time. Throws TallowmereError when the file cannot be opened or
    // read, ReadCancelled once `cancelled` is set. Any thread.
    static QString sha256(const QString& path, const std::atomic<bool>& cancelled);

Q_SIGNALS:
    void finished(const QString& hash);
    void failed(const QString& message);

private:
    QString m_path;
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
