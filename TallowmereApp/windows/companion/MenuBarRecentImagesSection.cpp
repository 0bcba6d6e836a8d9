#include "companion/MenuBarRecentImagesSection.h"

#include "companion/MenuBarMediaCard.h"
#include "components/AppTypography.h"
#include "components/DesignTokens.h"
#include "components/StringTable.h"

#include <QLabel>

MenuBarRecentImagesSection::MenuBarRecentImagesSection(const QList<RecentMediaItem>& items,
                                                       std::function<void(const RecentMediaItem&)> onOpen,
                                                       std::function<void(const RecentMediaItem&)> onReveal,
                                                       MenuBarCard::Services services, QWidget* parent)
    : MenuBarRecentSection(QStringLiteral("photo.on.rectangle"),
                           StringTable::localized(QStringLiteral("Recently Added Images")), parent)
{
    auto* count = new QLabel(StringTable::formatted(QStringLiteral("%lld images"), {qint64(items.size())}), this);
    count->setFont(AppTypography::system(10.5, QFont::Normal, AppTypography::Design::standard, true));
    QPalette palette = count->palette();
    palette.setColor(QPalette::WindowText, SystemColors::secondary().current());
    count->setPalette(palette);
    setTrailing(count);
    for (const RecentMediaItem& item : items)
        addCard(new MenuBarMediaCard(item, cardWidth, false, onOpen, onReveal, services, this));
}
