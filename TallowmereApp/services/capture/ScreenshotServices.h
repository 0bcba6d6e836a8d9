// What the screenshot watcher, its retention sweep and its clipboard hand-off
// reach outside themselves, in one record so tests can replace any of it
// (fake folder streams, a fake clock, recorders for the shelf, the card, the
// origins store and the toasts, a fake clipboard counter, fake retention
// rules). `standard()` wires the application's own services. The functions
// marked "any thread" are called from the sweep's and the hand-off's worker;
// the rest only on the GUI thread.
#pragma once

#include "Platform/PowerState.h"
#include "cleanup/ScreenshotRetentionManager.h"
#include "components/ResultRow.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class OriginsSink;

struct ScreenshotServices {
    // Opens an event stream on one folder; the handler and the rescan
    // callback are called on the GUI thread. Null when no stream could be
    // started; dropping the handle stops the stream.
    using OpenStream = std::function<std::shared_ptr<void>(const QString& folder,
                                                           std::function<void(const QStringList&)> handler,
                                                           std::function<void()> onRescanRequired)>;
    OpenStream openStream;
    std::function<QString()> screenshotDirectory;            // any thread
    std::function<bool(const QString&)> isSafeDirectory;     // any thread
    std::function<bool(const QString&)> isScreenshot;        // any thread
    std::function<bool(const QString&)> isSuppressed;
    std::function<double()> now;                             // any thread; seconds since 1970
    std::function<PowerConditions()> power;                  // any thread

    // Reactions to one new screenshot.
    OriginsSink* origins = nullptr;
    std::function<bool()> isPrivacyShieldActive;
    std::function<bool()> autoStageScreenshots;
    std::function<void(const ResultRow&)> stage;
    std::function<void(const QString& path)> unstage;
    std::function<void(const QString& path)> showCard;

    // The clipboard: whether this session lets an unfocused window set it,
    // its change counter, and a picture copy (false when refused).
    std::function<bool()> clipboardUsable;
    std::function<int()> clipboardChangeCount;
    std::function<bool(const QImage&)> copyPicture;
    std::function<void(const QString& message, const QString& icon)> toast;

    // The core's retention rules (any thread).
    std::function<RetentionDecision(const QString& path, ScreenshotRetentionHorizon, bool protectReceipts,
                                    bool protectModified, double referenceDate)>
        evaluate;
    std::function<bool(const QString& path, std::optional<double> modified, std::optional<qint64> size,
                       bool protectModified)>
        canStillSafelyTrash;
    std::function<void(const QString& path)> trash;  // throws when the file could not be trashed
    std::function<bool(const QString& path)> isPermanent;
    std::function<bool(const QString& path)> isFileInActiveSession;

    // Timings: the stream's latency, the hand-off's wait, the sweep's pause
    // after each settled file, and the sweep timer.
    double latencySeconds = 0.3;
    int handOffDelayMilliseconds = 16'000;
    double sweepPauseSeconds = 0.1;
    int sweepIntervalMilliseconds = 900'000;
    int sweepToleranceMilliseconds = 120'000;

    static ScreenshotServices standard();
};
