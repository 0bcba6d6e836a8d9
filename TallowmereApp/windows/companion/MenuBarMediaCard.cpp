#include "companion/MenuBarMediaCard.h"

MenuBarMediaCard::MenuBarMediaCard(const RecentMediaItem& item, double cardWidth, bool isScreenshot,
                                   std::function<void(const RecentMediaItem&)> onOpen,
                                   std::function<void(const RecentMediaItem&)> onReveal, Services services,
                                   QWidget* parent)
    : MenuBarCard(item.path, item.name, item.modified, cardWidth, face(isScreenshot),
                  [onOpen, item] { if (onOpen) onOpen(item); }, [onReveal, item] { if (onReveal) onReveal(item); },
                  std::move(services), parent),
      m_item(item)
{
}

MenuBarCard::Face MenuBarMediaCard::face(bool isScreenshot)
{
    Face face;
    face.fallbackBadge = isScreenshot ? QStringLiteral("SHOT") : QStringLiteral("IMG");
    face.placeholderSymbol = isScreenshot ? QStringLiteral("camera.viewfinder") : QStringLiteral("photo");
    face.placeholderColour = SystemColors::accent();
    if (isScreenshot) face.buttons.append(Button::recognisedText);
    face.buttons << Button::copyFile << Button::reveal;
    return face;
}
