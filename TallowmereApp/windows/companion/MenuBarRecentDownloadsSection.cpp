#include "companion/MenuBarRecentDownloadsSection.h"

#include "companion/MenuBarRecentDownloadCard.h"
#include "components/StringTable.h"

MenuBarRecentDownloadsSection::MenuBarRecentDownloadsSection(
    const QList<RecentDownloadItem>& items, std::function<void(const RecentDownloadItem&)> onOpen,
    std::function<void(const RecentDownloadItem&)> onReveal, std::function<void()> onOpenDownloadsFolder,
    MenuBarCard::Services services, QWidget* parent)
    : MenuBarRecentSection(QStringLiteral("arrow.down.circle.fill"),
                           StringTable::localized(QStringLiteral("Recent Downloads")), parent)
{
    setTrailing(makeButton(StringTable::localized(QStringLiteral("Folder")), 11, QStringLiteral("arrow.up.forward.app"),
                           9.5, false, std::move(onOpenDownloadsFolder)));
    for (const RecentDownloadItem& item : items)
        addCard(new MenuBarRecentDownloadCard(item, cardWidth, onOpen, onReveal, services, this));
}
