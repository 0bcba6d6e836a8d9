// The images tab of the companion panel: "Recently Added Images" with the
// number of pictures shown, above one picture card per item, newest first.
// GUI thread.
#pragma once

#include "companion/MenuBarCard.h"
#include "companion/MenuBarRecentSection.h"
#include "shelf/RecentFilesScanners.h"

class MenuBarRecentImagesSection : public MenuBarRecentSection {
    Q_OBJECT
public:
    MenuBarRecentImagesSection(const QList<RecentMediaItem>& items, std::function<void(const RecentMediaItem&)> onOpen,
                               std::function<void(const RecentMediaItem&)> onReveal,
                               MenuBarCard::Services services = {}, QWidget* parent = nullptr);
};
