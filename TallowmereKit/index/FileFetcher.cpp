// FileFetcher: see FileFetcher.h. One libcurl easy handle per hop; redirects
// are followed by hand so that each target is checked (https only) and the
// Range header goes along unchanged.
#include "index/FileFetcher.h"

#include "Platform/SystemError.h"

#include <QFile>
#include <QUrl>
#include <cerrno>
#include <chrono>
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// run() adds to its hop count before it compares, so ten redirects are followed and the eleventh
// Location ends the attempt with an error.
constexpr int maximumRedirects = 10;
const QString stoppedEarly = QStringLiteral("The download stopped early");
const QString couldNotResume = QStringLiteral("The download couldn't resume");

// Why an attempt can't go on. The libcurl callbacks record it in Transfer::problem, and run()
// turns it into the failed outcome.
struct Problem {
    QString message;
    // True where a later attempt may succeed, as after status 503, and false where it would meet
    // the same obstacle, as after a 404 or a failed write.
    bool retry;
};

// A function-local static is initialised exactly once even when several fetchers start on
// different threads at the same moment. start() calls this before it creates the thread that uses
// libcurl.
void initialiseCurlOnce() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool isLoopback(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1") || host == QLatin1String("[::1]")
        || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// run() asks this at the top of every hop, so a redirect target passes the same test as the first
// address. An address without a scheme, or with any scheme but these two, is refused.
bool isAllowedAddress(const QString& address, bool allowPlainHttpForLoopback) {
    const QUrl url(address);
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return allowPlainHttpForLoopback && scheme == QLatin1String("http") && isLoopback(url.host());
}

// The error buffer holds the more specific text. It is still empty when libcurl wrote nothing
// there, and then the general text for the code is used.
QString curlDescription(CURLcode code, const char* detail) {
    if (detail && *detail) return QString::fromUtf8(detail);
    return QString::fromUtf8(curl_easy_strerror(code));
}

// These codes all mean that no connection was made. Time-outs are not among them, so a server that
// connects and then stalls ends the attempt instead of starting a wait.
bool isConnectivityError(CURLcode code) {
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT;
}

} // namespace

// The state of one attempt, touched only by the fetcher's thread.
struct FileFetcher::Transfer {
    FileFetcher* owner = nullptr;
    // The length of the file's good part. It begins with the bytes left by an earlier attempt,
    // falls to 0 when the server sends the whole file again, and grows with each block written.
    qint64 written = 0;
    int fd = -1;
    std::optional<Problem> problem;
    std::chrono::steady_clock::time_point reported{};
    bool reportedOnce = false;
    // The response being received on the current hop.
    int status = 0;
    QByteArray contentRange;
    QByteArray location;
    bool responseHandled = false;
    bool redirect = false;
    // Unlike the fields above, this one is not reset between hops. Once a server has answered,
    // even with a redirect, a later connection failure ends the attempt instead of waiting for the
    // network.
    bool anyResponse = false;

    void closeFile() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }

    // The first answer of the hop: decide whether the body is wanted.
    bool acceptResponse() {
        responseHandled = true;
        anyResponse = true;
        // A 3xx answer without a Location can't be followed; it falls through to the last branch
        // and fails with its status number.
        if (status >= 300 && status < 400 && !location.isEmpty()) {
            redirect = true;
            return false;  // stop here; the next hop follows the Location
        }
        // A 200 carries the file from its first byte even if a range was asked for, so the count
        // restarts and ftruncate() below drops the old bytes.
        if (status == 200) {
            written = 0;
        } else if (status == 206) {
            // The part sent must start exactly where the file ends. With 1000 bytes on disk the
            // header has to begin with "bytes 1000-"; the hyphen keeps "bytes 10005-" from
            // matching.
            const QByteArray expected = "bytes " + QByteArray::number(written) + '-';
            if (!contentRange.startsWith(expected)) {
                // Deleting the partial file makes the next attempt start at byte 0 without a
                // range, so it can't run into the same mismatch.
                unlink(QFile::encodeName(owner->m_partial).constData());
                problem = Problem{couldNotResume, true};
                return false;
            }
        } else {
            problem = Problem{QStringLiteral("Hugging Face answered ") + QString::number(status),
                              status == 429 || status >= 500};
            return false;
        }
        const QByteArray path = QFile::encodeName(owner->m_partial);
        // O_TRUNC is left out because a 206 needs the bytes already there. ftruncate() cuts the
        // file to `written`, which is 0 after a 200, and the seek puts the next write at that
        // point.
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0 || ftruncate(fd, written) != 0 || lseek(fd, 0, SEEK_END) < 0) {
            // errno is read before closeFile(), whose close() could overwrite it.
            problem = Problem{QStringLiteral("Can't save the model: ") + SystemError::describe(errno), false};
            closeFile();
            return false;
        }
        return true;
    }

    // libcurl passes one complete header line per call. Returning anything other than the given
    // length makes it abort the transfer, which is how a refused answer stops before its body
    // arrives.
    static size_t onHeader(char* data, size_t size, size_t count, void* context) {
        auto* self = static_cast<Transfer*>(context);
        const size_t length = size * count;
        const QByteArray line = QByteArray(data, qsizetype(length)).trimmed();
        if (line.startsWith("HTTP/")) {
            const QList<QByteArray> parts = line.split(' ');
            self->status = parts.size() > 1 ? parts[1].toInt() : 0;
            // A new status line opens a new header block, so values from an earlier block, such as
            // a 1xx answer, must not be taken for this one's.
            self->contentRange.clear();
            self->location.clear();
            return length;
        }
        if (line.isEmpty()) {
            // End of one header block; informational answers (1xx) are passed over.
            if (self->status >= 200 && !self->responseHandled && !self->acceptResponse()) return 0;
            return length;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon > 0) {
            // Header names are case-insensitive, so they are lowered before the comparison; the
            // values stay as sent.
            const QByteArray name = line.left(colon).trimmed().toLower();
            if (name == "content-range") self->contentRange = line.mid(colon + 1).trimmed();
            else if (name == "location") self->location = line.mid(colon + 1).trimmed();
        }
        return length;
    }

    static size_t onData(char* data, size_t size, size_t count, void* context) {
        auto* self = static_cast<Transfer*>(context);
        const size_t length = size * count;
        // Returning 0 for a non-empty block makes libcurl stop with a write error. run() sees
        // m_cancelled before it looks at that result, so no failure is reported.
        if (self->owner->m_cancelled) return 0;
        if (!self->responseHandled && !self->acceptResponse()) return 0;
        if (self->fd >= 0) {
            size_t done = 0;
            // write() may take only part of the block or be interrupted by a signal, so it is
            // repeated from `done` until the whole block is on its way to the file.
            while (done < length) {
                const ssize_t n = ::write(self->fd, data + done, length - done);
                if (n < 0 && errno == EINTR) continue;
                // A return of 0 sets no errno, so it is reported as a full disk.
                if (n <= 0) {
                    self->problem =
                        Problem{QStringLiteral("Can't save the model: ") + SystemError::describe(n < 0 ? errno : ENOSPC),
                                false};
                    return 0;
                }
                done += size_t(n);
            }
        }
        self->written += qint64(length);
        const auto now = std::chrono::steady_clock::now();
        // Progress is reported for the first block and then at most once in 200 ms. run() sends
        // the final count itself, since the last blocks may fall inside that pause.
        if (!self->reportedOnce || now - self->reported >= std::chrono::milliseconds(200)) {
            self->reportedOnce = true;
            self->reported = now;
            if (self->owner->m_progress) self->owner->m_progress(self->written);
        }
        return length;
    }

    // libcurl calls this also while no data arrives, so a cancelled transfer ends even on a silent
    // connection. A non-zero return aborts it.
    static int onTick(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(context)->owner->m_cancelled ? 1 : 0;
    }
};

FileFetcher::FileFetcher(ModelFiles::File file, const QString& folder, Progress progress, Waiting waiting, Done done,
                         Options options)
    : m_file(std::move(file)),
      m_partial(folder + QLatin1Char('/') + m_file.name + QStringLiteral(".partial")),
      m_progress(std::move(progress)),
      m_waiting(std::move(waiting)),
      m_done(std::move(done)),
      m_options(std::move(options)) {}

FileFetcher::~FileFetcher() {
    // Cancelling comes first, otherwise join() would wait for the whole download. The join also
    // waits for a callback in progress, so a callback must not itself wait for the thread that
    // destroys the fetcher.
    cancel();
    if (!m_thread.joinable()) return;
    // Released from inside its own callback: the thread ends right after it, touching nothing of ours.
    if (m_thread.get_id() == std::this_thread::get_id()) m_thread.detach();
    else m_thread.join();
}

qint64 FileFetcher::size(const QString& path) {
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0) return 0;
    return status.st_size;
}

void FileFetcher::start() {
    qint64 written = size(m_partial);
    // A partial file longer than the model can't be a beginning of it, so it is deleted and the
    // download starts afresh.
    if (written > m_file.bytes) {
        unlink(QFile::encodeName(m_partial).constData());
        written = 0;
    }
    if (written == m_file.bytes) {
        if (m_done) m_done(Outcome::downloaded(m_partial));
        return;
    }
    initialiseCurlOnce();
    // The transfer waits until its thread object is stored: a caller may drop
    // the fetcher from inside the done callback, which can come before the
    // assignment would otherwise have finished.
    std::lock_guard guard(m_lock);
    m_thread = std::thread([this, written] {
        { std::lock_guard stored(m_lock); }
        run(written);
    });
}

void FileFetcher::cancel() {
    {
        std::lock_guard guard(m_lock);
        // The flag is set under the lock so that run() can't test it, find it false and then miss
        // the notification just before it goes to sleep.
        m_cancelled = true;
    }
    m_wake.notify_all();
}

void FileFetcher::run(qint64 startWritten) {
    using Clock = std::chrono::steady_clock;
    // One deadline covers all hops and waits. The steady clock keeps it unaffected by changes to
    // the system time.
    const auto giveUp = Clock::now() + std::chrono::duration<double>(m_options.resourceTimeout);
    Transfer transfer;
    transfer.owner = this;
    transfer.written = startWritten;
    const QByteArray range = startWritten > 0 ? "bytes=" + QByteArray::number(startWritten) + '-' : QByteArray();

    QString address = m_options.url.value_or(m_file.url());
    CURLcode result = CURLE_OK;
    QString failure;
    int hops = 0;
    for (;;) {
        if (!isAllowedAddress(address, m_options.allowPlainHttpForLoopback)) {
            transfer.problem = Problem{QStringLiteral("Refused to download from an address that isn't HTTPS: ") + address,
                                       false};
            break;
        }
        CURL* curl = curl_easy_init();
        char errorText[CURL_ERROR_SIZE] = {0};
        const QByteArray url = address.toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        // A second barrier behind isAllowedAddress(): libcurl itself refuses other protocols.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, m_options.allowPlainHttpForLoopback ? "http,https" : "https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Without this libcurl may use signals for time-outs, which is unsuitable in a program
        // with several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.requestTimeout * 1000));
        // No byte for requestTimeout seconds ends the transfer, as an idle time-out.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Zero would switch the idle time-out off, so a fraction such as 0.5, which truncates to
        // 0, becomes one second.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(m_options.requestTimeout)));
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
        // Each hop gets only what is left of the deadline. The minimum is 1 because libcurl takes
        // 0 as no limit at all.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(std::max<long long>(1, left)));
        // libcurl adds "bytes=" itself, so those six characters are skipped: "bytes=1000-" is
        // passed as "1000-".
        if (!range.isEmpty()) curl_easy_setopt(curl, CURLOPT_RANGE, range.constData() + 6);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::onData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::onTick);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Tallowmere/" TALLOWMERE_VERSION);

        transfer.status = 0;
        transfer.responseHandled = false;
        transfer.redirect = false;
        transfer.contentRange.clear();
        transfer.location.clear();
        result = curl_easy_perform(curl);
        // A bodyless answer (an empty 404, say) never reached the data callback.
        if (result == CURLE_OK && !transfer.responseHandled && transfer.status >= 200) transfer.acceptResponse();
        failure = curlDescription(result, errorText);
        curl_easy_cleanup(curl);
        QString target;
        if (transfer.redirect)
            target = QUrl(address).resolved(QUrl::fromEncoded(transfer.location)).toString(QUrl::FullyEncoded);

        // The redirect is tested before `result`, because refusing the body in onHeader() makes
        // libcurl report an error for a hop that went as planned.
        if (transfer.redirect && !transfer.problem && !m_cancelled) {
            if (++hops > maximumRedirects || target.isEmpty()) {
                transfer.problem = Problem{QStringLiteral("Too many redirects"), true};
                break;
            }
            address = target;
            continue;
        }
        // Unreachable network before any answer: wait for connectivity and try again.
        if (isConnectivityError(result) && !transfer.anyResponse && !m_cancelled && Clock::now() < giveUp) {
            if (m_waiting) m_waiting();
            std::unique_lock guard(m_lock);
            m_wake.wait_for(guard, std::chrono::duration<double>(m_options.connectivityRetry),
                            [this] { return m_cancelled.load(); });
            if (!m_cancelled && Clock::now() < giveUp) continue;
        }
        break;
    }

    transfer.closeFile();
    if (m_progress) m_progress(transfer.written);
    std::optional<Outcome> outcome;
    // The order of these cases matters. A recorded problem comes first, since the callback that
    // stopped the transfer leaves only a general libcurl error in `result`. The length is compared
    // only after a transfer that ended without error.
    if (transfer.problem) outcome = Outcome::failed(transfer.problem->message, transfer.problem->retry);
    else if (m_cancelled) return;  // cancel(): no outcome
    else if (result != CURLE_OK) outcome = Outcome::failed(failure, true);
    else if (transfer.written == m_file.bytes) outcome = Outcome::downloaded(m_partial);
    else if (transfer.written > m_file.bytes) {
        // Not the file asked for: asking again would only bring it again.
        unlink(QFile::encodeName(m_partial).constData());
        outcome = Outcome::failed(QStringLiteral("The server sent more than the %1 bytes of %2").arg(m_file.bytes).arg(m_file.name), false);
    } else outcome = Outcome::failed(stoppedEarly, true);
    // The caller may release the fetcher inside done(): call a copy and touch
    // nothing of ours afterwards.
    const Done done = m_done;
    if (done) done(*outcome);
}
