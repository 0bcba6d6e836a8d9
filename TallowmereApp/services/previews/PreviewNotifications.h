// The window-wide notifications the previews post when their host gave no
// callback of its own: the browsing window answers them. Posted on the
// default notification centre; the object travels under
// CoreNotifications::objectKey (a ResultRow, a QImage or a text) and, for a
// row, its file's path under `pathKey` for observers that need no more.
#pragma once

#include "appcore/StudioNotifications.h"

#include <QString>

namespace PreviewNotifications {

inline const QString& findSimilar = StudioNotifications::findSimilar;
inline const QString& findMatchingBRoll = StudioNotifications::findMatchingBRoll;
inline const QString& toggleFileInfo = StudioNotifications::toggleFileInfo;
inline const QString& searchCroppedImage = StudioNotifications::searchCroppedImage;
inline const QString& searchSpecificText = StudioNotifications::searchSpecificText;
inline const QString pathKey = QStringLiteral("path");

} // namespace PreviewNotifications
