// The rules of one chip on the staging shelf that need no widget: its title
// (the name, masked while the shield masks titles, and "Shot 10:41:23" for a
// screenshot), the blur of its thumbnail under the privacy shield, its kind
// symbol, its tooltip and the entries of its context menu. The chip model
// and the chip widget both read them; pure, any thread.
#pragma once

#include "index/Model.h"

#include <QList>
#include <QString>

namespace StagedChipRules {

// What the privacy shield says about one chip: the chip's own flag (its
// host's shield state) and the shared store's state and options.
struct Shield {
    bool chipFlag = false;
    bool storeActive = false;
    bool maskTitles = false;
    bool blurThumbnails = false;
    bool strictThumbnailCloaking = false;
    bool operator==(const Shield&) const = default;
};

// Titles are masked on the chip's own flag only.
bool masksTitle(const Shield& shield);
// The name the chip's tooltip and copy toast name: masked exactly when the
// title is, so neither gives away what the title hides.
QString shownName(const QString& name, const Shield& shield);
// The chip's title. `isScreenshotFile` is the file test's answer (the kind
// alone may not say so); the cut after " at " and the removal of ".png",
// ".jpg" and ".jpeg" are exact and case-sensitive.
QString formattedTitle(const QString& name, FileKind kind, bool isScreenshotFile, const Shield& shield);
// 0, or 6 while the shield (the chip's flag or the store) blurs thumbnails;
// hovering reveals the picture unless strict cloaking is on.
double blurRadius(const Shield& shield, bool hovered);
// The symbol drawn when there is no thumbnail.
QString kindSymbol(FileKind kind);
// "<name> — Click to inspect, double-click to open, drag to apps".
QString tooltip(const QString& shownName);

enum class MenuAction { copyFile, copyRecognizedText, searchSimilar, pin, open, reveal, share, remove, separator };

struct MenuEntry {
    MenuAction action = MenuAction::separator;
    QString title;   // localised
    QString symbol;
    bool enabled = true;
    bool destructive = false;
    bool operator==(const MenuEntry&) const = default;
};

// The context menu, in order; "Copy Recognized Text" only with recognised
// text, "Share…" disabled where the desktop has no mail composer.
QList<MenuEntry> menuEntries(bool hasRecognizedText, bool canShare);

} // namespace StagedChipRules
