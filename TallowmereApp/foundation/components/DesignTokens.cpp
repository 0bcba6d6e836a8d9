// The token table with its exact variants.
#include "components/DesignTokens.h"

TokenColor TokenColor::withAlpha(double opacity) const {
    QColor d = dark, l = light;
    d.setAlphaF(float(d.alphaF() * opacity));
    l.setAlphaF(float(l.alphaF() * opacity));
    return {d, l};
}

namespace Tokens {

QColor hex(const char* rgb, double opacity) {
    QColor color(QString::fromLatin1(rgb));
    color.setAlphaF(float(opacity));
    return color;
}

QColor grey(double white, double opacity) {
    return QColor::fromRgbF(float(white), float(white), float(white), float(opacity));
}

#define TOKEN(name, darkValue, lightValue)                                  \
    const TokenColor& name() {                                              \
        static const TokenColor value{darkValue, lightValue};               \
        return value;                                                       \
    }

TOKEN(tokenBg, hex("#1F1F20"), hex("#FFFFFF"))
TOKEN(tokenSidebar, hex("#29292A"), hex("#F6F6F6"))
TOKEN(tokenSidebarTop, hex("#222224"), hex("#ECECEE"))
TOKEN(tokenCapsule, hex("#323232"), hex("#EAEAEA"))
TOKEN(tokenSearch, hex("#343434"), hex("#EBEBEB"))
TOKEN(tokenSegmentActive, hex("#474848"), hex("#FFFFFF"))
TOKEN(tokenItemSelected, hex("#3C3C3D"), hex("#E5E5E5"))
TOKEN(tokenLabelPill, hex("#2558CA"), hex("#007AFF"))
TOKEN(tokenText, hex("#FFFFFF"), hex("#000000"))
TOKEN(tokenTextLabel, hex("#DEDEDE"), hex("#2C2C2E"))
TOKEN(tokenTextSection, hex("#9C9CA1"), hex("#66666B"))
TOKEN(tokenTextPlaceholder, hex("#999A9A"), hex("#8E8E93"))
TOKEN(tokenIconAccent, hex("#0A84FF"), hex("#007AFF"))
TOKEN(tokenIconMono, hex("#B7B7BC"), hex("#86868B"))
TOKEN(tokenSeparator, grey(1, 0.12), grey(0, 0.10))
TOKEN(tokenDanger, hex("#FF453A"), hex("#FF3B30"))
TOKEN(tokenSuccess, hex("#32D74B"), hex("#34C759"))
TOKEN(tokenMetadata, hex("#EBEBF5", 0.6), hex("#3C3C43", 0.6))
TOKEN(finderCardBackground, hex("#3C3C3D"), hex("#F5F5F5"))
TOKEN(finderToolbar, hex("#272727"), hex("#FFFFFF"))
TOKEN(toolbarDivider, grey(0, 0), SystemColors::separator().light)
TOKEN(hudSurface, hex("#1E1E20", 0.84), QColor::fromRgbF(0.968f, 0.970f, 0.978f, 0.84f))
TOKEN(hudBorder, grey(1, 0.13), grey(0, 0.12))
TOKEN(hudRowSelectedFill, grey(1, 0.14), grey(0, 0.085))
TOKEN(hudRowSelectedBorder, grey(1, 0.10), grey(0, 0.06))
TOKEN(hudTileSurface, grey(1, 0.065), grey(1, 0.62))
TOKEN(hudTileBorder, grey(1, 0.10), grey(0, 0.08))
TOKEN(hudCardSelectedFill, grey(1, 0.11), grey(0, 0.065))
TOKEN(hudCardSelectedBorder, grey(1, 0.24), grey(0, 0.22))

} // namespace Tokens

namespace SystemColors {
using Tokens::grey;
using Tokens::hex;
TOKEN(primary, grey(1, 0.85), grey(0, 0.85))
// Light: black at 0.58 keeps secondary text at 4.5:1 or more on every
// canvas, sidebar and card fill of the light appearance (0.50 gave 3.9:1).
TOKEN(secondary, grey(1, 0.55), grey(0, 0.58))
TOKEN(tertiary, grey(1, 0.25), grey(0, 0.26))
TOKEN(quaternary, grey(1, 0.10), grey(0, 0.10))
TOKEN(accent, hex("#0A84FF"), hex("#007AFF"))
TOKEN(green, hex("#30D158"), hex("#28CD41"))
TOKEN(orange, hex("#FF9F0A"), hex("#FF9500"))
TOKEN(red, hex("#FF453A"), hex("#FF3B30"))
TOKEN(separator, grey(1, 0.10), grey(0, 0.10))
TOKEN(controlBackground, hex("#1E1E1E"), hex("#FFFFFF"))
TOKEN(selectedContentBackground, hex("#0058D0"), hex("#0063E1"))
TOKEN(unemphasizedSelectedContentBackground, hex("#464646"), hex("#DCDCDC"))
} // namespace SystemColors

namespace Studio {
TOKEN(emerald, SystemColors::green().dark, SystemColors::green().light)
TOKEN(amber, SystemColors::orange().dark, SystemColors::orange().light)
TOKEN(textSecondary, SystemColors::secondary().dark, SystemColors::secondary().light)
TOKEN(controlSurface, SystemColors::controlBackground().withAlpha(0.45).dark,
      SystemColors::controlBackground().withAlpha(0.45).light)
TOKEN(hoverBackground, SystemColors::primary().withAlpha(0.05).dark, SystemColors::primary().withAlpha(0.05).light)
TOKEN(subtleBorder, SystemColors::primary().withAlpha(0.08).dark, SystemColors::primary().withAlpha(0.08).light)
} // namespace Studio
#undef TOKEN
