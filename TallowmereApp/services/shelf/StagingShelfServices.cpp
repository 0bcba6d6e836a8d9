// StagingShelfServices: the application's own services behind every empty
// member.
#include "shelf/StagingShelfServices.h"

#include "components/MailComposer.h"
#include "Platform/DesktopOpen.h"
#include "Platform/NotificationCenter.h"
#include "components/OffGuiThread.h"
#include "components/StringTable.h"
#include "components/Thumbnails.h"
#include "components/ToastManager.h"
#include "extract/OCR.h"
#include "index/Rules.h"
#include "components/FileManagerReveal.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/StagingShelfStore.h"
#include "appcore/StudioNotifications.h"

#include <QThreadPool>
#include <algorithm>
#include <QTimer>

namespace {

constexpr double chipSide = 68;
constexpr double chipScale = 2;

} // namespace

StagingShelfServices StagingShelfServices::resolved() const
{
    StagingShelfServices out = *this;
    if (!out.later)
        out.later = [](double seconds, std::function<void()> work) {
            QTimer::singleShot(std::max(0, int(seconds * 1000.0 + 0.5)), QCoreApplication::instance(), std::move(work));
        };
    if (!out.cachedThumbnail)
        out.cachedThumbnail = [](const QString& path) { return Thumbnails::shared().cached(path, chipSide, chipScale); };
    if (!out.loadThumbnail)
        out.loadThumbnail = [](const QString& path, std::function<void(const QImage&)> done) {
            return Thumbnails::shared().load(path, chipSide, chipScale, std::move(done));
        };
    if (!out.recognise) out.recognise = [](const QString& path) { return OCR::textOfImageAt(path); };
    if (!out.isScreenshot) out.isScreenshot = [](const QString& path) { return Rules::isScreenshot(path); };
    if (!out.findMailComposer)
        out.findMailComposer = [] { return MailComposer::isAvailable(); };
    if (!out.mailFiles)
        out.mailFiles = [](const QStringList& paths) { return MailComposer::start(paths); };
    if (!out.open)
        out.open = [](const QString& path) {
            // Opening reads the disk and starts a program: off the GUI thread.
            QThreadPool::globalInstance()->start([path] { DesktopOpen::open(path); });
        };
    if (!out.reveal) out.reveal = [](const QStringList& paths) { FileManagerReveal::show(paths); };
    if (!out.pin) out.pin = [](const ResultRow& row) { FloatingReferenceController::shared().show(row); };
    if (!out.searchSimilar)
        out.searchSimilar = [](const ResultRow& row) {
            NotificationCenter::defaultCenter().post(StudioNotifications::searchStagedImage,
                                                     {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
        };
    return out;
}

void StagingShelfServices::sendByMail(const QStringList& paths) const
{
    ToastManager* presenter = &toastManager();
    const auto start = mailFiles;
    OffGuiThread::run<bool>(
        QCoreApplication::instance(), [start, paths] { return start(paths); },
        [presenter, paths](bool started) {
            if (!started) presenter->show(MailComposer::failureText(paths), QStringLiteral("exclamationmark.triangle"));
        });
}

StagingShelfStore& StagingShelfServices::shelfStore() const { return shelf ? *shelf : StagingShelfStore::shared(); }

ToastManager& StagingShelfServices::toastManager() const { return toasts ? *toasts : ToastManager::shared(); }

PrivacyShieldStore& StagingShelfServices::shieldStore() const { return shield ? *shield : PrivacyShieldStore::shared(); }
