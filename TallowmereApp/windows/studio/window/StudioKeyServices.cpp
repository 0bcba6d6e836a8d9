// StudioKeyServices: the key commands over the application's shared services.
#include "studio/window/StudioKeyServices.h"

#include "Platform/NotificationCenter.h"
#include "collections/CollectionsStore.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "playback/StillFrameCopy.h"
#include "previewrender/Previews.h"
#include "previews/QuickLookCoordinator.h"
#include "search/RecentSearchesStore.h"
#include "shelf/StagingShelfStore.h"
#include "studio/window/SearchWindow.h"
#include "studio/window/SearchWindowController.h"

#include <QApplication>
#include <QPointer>
#include <QUrl>

namespace {

// Writes `image` as the clipboard's only object; the shield is read now.
bool copyImage(const QImage& image)
{
    return SafeClipboard::copy(QList<PasteboardObject>{image}, PrivacyShieldStore::shared().isActive());
}

} // namespace

StudioKeyServices::StudioKeyServices(SearchWindowController& controller) : m_controller(controller) {}

std::function<void(const QString&, const QStringList&)>& StudioKeyServices::screenCapture()
{
    static std::function<void(const QString&, const QStringList&)> capture;
    return capture;
}

bool StudioKeyServices::isComposing() const { return m_controller.isComposing(); }
bool StudioKeyServices::isFocusedOnTextEditor() const { return m_controller.isFocusedOnTextEditor(); }
bool StudioKeyServices::isFocusedOnSearchField() const { return m_controller.isFocusedOnSearchField(); }
void StudioKeyServices::clearFocus() { m_controller.clearFocus(); }
void StudioKeyServices::focusSearchField() { m_controller.focusSearchField(); }

bool StudioKeyServices::isQuickLookOpen() const { return QuickLookCoordinator::shared().isVisible(); }
void StudioKeyServices::toggleQuickLook() { m_controller.toggleQuickLook(); }
void StudioKeyServices::updateQuickLook() { m_controller.updateQuickLook(); }
void StudioKeyServices::closeQuickLook() { QuickLookCoordinator::shared().closePanel(); }

void StudioKeyServices::post(const QString& name, const QVariant& object)
{
    NotificationCenter::Payload payload;
    if (object.isValid()) payload.insert(CoreNotifications::objectKey, object);
    NotificationCenter::defaultCenter().post(name, payload);
}

void StudioKeyServices::toast(const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); }
bool StudioKeyServices::isPrivacyShieldActive() const { return PrivacyShieldStore::shared().isActive(); }
void StudioKeyServices::setPrivacyShieldActive(bool active) { PrivacyShieldStore::shared().setIsActive(active); }
void StudioKeyServices::recordRecentSearch(const QString& query) { RecentSearchesStore::shared().add(query); }
ReturnKeyAction StudioKeyServices::defaultReturnAction() const { return GeneralPreferences::defaultReturnAction(); }
void StudioKeyServices::reveal(const ResultRow& row) { FileManagerReveal::show({row.url}); }

void StudioKeyServices::hideApplication()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isWindow()) window->showMinimized();
}

std::optional<ResultRow> StudioKeyServices::playingRow() const { return PreviewPlayback::shared().currentRow(); }
void StudioKeyServices::togglePlayback(const ResultRow& row) { PreviewPlayback::shared().toggle(row, PlaybackOwner::studio); }
void StudioKeyServices::togglePlayPause() { PreviewPlayback::shared().togglePlayPause(); }
void StudioKeyServices::showFloatingReference(const ResultRow& row) { FloatingReferenceController::shared().show(row); }

bool StudioKeyServices::isShelfPresented() const { return StagingShelfStore::shared().isPresented(); }

bool StudioKeyServices::toggleStaged(const ResultRow& row)
{
    StagingShelfStore::shared().toggle(row);
    return StagingShelfStore::shared().isStaged(row);
}

void StudioKeyServices::copyAllStaged(bool isPrivacyShieldActive) { StagingShelfStore::shared().copyAllFiles(isPrivacyShieldActive); }

std::vector<ProjectCollection> StudioKeyServices::collections() const { return CollectionsStore::shared().collections(); }
ProjectCollection StudioKeyServices::createCollection(const QString& name) { return CollectionsStore::shared().createCollection(name); }
bool StudioKeyServices::addToCollection(const ResultRow& row, const QUuid& collection)
{
    return CollectionsStore::shared().add(row, collection);
}

void StudioKeyServices::copyFiles(const QStringList& paths, bool isPrivacyShieldActive)
{
    QList<PasteboardObject> objects;
    for (const QString& path : paths) objects << QUrl::fromLocalFile(path);
    SafeClipboard::copy(objects, isPrivacyShieldActive);
}

void StudioKeyServices::copyText(const QString& text, bool isPrivacyShieldActive)
{
    SafeClipboard::copy(text, isPrivacyShieldActive);
}

void StudioKeyServices::copyPicture(const ResultRow& row)
{
    Previews::shared().load(row, 1200, 2, qApp, [](const QImage& image) {
        if (image.isNull()) return;
        copyImage(image);
        ToastManager::shared().show(PrivacyShieldStore::shared().isActive() ? say("Copied image (transient)")
                                                                            : say("Copied image pixels"),
                                    QStringLiteral("checkmark.circle.fill"));
    });
}

void StudioKeyServices::copyStillFrame(const ResultRow& row)
{
    // The frame at the inline player's playhead when it holds the video,
    // else at the match; decoded exactly on a worker.
    StillFrameCopy::copy(row, PreviewPlayback::shared(), PrivacyShieldStore::shared().isActive());
}
