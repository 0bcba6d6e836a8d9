// The clipboard-only hand-off of one new screenshot: 16 s after it appeared,
// when nothing was copied meanwhile and nothing protects it, its picture goes
// to the clipboard and the file to the Trash (or stays, when the retention
// rules keep it), with one toast saying which. Any check that fails ends the
// task silently: the file, the clipboard and the user are left alone. The
// watcher starts one per accepted screenshot while the horizon is
// clipboard-only with auto-trash on, and cancels them all when it stops.
// GUI thread; the verdict and the file read run on the thread pool.
#pragma once

#include "cleanup/ScreenshotRetentionManager.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <optional>

class QTimer;
class ScreenshotWatcher;

class ScreenshotHandOff : public QObject {
    Q_OBJECT
public:
    // What the watcher read when it accepted the file.
    struct Detected {
        QString path;
        int changeCount = 0;
        double modified = 0;
        qint64 size = 0;
    };

    ScreenshotHandOff(ScreenshotWatcher& watcher, Detected detected);
    void start();
    // Ends the task at its next check; the file and the clipboard stay.
    void cancel();
    const QString& path() const { return m_detected.path; }

    // The toasts, word for word.
    static QString copiedAndTrashedMessage();
    static QString trashFailedMessage();
    static QString keptMessage();

Q_SIGNALS:
    // Emitted once, whatever happened; the task deletes itself afterwards.
    void finished(const QString& path);

private:
    bool stillWanted() const;
    bool preferencesUnchanged() const;
    bool clipboardUnchanged() const;
    void check();
    struct Verdict {
        RetentionDecision decision;
        std::optional<double> modified;
        std::optional<qint64> size;
    };
    enum class TrashOutcome { kept, trashed, failed };
    void verdictArrived(Verdict verdict);
    void pictureArrived(QImage picture);
    void trashAnswered(TrashOutcome outcome);
    void kept();
    void finish();

    ScreenshotWatcher& m_watcher;
    Detected m_detected;
    QTimer* m_wait = nullptr;
    bool m_cancelled = false;
    bool m_finished = false;
    bool m_protectReceipts = true;
    bool m_protectModified = true;
    RetentionDecision m_verdict;
};
