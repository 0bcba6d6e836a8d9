// A rounded surface behind a sheet's cards, fields, chips and banners: a fill
// and an inner border, each a colour token at an opacity, with a corner
// radius or capsule ends. Children are laid out on it as on any widget; the
// colours resolve for the current appearance at each paint. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QWidget>

struct SurfaceLook {
    TokenColor fill;
    double fillOpacity = 1.0;
    TokenColor border;
    double borderOpacity = 0.0;
    double borderWidth = 0.5;
    double radius = 8;
    bool capsule = false;

    // The card look of the sheets: control surface, a hairline of the primary
    // colour at 8 %.
    static SurfaceLook card(double radius = 8);
    // A fill and an edge of one tint (banners): `tint` at `fill` and `edge`.
    static SurfaceLook tinted(const TokenColor& tint, double fill, double edge, double radius = 8);
    bool operator==(const SurfaceLook&) const = default;
};

class ToolSurface : public QWidget {
    Q_OBJECT
public:
    explicit ToolSurface(SurfaceLook look = SurfaceLook::card(), QWidget* parent = nullptr);
    const SurfaceLook& look() const { return m_look; }
    void setLook(const SurfaceLook& look);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SurfaceLook m_look;
};

// Enables or disables a button and dims its drawing while disabled (the
// shared action buttons draw no disabled look of their own).
void setButtonEnabled(QWidget* button, bool enabled);
