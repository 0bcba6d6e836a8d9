// ModelDownload: see ModelDownload.h. File copies and digests run on threads
// of their own; every step carries the attempt token it started with and is
// dropped (removing its temporary file) when a newer attempt or a reset has
// moved the token on.
#include "engine/ModelDownload.h"

#include "appcore/BackgroundJobs.h"
#include "Platform/AppPaths.h"
#include "engine/Estimates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QUuid>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// Brings the missing model files into their folder one at a time. next() picks the first absent
// file and either copies a local one or downloads it; verify() checks the staged bytes, gives them
// their final name and calls next() again until none is absent. Files chosen by hand become
// ".partial" files and enter the same path through start(). State changes happen on the main
// thread, and increasing m_attempt makes results still on their way from older work count for
// nothing.
double wallClock() { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

// Decimal units in the C locale, so 1500000 reads "1.5 MB" whatever the user's language.
QString bytesText(qint64 bytes) { return QLocale::c().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat); }

// The empty check is needed because every path starts with an empty string and would gain a tilde.
QString tilde(const QString& path) {
    const QString home = AppPaths::home();
    return !home.isEmpty() && path.startsWith(home) ? QLatin1Char('~') + path.mid(home.size()) : path;
}

// The folder may not exist yet, so the nearest existing parent is asked instead. f_bavail counts
// the blocks open to ordinary users: 1000 blocks of 4096 bytes give 4096000. No value means the
// space is unknown, and next() then goes ahead.
std::optional<qint64> volumeFreeSpace(const QString& folder) {
    QString probe = folder;
    while (!QFileInfo::exists(probe) && probe.count(QLatin1Char('/')) > 1) probe = QFileInfo(probe).path();
    struct statvfs info {};
    if (statvfs(QFile::encodeName(probe).constData(), &info) != 0) return std::nullopt;
    return qint64(info.f_bavail) * qint64(info.f_frsize);
}

// Runs `work` on a thread of its own, which a quit waits for (a copy or a
// digest is not cut off while the process ends), and `then` with its result
// on the main thread.
template <typename Result>
void offMain(std::function<Result()> work, std::function<void(Result)> then) {
    BackgroundJobs::startThen<Result>(QStringLiteral("model file copy or check"), QCoreApplication::instance(),
                                      std::move(work), std::move(then));
}

// The token and a random id keep two attempts from ever sharing a temporary file. The name extends
// the final one, so the file lies in the same folder and can be moved into place by a rename.
QString stagingName(const QString& name, const char* kind, int token) {
    return name + QLatin1Char('.') + QLatin1String(kind) + QLatin1Char('-') + QString::number(token) + QLatin1Char('-')
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

const QByteArray cacheTag = "Signature: 8a477f597d28d172789f06886806bc55\n"
                            "# This folder holds downloaded model files; backups may leave it out.\n";

} // namespace

// The phase is set directly, without a signal, since nothing can be connected yet. Files already
// present are not digested again.
ModelDownload::ModelDownload(Config config) : m_config(std::move(config)), m_alive(std::make_shared<bool>(true)) {
    if (!m_config.freeSpace) m_config.freeSpace = volumeFreeSpace;
    for (const ModelFiles::File& file : m_config.files) m_total += file.bytes;
    m_retry.setSingleShot(true);
    m_phase.kind = missing().empty() ? Phase::Case::ready : Phase::Case::needed;
    m_received = bytesOnDisk();
}

// Work on other threads may finish later; it holds only a weak pointer to m_alive, finds it
// expired and removes its temporary file without touching this object.
ModelDownload::~ModelDownload() {
    *m_alive = false;
    if (m_fetcher) m_fetcher->cancel();
}

void ModelDownload::log(const QString& line) const {
    if (m_config.log) m_config.log(line);
    else qInfo().noquote() << line;
}

// Presence under the final name is the whole test. It suffices because verify() gives a file that
// name only after its check passes. The built-in embedder needs no files, so nothing is missing
// then.
std::vector<ModelFiles::File> ModelDownload::missing() const {
    if (m_config.builtInEmbedder) return {};
    std::vector<ModelFiles::File> result;
    for (const ModelFiles::File& file : m_config.files)
        if (!QFileInfo::exists(path(file.name))) result.push_back(file);
    return result;
}

qint64 ModelDownload::completedBytes() const {
    qint64 sum = 0;
    const auto absent = missing();
    for (const ModelFiles::File& file : m_config.files) {
        bool isMissing = false;
        for (const auto& m : absent) isMissing = isMissing || m.name == file.name;
        if (!isMissing) sum += file.bytes;
    }
    return sum;
}

// A partial file counts for no more than its declared size, so an overlong one cannot push the sum
// past the total. A finished file of 100 bytes and 30 bytes of a 50-byte one give 130.
qint64 ModelDownload::bytesOnDisk() const {
    qint64 sum = completedBytes();
    for (const ModelFiles::File& file : missing())
        sum += std::min(FileFetcher::size(path(file.name + QStringLiteral(".partial"))), file.bytes);
    return sum;
}

void ModelDownload::setPhase(Phase phase) {
    if (m_phase == phase) return;
    m_phase = phase;
    Q_EMIT changed();
}

// With 300 MB in total, 100 MB received and 4 MB/s, this gives 50 seconds. Without a measured
// speed there is no estimate, which also avoids dividing by zero.
std::optional<double> ModelDownload::secondsLeft() const {
    if (m_phase.kind != Phase::Case::downloading || m_bytesPerSecond <= 0) return std::nullopt;
    return double(m_total - m_received) / m_bytesPerSecond;
}

QString ModelDownload::progressText() const {
    switch (m_phase.kind) {
    case Phase::Case::retrying: return QStringLiteral("Waiting for the network\u2026");
    case Phase::Case::failed: return m_phase.reason;
    case Phase::Case::needed: return QStringLiteral("Not downloaded yet");
    case Phase::Case::verifying: return QStringLiteral("Checking the download\u2026");
    case Phase::Case::ready: return QStringLiteral("Ready");
    case Phase::Case::downloading: break;
    }
    // The ratio is capped at 1 and the percentage is cut, not rounded, so 999 of 1000 bytes shows
    // 99%.
    const double ratio = m_total > 0 ? std::min(1.0, double(m_received) / double(m_total)) : 0;
    QString text = QString::number(int(100 * ratio)) + QLatin1Char('%');
    if (const auto left = secondsLeft())
        text += *left < 50 ? QStringLiteral(" \u00b7 less than a minute left")
                           : QStringLiteral(" \u00b7 about ") + roughDuration(*left) + QStringLiteral(" left");
    return text;
}

void ModelDownload::start() {
    using Case = Phase::Case;
    // A fetcher can exist in the retrying phase too, while it waits for the network; starting then
    // would run two at once. During a timed retry there is no fetcher, so a call here skips the
    // rest of the wait.
    if (m_phase.kind == Case::downloading || m_phase.kind == Case::verifying || m_phase.kind == Case::ready || m_fetcher)
        return;
    m_retry.stop();
    m_failedChecks = 0;
    next();
}

void ModelDownload::cancelForReset() {
    // The token moves first, so callbacks the old fetcher has already queued, or sends while being
    // cancelled, are ignored.
    ++m_attempt;
    m_retry.stop();
    if (m_fetcher) m_fetcher->cancel();
    m_fetcher.reset();
    m_bytesPerSecond = 0;
    m_failuresInARow = 0;
    m_failedChecks = 0;
    m_chosen.clear();
    refreshStateAfterDeletion();
}

// Works out count and phase from the files on disk, for use after some were removed. The count is
// set first because setPhase() may emit the signal that makes a view read it.
void ModelDownload::refreshStateAfterDeletion() {
    m_received = bytesOnDisk();
    setPhase(Phase{missing().empty() ? Phase::Case::ready : Phase::Case::needed, {}});
}

// Takes one file per call and relies on verify() to call it again. Every way out either reports
// ready, sets a failed phase or begins a copy or download, so the sequence never stops without a
// visible state.
void ModelDownload::next() {
    const std::vector<ModelFiles::File> absent = missing();
    if (absent.empty()) {
        setPhase(Phase{Phase::Case::ready, {}});
        m_received = m_total;
        log(QStringLiteral("model: ready in ") + tilde(m_config.folder));
        if (onReady) onReady();
        return;
    }
    const ModelFiles::File file = absent.front();
    // The folder, marked so that backups leave it out.
    QFile tag(path(QStringLiteral("CACHEDIR.TAG")));
    if (!QDir().mkpath(m_config.folder) || (!tag.exists() && (!tag.open(QIODevice::WriteOnly) || tag.write(cacheTag) < 0))) {
        setPhase(Phase{Phase::Case::failed, QStringLiteral("Can't create ") + tilde(m_config.folder)});
        log(QStringLiteral("model: can't create %1: %2").arg(m_config.folder, tag.errorString()));
        return;
    }
    tag.close();
    // A file's name may put it in the model's own folder there.
    for (const ModelFiles::File& m : absent)
        if (!QDir().mkpath(QFileInfo(path(m.name)).absolutePath())) {
            setPhase(Phase{Phase::Case::failed, QStringLiteral("Can't create ") + tilde(QFileInfo(path(m.name)).absolutePath())});
            log(QStringLiteral("model: can't create %1").arg(QFileInfo(path(m.name)).absolutePath()));
            return;
        }
    // The room needed is a margin plus every absent file, less what the current file's partial
    // already takes up. Absent files of 100 and 50 bytes with 30 bytes of the first on disk need
    // the margin plus 120. Partials of later files are not credited, which errs towards asking for
    // more.
    qint64 need = freeSpaceMargin - FileFetcher::size(path(file.name + QStringLiteral(".partial")));
    for (const ModelFiles::File& m : absent) need += m.bytes;
    if (const std::optional<qint64> free = m_config.freeSpace(m_config.folder); free && *free < need) {
        setPhase(Phase{Phase::Case::failed, QStringLiteral("Needs %1 free on this disk").arg(bytesText(need))});
        log(QStringLiteral("model: needs %1 free, %2 is free").arg(bytesText(need), bytesText(*free)));
        return;
    }
    // The cached copy is preferred, the legacy copy comes second, and the network is used only
    // when neither offers a file.
    std::optional<QString> source = m_config.cachedCopy ? m_config.cachedCopy(file) : std::nullopt;
    if (!source && m_config.legacyCopy) source = m_config.legacyCopy(file);
    if (!source) {
        download(file);
        return;
    }
    setPhase(Phase{Phase::Case::verifying, {}});
    const int token = ++m_attempt;
    const QString staged = path(stagingName(file.name, "cache", token));
    std::weak_ptr<bool> alive = m_alive;
    // The worker gets copies of the two paths and not this object, which may be gone before the
    // copy ends.
    offMain<bool>([staged, from = *source] {
        QFile::remove(staged);
        return QFile::copy(from, staged);
    }, [this, alive, file, staged, token](bool copied) {
        // The weak pointer must be tested first, because reading m_attempt on a destroyed object
        // would be invalid.
        if (alive.expired() || token != m_attempt) {
            QFile::remove(staged);
            return;
        }
        if (!copied) {
            log(QStringLiteral("model: %1 is in the Hugging Face cache but couldn't be copied").arg(file.name));
            QFile::remove(staged);
            // A failed local copy is no failure of the whole: the same file is fetched from the
            // network instead, under a new token.
            download(file);
            return;
        }
        log(QStringLiteral("model: %1 copied from the Hugging Face cache").arg(file.name));
        m_fileStarted = wallClock();
        // Copied files pass the same check as downloaded ones; the download time is 0 as nothing
        // was fetched.
        verify(file, staged, 0, token);
    });
}

void ModelDownload::download(const ModelFiles::File& file) {
    // Finished files are summed once here, as the set does not change while this file downloads.
    // The fetcher reports bytes of its own file, so with a base of 100 a report of 30 becomes 130
    // overall.
    const qint64 base = completedBytes();
    const qint64 partial = FileFetcher::size(path(file.name + QStringLiteral(".partial")));
    log(QStringLiteral("model: downloading ") + file.name
        + (partial > 0 ? QStringLiteral(" from %1 (resumed)").arg(bytesText(partial)) : QString()));
    setPhase(Phase{Phase::Case::downloading, {}});
    m_fileStarted = wallClock();
    m_samples.clear();
    const int token = ++m_attempt;
    std::weak_ptr<bool> alive = m_alive;
    // Fetcher callbacks are queued to this object's thread. The token is compared on delivery, not
    // when queued, because a cancel or a newer attempt may come in between.
    auto onMain = [this, alive, token](std::function<void()> work) {
        QMetaObject::invokeMethod(this, [this, alive, token, work] {
            if (!alive.expired() && token == m_attempt) work();
        }, Qt::QueuedConnection);
    };
    FileFetcher::Options options = m_config.fetcher;
    if (m_config.urlFor) options.url = m_config.urlFor(file);
    m_fetcher = std::make_unique<FileFetcher>(
        file, m_config.folder, [this, onMain, base](qint64 bytes) { onMain([this, base, bytes] { progress(base + bytes); }); },
        [this, onMain] {
            onMain([this] {
                setPhase(Phase{Phase::Case::retrying, QStringLiteral("Waiting for a network connection")});
                log(QStringLiteral("model: waiting for a network connection"));
            });
        },
        [this, onMain, file, token](const FileFetcher::Outcome& outcome) {
            onMain([this, file, outcome, token] { finished(file, outcome, token); });
        },
        options);
    m_fetcher->start();
}

void ModelDownload::progress(qint64 bytes) {
    // Bytes arriving after a wait for the network bring the phase back from retrying to
    // downloading.
    if (m_phase.kind != Phase::Case::downloading) setPhase(Phase{Phase::Case::downloading, {}});
    // Only real growth clears the failure count, so a connection that fails again without
    // delivering anything keeps moving to longer delays.
    if (m_received < bytes) m_failuresInARow = 0;
    m_received = bytes;
    const double moment = wallClock();
    m_samples.emplace_back(moment, bytes);
    while (!m_samples.empty() && moment - m_samples.front().first > 6) m_samples.pop_front();
    // Speed is the average over a window of about six seconds, and needs at least one second of
    // samples so that a short burst doesn't distort it. From 0 to 20 MB over five seconds gives 4
    // MB/s.
    if (!m_samples.empty() && moment - m_samples.front().first >= 1)
        m_bytesPerSecond = double(bytes - m_samples.front().second) / (moment - m_samples.front().first);
    if (moment - m_lastLogged >= 10) {
        m_lastLogged = moment;
        log(QStringLiteral("model: %1 (%2 of %3, %4/s)")
                .arg(progressText(), bytesText(m_received), bytesText(m_total), bytesText(qint64(m_bytesPerSecond))));
    }
    Q_EMIT changed();
}

// Ends one fetch: a failure either plans a retry or stops, while a success moves the file to a
// staging name and passes it to verify().
void ModelDownload::finished(const ModelFiles::File& file, const FileFetcher::Outcome& outcome, int token) {
    if (token != m_attempt) return;
    // The fetcher may be the one calling us: let it go once it has returned.
    m_fetcher.reset();
    if (outcome.kind == FileFetcher::Outcome::Case::failed) {
        m_received = bytesOnDisk();
        m_bytesPerSecond = 0;
        if (outcome.retry) {
            static const int delays[] = {2, 5, 15, 30};
            // Failures in a row wait 2, 5, 15 and then 30 seconds; the index stops at 3, so the
            // fifth and later ones also wait 30. The wait is then multiplied by retryScale.
            const int delay = delays[std::min(m_failuresInARow, 3)];
            ++m_failuresInARow;
            setPhase(Phase{Phase::Case::retrying, outcome.message});
            QString message = outcome.message;
            while (message.startsWith(QLatin1Char('.'))) message.remove(0, 1);
            while (message.endsWith(QLatin1Char('.'))) message.chop(1);
            log(QStringLiteral("model: %1; trying again in %2 s").arg(message).arg(delay));
            // The timer is reused, so the handler of an earlier retry must go; otherwise each
            // timeout would run the old ones as well.
            m_retry.disconnect();
            connect(&m_retry, &QTimer::timeout, this, [this, token] {
                // A reset or hand-picked files may have moved the token on since the timer was
                // set, and then this retry no longer applies.
                if (token == m_attempt && m_phase.kind == Phase::Case::retrying) next();
            });
            m_retry.start(int(delay * 1000 * m_config.retryScale));
        } else {
            setPhase(Phase{Phase::Case::failed, outcome.message});
            log(QStringLiteral("model: stopped: ") + outcome.message);
        }
        return;
    }
    const double elapsed = wallClock() - m_fileStarted;
    setPhase(Phase{Phase::Case::verifying, {}});
    const QString staged = path(stagingName(file.name, "verify", token));
    // QFile::rename refuses to replace an existing file, so the target name is cleared first.
    QFile::remove(staged);
    if (!QFile::rename(outcome.path, staged)) {
        setPhase(Phase{Phase::Case::failed, QStringLiteral("Could not stage %1 for verification: %2")
                                                .arg(file.name, QStringLiteral("the file could not be moved"))});
        return;
    }
    verify(file, staged, elapsed, token);
}

// Digests the staged file on another thread, then installs it or deletes it on the main thread.
// The staged file belongs to this attempt: if the token has moved on, it is removed and the phase
// is left to the newer attempt.
void ModelDownload::verify(const ModelFiles::File& file, const QString& staged, double elapsed, int token) {
    const double started = wallClock();
    std::weak_ptr<bool> alive = m_alive;
    offMain<std::optional<QString>>([file, staged] { return ModelFiles::problemWith(file, staged); },
        [this, alive, file, staged, elapsed, started, token](std::optional<QString> problem) {
            if (alive.expired() || token != m_attempt) {
                QFile::remove(staged);
                return;
            }
            const qint64 size = FileFetcher::size(staged);
            const QString finalPath = path(file.name);
            const QString timing = QStringLiteral(" in %1 ms, downloaded in %2 s")
                                       .arg((wallClock() - started) * 1000, 0, 'f', 0)
                                       .arg(elapsed, 0, 'f', 1);
            if (!problem) {
                // The old file must go before the rename, which does not overwrite.
                QFile::remove(finalPath);
                if (!QFile::rename(staged, finalPath)) {
                    const QString partial = path(file.name + QStringLiteral(".partial"));
                    // The bytes passed their check, so they are kept as the partial file for a
                    // later attempt, unless another partial is already there.
                    if (!QFileInfo::exists(partial)) QFile::rename(staged, partial);
                    log(QStringLiteral("model: couldn't move verified file to destination: ") + finalPath);
                    setPhase(Phase{Phase::Case::failed, QStringLiteral("Could not install %1: %2")
                                                            .arg(file.name, QStringLiteral("the file could not be moved"))});
                    return;
                }
                log(QStringLiteral("model: ") + file.name + QStringLiteral(" checked") + timing);
                m_chosen.remove(file.name);
                // The installed file is no longer missing, so this call takes the next one or
                // reports ready.
                next();
                return;
            }
            QFile::remove(staged);
            log(QStringLiteral("model: %1 FAILED its check (%2 of %3 bytes)").arg(file.name).arg(size).arg(file.bytes) + timing);
            // remove() is true only when the user picked this file. A wrong pick is reported at
            // once and not quietly replaced by a download.
            if (m_chosen.remove(file.name)) {
                setPhase(Phase{Phase::Case::failed, QStringLiteral("The chosen %1 isn't the right file").arg(file.name)});
                return;
            }
            ++m_failedChecks;
            m_received = bytesOnDisk();
            // The first damaged file is tried again, the second ends the run. The count is cleared
            // by start() and by a reset, not by a good file, so two different files failing once
            // each also end it.
            if (m_failedChecks < 2) next();
            else setPhase(Phase{Phase::Case::failed, QStringLiteral("The download was damaged twice. Try again later.")});
        });
}

// Compares resolved paths first, which sees through symbolic links, and falls back to a cleaned
// absolute path for a file that doesn't exist. Device and inode numbers then catch hard links,
// whose paths differ. If either file can't be examined, they count as different.
bool ModelDownload::isSameFile(const QString& a, const QString& b) {
    const auto resolved = [](const QString& path) {
        const QString real = QFileInfo(path).canonicalFilePath();
        return real.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : real;
    };
    if (resolved(a) == resolved(b)) return true;
    struct stat first {}, second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void ModelDownload::chooseFiles(QWidget* window) {
    QStringList names;
    for (const ModelFiles::File& file : m_config.files) names << file.name;
    auto* panel = new QFileDialog(window);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setLabelText(QFileDialog::Accept, tr("Use"));
    panel->setWindowTitle(tr("Choose the model files you downloaded:") + names.join(QStringLiteral(" and "))
                          + QLatin1Char('.'));
    // The dialog can outlive this object, so the handler holds a guarded pointer and does nothing
    // once it is null.
    QPointer<ModelDownload> self(this);
    connect(panel, &QFileDialog::filesSelected, panel, [self](const QStringList& chosen) {
        if (self) self->use(chosen);
    });
    if (window) {
        // With a window the dialog opens without blocking and the choice arrives later by signal;
        // without one, exec() blocks until it closes.
        panel->setWindowModality(Qt::WindowModal);
        panel->open();
    } else {
        panel->setModal(true);
        panel->exec();
    }
}

namespace {

// One chosen file matched to a model file, and where its bytes ended up.
struct Pick {
    ModelFiles::File file;
    QString source;
    QString copy;  // empty: the source is the ".partial" itself
    // True once the bytes are in the model folder, either as the copy or already as the partial
    // file.
    bool arrived = false;
};

} // namespace

// Matches the chosen files to model files by size, so renamed downloads are accepted; the digest
// in verify() decides later. The matches are copied on another thread, turned into partial files
// on the main thread and then handed to start().
void ModelDownload::use(const QStringList& paths) {
    QString reason = QStringLiteral("Those aren't the model's files");
    const std::vector<ModelFiles::File> absent = missing();
    std::vector<Pick> picks;
    for (const QString& chosen : paths) {
        const qint64 size = FileFetcher::size(chosen);
        const auto match = std::find_if(m_config.files.begin(), m_config.files.end(),
                                        [size](const ModelFiles::File& f) { return f.bytes == size; });
        if (match == m_config.files.end()) {
            const QString name = QFileInfo(chosen).fileName();
            // A file with a model file's name but another size gives a more exact reason, with
            // both sizes.
            for (const ModelFiles::File& file : m_config.files)
                if (QFileInfo(file.name).fileName() == name)
                    reason = QStringLiteral("The chosen %1 is %2, not %3").arg(name, bytesText(size), bytesText(file.bytes));
            continue;
        }
        const bool isMissing = std::any_of(absent.begin(), absent.end(), [&](const auto& f) { return f.name == match->name; });
        const bool taken = std::any_of(picks.begin(), picks.end(), [&](const Pick& p) { return p.file.name == match->name; });
        // A file already installed is left alone, and when two choices have the same matching size
        // only the first is taken.
        if (isMissing && !taken) picks.push_back(Pick{*match, chosen, {}, false});
    }
    if (picks.empty()) {
        QStringList quoted;
        for (const QString& chosen : paths) quoted << QLatin1Char('"') + QFileInfo(chosen).fileName() + QLatin1Char('"');
        log(QStringLiteral("model: none of the chosen files is a model file ([%1]): %2").arg(quoted.join(QStringLiteral(", ")), reason));
        // A bad choice shows as a failure only when nothing is going on; a running download, check
        // or retry keeps its phase.
        if (m_phase.kind == Phase::Case::failed || m_phase.kind == Phase::Case::needed) setPhase(Phase{Phase::Case::failed, reason});
        return;
    }
    if (m_fetcher) m_fetcher->cancel();
    m_fetcher.reset();
    // From here on the stopped fetcher's queued callbacks and any older copy or check are void.
    const int token = ++m_attempt;
    m_retry.stop();
    setPhase(Phase{Phase::Case::verifying, {}});
    const QString folder = m_config.folder;
    std::weak_ptr<bool> alive = m_alive;
    offMain<std::vector<Pick>>([picks, folder, token]() mutable {
        QDir().mkpath(folder);
        for (Pick& pick : picks) {
            QDir().mkpath(QFileInfo(folder + QLatin1Char('/') + pick.file.name).absolutePath());
            const QString partial = folder + QLatin1Char('/') + pick.file.name + QStringLiteral(".partial");
            // The user may pick the partial file itself. Its copy name stays empty, so the later
            // step that removes the old partial before renaming skips it and doesn't delete the
            // source.
            if (isSameFile(pick.source, partial)) {
                pick.arrived = true;
                continue;
            }
            pick.copy = folder + QLatin1Char('/') + stagingName(pick.file.name, "import", token);
            QFile::remove(pick.copy);
            pick.arrived = QFile::copy(pick.source, pick.copy);
            if (!pick.arrived) QFile::remove(pick.copy);
        }
        return picks;
    }, [this, alive, token](std::vector<Pick> done) {
        if (alive.expired() || token != m_attempt) {
            // Only copies made by this import are removed; a pick without a copy is the partial
            // file and stays.
            for (const Pick& pick : done)
                if (pick.arrived && !pick.copy.isEmpty()) QFile::remove(pick.copy);
            return;
        }
        QStringList names;
        for (Pick& pick : done) {
            if (!pick.arrived) continue;
            if (!pick.copy.isEmpty()) {
                const QString partial = path(pick.file.name + QStringLiteral(".partial"));
                QFile::remove(partial);
                if (!QFile::rename(pick.copy, partial)) {
                    QFile::remove(pick.copy);
                    // One file that can't be put in place is left out, and the others still go on.
                    continue;
                }
            }
            names << pick.file.name;
        }
        if (names.isEmpty()) {
            setPhase(Phase{Phase::Case::failed, QStringLiteral("Could not import the chosen model files")});
            return;
        }
        log(QStringLiteral("model: chosen by hand: ") + names.join(QStringLiteral(", ")));
        // Remembered so that verify() can tell a wrong choice from a damaged download.
        for (const QString& name : names) m_chosen.insert(name);
        m_received = bytesOnDisk();
        // start() returns at once while the phase is verifying, so the phase must go back to
        // needed before the call.
        setPhase(Phase{Phase::Case::needed, {}});
        start();
    });
}
