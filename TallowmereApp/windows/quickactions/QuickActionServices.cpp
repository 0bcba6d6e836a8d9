// The quick actions' services: the shared ones where unset.
#include "quickactions/QuickActionServices.h"

#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"

FileOperationManager& QuickActionServices::fileOperations() const { return files ? *files : FileOperationManager::shared(); }
ToastManager& QuickActionServices::toastManager() const { return toasts ? *toasts : ToastManager::shared(); }
PrivacyShieldStore& QuickActionServices::privacyShield() const { return shield ? *shield : PrivacyShieldStore::shared(); }
StagingShelfStore& QuickActionServices::stagingShelf() const { return shelf ? *shelf : StagingShelfStore::shared(); }
PinnedFilesStore& QuickActionServices::pinnedFiles() const { return pins ? *pins : PinnedFilesStore::shared(); }

void QuickActionServices::report() const
{
    if (finished) finished();
}
