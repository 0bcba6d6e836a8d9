// The screenshots tab of the companion panel: "Recent Screenshots" with a
// "Snip" button that starts the screen text snip, above one screenshot card
// per item, newest first. GUI thread.
#pragma once

#include "companion/MenuBarCard.h"
#include "companion/MenuBarRecentSection.h"
#include "shelf/RecentFilesScanners.h"

class MenuBarRecentScreenshotsSection : public MenuBarRecentSection {
    Q_OBJECT
public:
    MenuBarRecentScreenshotsSection(const QList<RecentMediaItem>& items, std::function<void()> onSnipText,
                                    std::function<void(const RecentMediaItem&)> onOpen,
                                    std::function<void(const RecentMediaItem&)> onReveal,
                                    MenuBarCard::Services services = {}, QWidget* parent = nullptr);
};
