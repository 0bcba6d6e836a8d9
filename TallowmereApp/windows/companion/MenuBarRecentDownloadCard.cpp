#include "companion/MenuBarRecentDownloadCard.h"

namespace {

struct KindLook {
    const char* symbol;
    TokenColor colour;
    const char* badge;
};

// The platform's named colours (dark, light) the placeholder symbols wear.
KindLook look(FileKind kind)
{
    const TokenColor pink{Tokens::hex("#FF375F"), Tokens::hex("#FF2D55")};
    switch (kind) {
    case FileKind::screenshot: return {"photo", pink, "SHOT"};
    case FileKind::image: return {"photo", pink, "IMG"};
    case FileKind::pdf: return {"doc.richtext", SystemColors::orange(), "PDF"};
    case FileKind::doc: return {"doc", SystemColors::orange(), "DOC"};
    case FileKind::audio: return {"waveform", {Tokens::hex("#BF5AF2"), Tokens::hex("#AF52DE")}, "AUD"};
    case FileKind::video: return {"film", {Tokens::hex("#0A84FF"), Tokens::hex("#007AFF")}, "VID"};
    case FileKind::code:
        return {"chevron.left.forwardslash.chevron.right", {Tokens::hex("#66D4CF"), Tokens::hex("#00C7BE")}, "CODE"};
    }
    return {"doc", SystemColors::orange(), "DOC"};
}

} // namespace

MenuBarRecentDownloadCard::MenuBarRecentDownloadCard(const RecentDownloadItem& item, double cardWidth,
                                                     std::function<void(const RecentDownloadItem&)> onOpen,
                                                     std::function<void(const RecentDownloadItem&)> onReveal,
                                                     Services services, QWidget* parent)
    : MenuBarCard(item.path, item.name, item.modified, cardWidth, face(item.kind),
                  [onOpen, item] { if (onOpen) onOpen(item); }, [onReveal, item] { if (onReveal) onReveal(item); },
                  std::move(services), parent),
      m_item(item)
{
}

MenuBarCard::Face MenuBarRecentDownloadCard::face(FileKind kind)
{
    const KindLook kindLook = look(kind);
    return {QString::fromLatin1(kindLook.badge), QString::fromLatin1(kindLook.symbol), kindLook.colour,
            {Button::copyFile, Button::reveal}};
}
