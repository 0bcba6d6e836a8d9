// The rules the panel's list rows and result cards share: the kind label,
// the folder text under the privacy shield, whether a thumbnail is blurred,
// and the title, detail, tooltip and accessibility texts. Pure functions of
// the row, the cell's state and the shield's switches as read when the cell
// is drawn; any thread.
#pragma once

#include "components/ResultRow.h"

#include <QString>
#include <optional>

// The shield's switch as the view read it when it built its cells, and the
// aspect switches as read when the cell is drawn. The aspects count only
// while `active`.
struct ShieldState {
    bool active = false;
    bool maskTitles = false;
    bool maskPaths = false;
    bool redactSensitiveText = false;
    bool blurThumbnails = false;
    bool strictThumbnailCloaking = false;
    bool hideVisualSearchPreviews = false;

    // `active` with the aspects of `PrivacyShieldStore::shared()`.
    static ShieldState current(bool active);
};

// The second line of a row or card, part by part.
struct DetailParts {
    QString kind;
    std::optional<QString> size;     // after a "·" separator
    std::optional<QString> excerpt;  // after "—" in a row, "·" in a card
    std::optional<QString> folder;   // after "·"; only when no excerpt
};

namespace PanelRowRules {

// "Application", else "Folder", else the kind's label.
QString kindLabel(const ResultRow& row);
// "~/…/" and the parent folder's name while the shield masks paths, else
// the row's folder.
QString displayFolder(const ResultRow& row, const ShieldState& shield);
bool shouldBlurThumbnail(const ResultRow& row, const ShieldState& shield, bool hovered, bool selected);
// U+200E and the name (an application's without its extension), masked
// while the shield masks titles. A card passes a compacted name.
QString title(const ResultRow& row, const ShieldState& shield, std::optional<int> compactTo = std::nullopt);
DetailParts detail(const ResultRow& row, const ShieldState& shield);
// Name and full path, or the (masked) name alone while paths are masked.
QString rowTooltip(const ResultRow& row, const ShieldState& shield);
// A card's tooltip: the full path, or the (masked) name while paths are masked.
QString cardTooltip(const ResultRow& row, const ShieldState& shield);
// "<kind>, <name>, <reason>" for a row; "<kind>, <name>" for a card.
QString rowAccessibleLabel(const ResultRow& row, const ShieldState& shield);
QString cardAccessibleLabel(const ResultRow& row, const ShieldState& shield);

} // namespace PanelRowRules
