// The names of the in-process notifications through which the core's stores
// announce changes and the application's screens, players and file
// operations signal each other. Every post goes to the default notification
// centre on the posting thread. A notification's object (the new value of a
// setting, a file path, a row) travels in the payload under `objectKey`:
// Booleans as bool, doubles as double, enumeration values as themselves.
#pragma once

#include "index/SafeSpecManager.h"

#include <QString>

namespace CoreNotifications {

// Payload key of a notification's object.
inline const QString objectKey = QStringLiteral("object");
// Payload keys of `didMoveOrRenameFile`: the old and the new absolute path.
// `didVaultFile` carries the file's old path as its object and its place in
// the private collection under `newPathKey`.
inline const QString oldPathKey = QStringLiteral("oldPath");
inline const QString newPathKey = QStringLiteral("newPath");

inline const QString menuBarVisibilityChanged = QStringLiteral("menuBarVisibilityChanged");
inline const QString dockVisibilityChanged = QStringLiteral("dockVisibilityChanged");
inline const QString appearanceModeChanged = QStringLiteral("appearanceModeChanged");
inline const QString appIconThemeChanged = QStringLiteral("appIconThemeChanged");
inline const QString itemSubtitlePreferencesChanged = QStringLiteral("itemSubtitlePreferencesChanged");
inline const QString screenshotPreferencesChanged = QStringLiteral("screenshotPreferencesChanged");
inline const QString screenshotRetentionPreferencesChanged = QStringLiteral("screenshotRetentionPreferencesChanged");
inline const QString didVaultFile = QStringLiteral("didVaultFile");
inline const QString didMoveOrRenameFile = QStringLiteral("didMoveOrRenameFile");
// Files moved outside the application that the index's sync found moved,
// posted on the GUI thread once the stores of paths followed them: the old
// paths under `oldPathKey` and the new ones under `newPathKey`, two lists of
// the same length in the same order.
inline const QString filesMovedOutside = QStringLiteral("filesMovedOutside");
// Paths below the chosen folders that the index's watcher saw change, posted
// on the GUI thread before the sync that reads them: the list as the object.
inline const QString watchedPathsChanged = QStringLiteral("watchedPathsChanged");
inline const QString pauseFloatingPlayer = QStringLiteral("pauseFloatingPlayer");
inline const QString stopAllMediaPlayback = QStringLiteral("stopAllMediaPlayback");
inline const QString revealMediaPreview = QStringLiteral("revealMediaPreview");
inline const QString previewPreferencesChanged = QStringLiteral("previewPreferencesChanged");
inline const QString gridPreferencesChanged = QStringLiteral("gridPreferencesChanged");
inline const QString toolbarPreferencesChanged = QStringLiteral("toolbarPreferencesChanged");
inline const QString duplicateScanCadenceChanged = QStringLiteral("duplicateScanCadenceChanged");
inline const QString menuBarPreferencesChanged = QStringLiteral("menuBarPreferencesChanged");
inline const QString ignoredDownloadsChanged = QStringLiteral("tallowmere_ignored_downloads_changed");

inline const QString privacyShieldDidChange = QStringLiteral("com.tallowmere.privacyShieldDidChange");
// Declared with the services that post them; repeated here so that observers
// find every name of the core in one place.
inline const QString& safeSpecDidSuppressPaths = SafeSpecManager::safeSpecDidSuppressPaths;
inline const QString tagsDidChangeNotification = QStringLiteral("com.tallowmere.fileTagsDidChange");

} // namespace CoreNotifications
