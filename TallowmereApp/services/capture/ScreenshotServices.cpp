// ScreenshotServices::standard(): the application's own services, and the
// origins sink that takes nothing until the origins scanner exists.
#include "capture/ScreenshotServices.h"

#include "appcore/GuiThread.h"
#include "capture/OriginsSink.h"
#include "capture/ScreenshotFloatingThumbnailController.h"
#include "capture/ScreenshotFolder.h"
#include "components/ToastManager.h"
#include "engine/FolderWatcher.h"
#include "index/Rules.h"
#include "index/SafeSpecManager.h"
#include "origins/OriginsStore.h"
#include "files/HistoryPasteboard.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/AppLink.h"
#include "appcore/AppModel.h"
#include "appcore/AppSettings.h"
#include "Platform/AppPaths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QGuiApplication>
#include <QMetaObject>

namespace {

// New screenshots join the origins store's incremental updates; trashed ones
// leave it.
class StoreOrigins : public OriginsSink {
public:
    void enqueueChangedPaths(const QStringList& paths, bool isPrivacyShieldActive) override {
        OriginsStore::shared().enqueueChangedPaths(paths, isPrivacyShieldActive);
    }
    int removePaths(const QStringList& paths) override { return OriginsStore::shared().removePaths(paths); }
};

} // namespace

// Built on first use and kept until the program ends, so the raw pointer stored in
// ScreenshotServices::origins stays valid for every copy of the record.
OriginsSink& OriginsSink::store() {
    static StoreOrigins sink;
    return sink;
}

// Fills the record with small lambdas that look up the application's shared objects when they are
// called, not when the record is built. Apart from the stream latency they capture nothing, so the
// record can be copied freely; the sweep takes such a copy to its worker thread. Timings are left
// at the defaults of the struct.
ScreenshotServices ScreenshotServices::standard() {
    ScreenshotServices services;
    // Captured by value: changing latencySeconds on the returned record later does not affect the
    // streams this function opens.
    const double latency = services.latencySeconds;
    services.openStream = [latency](const QString& folder, std::function<void(const QStringList&)> handler,
                                    std::function<void()> onRescanRequired) -> std::shared_ptr<void> {
        // Gives the folder watcher a way to deliver its callbacks on the GUI thread, as OpenStream
        // promises.
        auto post = [](std::function<void()> work) {
            GuiThread::post(std::move(work));
        };
        std::unique_ptr<FolderWatcher> watcher =
            FolderWatcher::create({folder}, latency, post, std::move(handler), std::move(onRescanRequired));
        // The shared pointer takes over the deleter for the real type, so releasing the last void
        // handle still destroys the FolderWatcher properly. A null result makes rebindLocation()
        // report that monitoring is off.
        return watcher ? std::shared_ptr<void>(std::move(watcher)) : nullptr;
    };
    // Resolved anew on each call, which is how checkAndRebindLocationIfNeeded() can notice that
    // the folder has changed.
    services.screenshotDirectory = [] { return ScreenshotFolder::resolve(ScreenshotFolder::Places::standard()); };
    services.isSafeDirectory = [](const QString& folder) { return ScreenshotFolder::isSafe(folder, AppPaths::home()); };
    services.isScreenshot = [](const QString& path) { return Rules::isScreenshot(path); };
    services.isSuppressed = [](const QString& path) { return SafeSpecManager::shared().isSuppressed(path); };
    // Dividing by 1000.0 keeps the fraction: 1700000000250 ms becomes 1700000000.25 s. The watcher
    // compares this value with file dates in a window of a few seconds.
    services.now = [] { return QDateTime::currentMSecsSinceEpoch() / 1000.0; };
    services.power = [] { return PowerState::shared().conditions(); };

    services.origins = &OriginsSink::store();
    // The link is tested first, so without one the shield store is not asked at all and the answer
    // is false.
    services.isPrivacyShieldActive = [] {
        return AppLink::shared() != nullptr && PrivacyShieldStore::shared().isActive();
    };
    // The live model decides when there is a link; otherwise the stored setting is read, and a
    // missing value counts as off.
    services.autoStageScreenshots = [] {
        if (AppLink* controller = AppLink::shared()) return controller->model().settings().autoStageScreenshots;
        return AppSettings::defaults().boolValue(QStringLiteral("autoStageScreenshots")).value_or(false);
    };
    services.stage = [](const ResultRow& row) { StagingShelfStore::shared().stage(row); };
    services.unstage = [](const QString& path) { StagingShelfStore::shared().unstage(path); };
    services.showCard = [](const QString& path) { ScreenshotFloatingThumbnailController::shared().show(path); };

    // An unfocused Wayland client can neither read nor set the clipboard, so
    // a hand-off there would trash the file after a copy that never landed.
    services.clipboardUsable = [] { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); };
    services.clipboardChangeCount = [] { return SystemHistoryPasteboard::general().changeCount(); };
    // The result matters to the hand-off: false ends it before the file is touched.
    services.copyPicture = [](const QImage& picture) {
        return SafeClipboard::copy(QList<PasteboardObject>{picture}, true);
    };
    services.toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };

    services.evaluate = [](const QString& path, ScreenshotRetentionHorizon horizon, bool receipts, bool modified,
                           double now) {
        return ScreenshotRetentionManager::evaluate(path, horizon, receipts, modified, now);
    };
    services.canStillSafelyTrash = [](const QString& path, std::optional<double> date, std::optional<qint64> size,
                                      bool protectModified) {
        return ScreenshotRetentionManager::canStillSafelyTrash(path, date, size, protectModified);
    };
    // Exceptions are let through on purpose of the contract: the sweep and the hand-off both learn
    // of a failed trash only by catching them.
    services.trash = [](const QString& path) { ScreenshotRetentionManager::trashItemSafely(path); };
    services.isPermanent = [](const QString& path) { return ScreenshotRetentionManager::isPermanent(path); };
    services.isFileInActiveSession = [](const QString& path) {
        return ScreenshotRetentionManager::isFileInActiveSession(path);
    };
    return services;
}
