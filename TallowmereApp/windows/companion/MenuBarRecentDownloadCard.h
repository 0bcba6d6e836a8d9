// The companion panel's card for one recent download: the shared card frame
// with a placeholder symbol and colour by the file's kind, the kind's
// abbreviation as the fallback badge, and two buttons (copy the file, show
// it in the file manager). Made by the downloads section. GUI thread.
#pragma once

#include "companion/MenuBarCard.h"
#include "shelf/RecentFilesScanners.h"

class MenuBarRecentDownloadCard : public MenuBarCard {
    Q_OBJECT
public:
    MenuBarRecentDownloadCard(const RecentDownloadItem& item, double cardWidth,
                              std::function<void(const RecentDownloadItem&)> onOpen,
                              std::function<void(const RecentDownloadItem&)> onReveal, Services services = {},
                              QWidget* parent = nullptr);

    static Face face(FileKind kind);
    const RecentDownloadItem& item() const { return m_item; }

private:
    RecentDownloadItem m_item;
};
