// The drawer's on-request checksum (see the header).
#include "fileinfo/ChecksumTask.h"

#include "Platform/Error.h"
#include "Platform/ReadableFile.h"
#include "extract/ReadCancellation.h"

#include "components/OffGuiThread.h"

#include <QCryptographicHash>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <cstring>
#include <unistd.h>

namespace {

// The worker thread hashes as a batch job while it reads: the scheduler then
// lets the GUI thread's wake-ups (input, timers, painting) run first when the
// processors are busy. The thread goes back to the ordinary policy after,
// which any process may do, as it belongs to the shared pool.
class BatchScheduling {
public:
    BatchScheduling()
    {
        sched_param none{};
        m_switched = pthread_setschedparam(pthread_self(), SCHED_BATCH, &none) == 0;
    }
    ~BatchScheduling()
    {
        sched_param none{};
        if (m_switched) pthread_setschedparam(pthread_self(), SCHED_OTHER, &none);
    }
    BatchScheduling(const BatchScheduling&) = delete;
    BatchScheduling& operator=(const BatchScheduling&) = delete;

private:
    bool m_switched = false;
};

// What one read came to: the hash, or why there is none.
struct Outcome {
    QString hash;
    QString failure;
    bool cancelled = false;
};

} // namespace

ChecksumTask::ChecksumTask(const QString& path, QObject* parent)
    : QObject(parent), m_path(path), m_cancelled(std::make_shared<std::atomic<bool>>(false))
{
    const auto cancelled = m_cancelled;
    OffGuiThread::run<Outcome>(
        this,
        [cancelled, path] {
            Outcome out;
            const BatchScheduling batch;
            try {
                out.hash = sha256(path, *cancelled);
            } catch (const ReadCancelled&) {
                out.cancelled = true;
            } catch (const std::exception& error) {
                out.failure = failureText(error);
            }
            return out;
        },
        [this](Outcome out) {
            if (out.cancelled || isCancelled()) return;
            if (out.failure.isEmpty()) Q_EMIT finished(out.hash);
            else Q_EMIT failed(out.failure);
        });
}

ChecksumTask::~ChecksumTask() { cancel(); }

void ChecksumTask::cancel() { m_cancelled->store(true); }

QString ChecksumTask::sha256(const QString& path, const std::atomic<bool>& cancelled)
{
    // Opened without waiting and checked to be a regular file: hashing a
    // FIFO or a device would wait or run forever.
    const ReadableFile file(path);
    if (!file.isOpen()) throw TallowmereError(QStringLiteral("cannot open %1: %2").arg(path, file.error()));
    if (file.size() > chunkSize) file.adviseSequential();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk(int(chunkSize), Qt::Uninitialized);
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed)) throw ReadCancelled();
        const ssize_t got = ::read(file.descriptor(), chunk.data(), std::size_t(chunkSize));
        if (got < 0) {
            if (errno == EINTR) continue;
            throw TallowmereError(QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        }
        if (got == 0) break;
        hash.addData(QByteArrayView(chunk.constData(), got));
    }
    return QString::fromLatin1(hash.result().toHex());
}
