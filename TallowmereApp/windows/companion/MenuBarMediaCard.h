// The companion panel's card for one recent screenshot or picture: the
// shared card frame with a camera or photo placeholder, "SHOT" or "IMG" as
// the fallback badge, and a recognised-text button on screenshot cards only
// (the card's own flag decides, not the item's). Made by the screenshots and
// images sections. GUI thread.
#pragma once

#include "companion/MenuBarCard.h"
#include "shelf/RecentFilesScanners.h"

class MenuBarMediaCard : public MenuBarCard {
    Q_OBJECT
public:
    MenuBarMediaCard(const RecentMediaItem& item, double cardWidth, bool isScreenshot,
                     std::function<void(const RecentMediaItem&)> onOpen,
                     std::function<void(const RecentMediaItem&)> onReveal, Services services = {},
                     QWidget* parent = nullptr);

    static Face face(bool isScreenshot);
    const RecentMediaItem& item() const { return m_item; }

private:
    RecentMediaItem m_item;
};
