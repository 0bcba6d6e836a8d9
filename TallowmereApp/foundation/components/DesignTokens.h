// The fixed colour vocabulary of the application: named tokens with a dark
// and a light variant (token* for general use, finder* for the browsing
// window's chrome, hud* for the search panel), the system colours the
// palettes are built from, and the two palettes `Studio` and `Brand`.
// Views resolve a token for the appearance they draw in; nothing here
// remembers an appearance, so a switch between light and dark shows at the
// next paint. Constants built once; any thread.
#pragma once

#include "components/PlatformFlags.h"

#include <QColor>

// One colour with its two variants.
struct TokenColor {
    QColor dark;
    QColor light;
    QColor resolve(Appearance appearance) const { return appearance == Appearance::dark ? dark : light; }
    // The variant for the shared flags' current appearance.
    QColor current() const { return resolve(PlatformFlags::shared().appearance()); }
    TokenColor withAlpha(double opacity) const;
    bool operator==(const TokenColor&) const = default;
};

namespace Tokens {
// sRGB from "#RRGGBB" and an opacity.
QColor hex(const char* rgb, double opacity = 1.0);
// A grey of the given white level and opacity.
QColor grey(double white, double opacity);

const TokenColor& tokenBg();
inline const TokenColor& finderCanvas() { return tokenBg(); }
const TokenColor& tokenSidebar();
inline const TokenColor& finderSidebar() { return tokenSidebar(); }
const TokenColor& tokenSidebarTop();
inline const TokenColor& finderSidebarTop() { return tokenSidebarTop(); }
const TokenColor& tokenCapsule();
const TokenColor& tokenSearch();
const TokenColor& tokenSegmentActive();
const TokenColor& tokenItemSelected();
const TokenColor& tokenLabelPill();
const TokenColor& tokenText();
const TokenColor& tokenTextLabel();
const TokenColor& tokenTextSection();
const TokenColor& tokenTextPlaceholder();
const TokenColor& tokenIconAccent();
inline const TokenColor& finderBlue() { return tokenIconAccent(); }
const TokenColor& tokenIconMono();
const TokenColor& tokenSeparator();
const TokenColor& tokenDanger();
const TokenColor& tokenSuccess();
const TokenColor& tokenMetadata();
const TokenColor& finderCardBackground();
const TokenColor& finderToolbar();
const TokenColor& toolbarDivider();
const TokenColor& hudSurface();
const TokenColor& hudBorder();
const TokenColor& hudRowSelectedFill();
const TokenColor& hudRowSelectedBorder();
const TokenColor& hudTileSurface();
const TokenColor& hudTileBorder();
const TokenColor& hudCardSelectedFill();
const TokenColor& hudCardSelectedBorder();
} // namespace Tokens

// The desktop's semantic colours, fixed to the values the look was drawn with.
namespace SystemColors {
const TokenColor& primary();        // text: white / black
const TokenColor& secondary();      // secondary label
const TokenColor& tertiary();       // tertiary label
const TokenColor& quaternary();     // quaternary fill
const TokenColor& accent();         // = finderBlue
const TokenColor& green();
const TokenColor& orange();
const TokenColor& red();
const TokenColor& separator();
const TokenColor& controlBackground();
const TokenColor& selectedContentBackground();
const TokenColor& unemphasizedSelectedContentBackground();
} // namespace SystemColors

namespace Studio {
const TokenColor& emerald();          // system green
const TokenColor& amber();            // system orange
const TokenColor& textSecondary();    // secondary label
const TokenColor& controlSurface();   // control background at 0.45
const TokenColor& hoverBackground();  // primary at 0.05
const TokenColor& subtleBorder();     // primary at 0.08
} // namespace Studio

// Both brand colours are the accent blue, whatever their names suggest.
namespace Brand {
inline const TokenColor& amber() { return Tokens::finderBlue(); }
inline const TokenColor& ember() { return Tokens::finderBlue(); }
} // namespace Brand
