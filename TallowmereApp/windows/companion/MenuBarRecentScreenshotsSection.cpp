#include "companion/MenuBarRecentScreenshotsSection.h"

#include "companion/MenuBarMediaCard.h"
#include "components/StringTable.h"

MenuBarRecentScreenshotsSection::MenuBarRecentScreenshotsSection(
    const QList<RecentMediaItem>& items, std::function<void()> onSnipText,
    std::function<void(const RecentMediaItem&)> onOpen, std::function<void(const RecentMediaItem&)> onReveal,
    MenuBarCard::Services services, QWidget* parent)
    : MenuBarRecentSection(QStringLiteral("camera.viewfinder"),
                           StringTable::localized(QStringLiteral("Recent Screenshots")), parent)
{
    QWidget* snip = makeButton(StringTable::localized(QStringLiteral("Snip")), 10.5, QStringLiteral("text.viewfinder"),
                               9.5, true, std::move(onSnipText));
    snip->setToolTip(StringTable::localized(QStringLiteral("Snip area on screen and copy recognized text to clipboard")));
    setTrailing(snip);
    for (const RecentMediaItem& item : items)
        addCard(new MenuBarMediaCard(item, cardWidth, true, onOpen, onReveal, services, this));
}
