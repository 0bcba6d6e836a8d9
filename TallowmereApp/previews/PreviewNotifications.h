// The window-wide notifications the previews post when their host gave no
// callback of its own: the browsing window answers them. Posted on the
// default notification centre; the object travels under
// CoreNotifications::objectKey (a ResultRow, a QImage or a text) and, for a
// row, its file's path under `pathKey` for observers that need no more.
#pragma once

#include <QString>

namespace PreviewNotifications {

inline const QString findSimilar = QStringLiteral("com.tallowmere.findSimilar");
inline const QString findMatchingBRoll = QStringLiteral("com.tallowmere.findMatchingBRoll");
inline const QString toggleFileInfo = QStringLiteral("com.tallowmere.toggleFileInfo");
inline const QString searchCroppedImage = QStringLiteral("com.tallowmere.searchCroppedImage");
inline const QString searchSpecificText = QStringLiteral("com.tallowmere.searchSpecificText");
inline const QString pathKey = QStringLiteral("path");

} // namespace PreviewNotifications
