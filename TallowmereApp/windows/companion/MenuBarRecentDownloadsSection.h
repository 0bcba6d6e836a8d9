// The downloads tab of the companion panel: "Recent Downloads" with a
// "Folder" button that opens the Downloads folder, above one download card
// per item, newest first. GUI thread.
#pragma once

#include "companion/MenuBarCard.h"
#include "companion/MenuBarRecentSection.h"
#include "shelf/RecentFilesScanners.h"

class MenuBarRecentDownloadsSection : public MenuBarRecentSection {
    Q_OBJECT
public:
    MenuBarRecentDownloadsSection(const QList<RecentDownloadItem>& items,
                                  std::function<void(const RecentDownloadItem&)> onOpen,
                                  std::function<void(const RecentDownloadItem&)> onReveal,
                                  std::function<void()> onOpenDownloadsFolder, MenuBarCard::Services services = {},
                                  QWidget* parent = nullptr);
};
