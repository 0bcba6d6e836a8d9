// See ScreenshotHandOff.h.
#include "capture/ScreenshotHandOff.h"

#include "capture/OriginsSink.h"
#include "capture/ScreenshotWatcher.h"
#include "components/OffGuiThread.h"
#include "prefs/GeneralPreferences.h"
#include "Platform/FileTime.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Carries one detected screenshot through a chain of steps: a timer wait, a retention verdict,
// reading the picture, copying it to the clipboard, then a last look and the move to the Trash.
// Slow steps run on a worker, and each result comes back as a callback that starts the next step.
// Preferences, the clipboard and the file can change while a worker runs, so every callback before
// the copy tests its conditions again. A branch that starts no further step ends in finish(),
// which emits the signal once and schedules the deletion.
struct FileFacts {
    std::optional<double> modified;
    std::optional<qint64> size;
};

// Reads the disk without QFileInfo's cache. A missing path or a folder gives two empty values, and
// the empty size alone is enough to make verdictArrived() end the task.
FileFacts freshFacts(const QString& path) {
    QFileInfo info(path);
    info.setCaching(false);
    if (!info.exists() || !info.isFile()) return {};
    return {FileTime::seconds(info.lastModified()), info.size()};
}

// Asked again at each step up to the copy, so turning auto-trash off or choosing another horizon
// in the meantime stops the hand-off.
bool clipboardOnlyWithAutoTrash() {
    return GeneralPreferences::screenshotAutoTrashEnabled()
           && GeneralPreferences::screenshotRetentionHorizon() == ScreenshotRetentionHorizon::clipboardOnly;
}

} // namespace

// The watcher is the QObject parent, so a task that has not finished is deleted along with it.
ScreenshotHandOff::ScreenshotHandOff(ScreenshotWatcher& watcher, Detected detected)
    : QObject(&watcher), m_watcher(watcher), m_detected(std::move(detected)) {}

QString ScreenshotHandOff::copiedAndTrashedMessage() { return tr("Screenshot copied and moved to Trash"); }
QString ScreenshotHandOff::trashFailedMessage() { return tr("Copied screenshot; could not move file to Trash"); }
QString ScreenshotHandOff::keptMessage() { return tr("Copied screenshot; original kept by preservation policy"); }

void ScreenshotHandOff::start() {
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    connect(m_wait, &QTimer::timeout, this, &ScreenshotHandOff::check);
    m_wait->start(m_watcher.services().handOffDelayMilliseconds);
}

// While a worker is running the timer is inactive, so only the flag is set here; verdictArrived()
// or pictureArrived() then reads it through stillWanted().
void ScreenshotHandOff::cancel() {
    m_cancelled = true;
    // A cancelled wait goes straight on to its check, which ends the task.
    if (m_wait && m_wait->isActive()) {
        m_wait->stop();
        check();
    }
}

bool ScreenshotHandOff::stillWanted() const { return !m_cancelled && m_watcher.isMonitoring(); }

bool ScreenshotHandOff::preferencesUnchanged() const {
    return GeneralPreferences::screenshotProtectReceipts() == m_protectReceipts
           && GeneralPreferences::screenshotProtectRenamedOrTagged() == m_protectModified;
}

// Compares the counter read at detection with the current one, so something copied in between is
// not overwritten by the screenshot.
bool ScreenshotHandOff::clipboardUnchanged() const {
    return m_watcher.services().clipboardChangeCount() == m_detected.changeCount;
}

void ScreenshotHandOff::check() {
    const ScreenshotServices& services = m_watcher.services();
    if (!stillWanted()) return finish();
    if (!clipboardOnlyWithAutoTrash() || services.isFileInActiveSession(m_detected.path)
        || !ScreenshotRetentionSweep::powerAllows(services.power()))
        return finish();
    if (!clipboardUnchanged()) return finish();
    // These are the values the verdict is computed with. preferencesUnchanged() compares against
    // them, so it has a meaning only from here on.
    m_protectReceipts = GeneralPreferences::screenshotProtectReceipts();
    m_protectModified = GeneralPreferences::screenshotProtectRenamedOrTagged();
    // The functions are copied out so that the worker does not reach into the watcher, which
    // belongs to the GUI thread.
    auto evaluate = services.evaluate;
    auto now = services.now;
    // The verdict, then a fresh look at the file's date and size.
    OffGuiThread::run<Verdict>(
        this,
        [evaluate, now, path = m_detected.path, receipts = m_protectReceipts, modified = m_protectModified] {
            Verdict verdict;
            verdict.decision =
                evaluate(path, ScreenshotRetentionHorizon::clipboardOnly, receipts, modified, now());
            // Read after the verdict, so that a file changed while it was being judged shows up in
            // the comparison in verdictArrived().
            const FileFacts facts = freshFacts(path);
            verdict.modified = facts.modified;
            verdict.size = facts.size;
            return verdict;
        },
        [this](Verdict verdict) { verdictArrived(std::move(verdict)); });
}

void ScreenshotHandOff::verdictArrived(Verdict verdict) {
    const ScreenshotServices& services = m_watcher.services();
    // Only stored at this point: a file the rules keep still gets its picture copied, and
    // isExpired() is asked after the copy.
    m_verdict = std::move(verdict.decision);
    if (!stillWanted() || !preferencesUnchanged()) return finish();
    // A file that was 48000 bytes at detection and is 51200 now has been rewritten, and the task
    // ends without touching it.
    if (!FileTime::same(m_detected.modified, verdict.modified) || verdict.size != m_detected.size) return finish();
    if (services.isPermanent(m_detected.path) || services.isFileInActiveSession(m_detected.path)
        || !clipboardOnlyWithAutoTrash())
        return finish();
    if (!clipboardUnchanged()) return finish();
    // A file that cannot be opened and data that cannot be decoded both give a null image, which
    // pictureArrived() treats as the end of the task.
    OffGuiThread::run<QImage>(
        this,
        [path = m_detected.path]() -> QImage {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) return {};
            return QImage::fromData(file.readAll());
        },
        [this](QImage picture) { pictureArrived(std::move(picture)); });
}

void ScreenshotHandOff::pictureArrived(QImage picture) {
    const ScreenshotServices& services = m_watcher.services();
    if (!stillWanted() || !clipboardOnlyWithAutoTrash() || !preferencesUnchanged()) return finish();
    if (picture.isNull()) return finish();
    // No worker runs between this test and the copy, which keeps the gap in which another copy
    // could be lost small.
    if (!clipboardUnchanged()) return finish();
    // The copy has to succeed before the file is touched; when it is refused, the file stays where
    // it is.
    if (!services.copyPicture(picture)) return finish();
    // From here on the picture is on the clipboard, so each outcome shows a toast.
    if (!m_verdict.isExpired()) return kept();
    // The last look and the move to the Trash touch the disk: off this thread.
    auto canStillSafelyTrash = services.canStillSafelyTrash;
    auto trash = services.trash;
    OffGuiThread::run<TrashOutcome>(
        this,
        [canStillSafelyTrash, trash, detected = m_detected, protectModified = m_protectModified] {
            // Gets the date and size from detection, not newly read ones, so the last look is made
            // against the file that was first accepted.
            if (!canStillSafelyTrash(detected.path, detected.modified, detected.size, protectModified))
                return TrashOutcome::kept;
            try {
                // A failure arrives as an exception and is turned into an outcome here, so that
                // the GUI thread can report it.
                trash(detected.path);
            } catch (const std::exception&) {
                return TrashOutcome::failed;
            }
            return TrashOutcome::trashed;
        },
        [this](TrashOutcome outcome) { trashAnswered(outcome); });
}

// The shelf and the origins store are updated only after a successful trash; in the other two
// cases the file still exists and keeps its entries.
void ScreenshotHandOff::trashAnswered(TrashOutcome outcome) {
    const ScreenshotServices& services = m_watcher.services();
    switch (outcome) {
    case TrashOutcome::kept: return kept();
    case TrashOutcome::failed:
        services.toast(trashFailedMessage(), QStringLiteral("exclamationmark.triangle"));
        return finish();
    case TrashOutcome::trashed:
        services.unstage(m_detected.path);
        if (services.origins) services.origins->removePaths({m_detected.path});
        services.toast(copiedAndTrashedMessage(), QStringLiteral("doc.on.clipboard.fill"));
        return finish();
    }
}

void ScreenshotHandOff::kept() {
    m_watcher.services().toast(keptMessage(), QStringLiteral("doc.on.clipboard.fill"));
    finish();
}

// Deletion is deferred because callers such as check() and cancel() are still running on this
// object when this returns.
void ScreenshotHandOff::finish() {
    if (m_finished) return;
    m_finished = true;
    Q_EMIT finished(m_detected.path);
    deleteLater();
}
