// The small building blocks of the look's surfaces: a frosted surface (the
// material's translucent tint; blended within the window it first blurs
// what the window shows behind it, blended behind the window it cannot see
// the desktop and shows the tint alone), the sidebar's background, the background of one
// sidebar row with hover, selection and drop-target states, and the
// suppression of a scroll area's scroll bars. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QObject>
#include <QWidget>

class QAbstractScrollArea;

enum class SurfaceMaterial { sidebar, hudWindow, ultraThin, regular };
enum class SurfaceBlending { behindWindow, withinWindow };

class VisualEffectBlur : public QWidget {
    Q_OBJECT
public:
    explicit VisualEffectBlur(SurfaceMaterial material, QWidget* parent = nullptr,
                              SurfaceBlending blending = SurfaceBlending::behindWindow);
    void setMaterial(SurfaceMaterial material);
    void setBlending(SurfaceBlending blending);
    SurfaceMaterial material() const { return m_material; }
    SurfaceBlending blending() const { return m_blending; }
    static TokenColor tint(SurfaceMaterial material);
    // The blur radius, in pixels, of what shows through a surface blended
    // within the window.
    static constexpr double blurRadius = 14;

    // Paints the frosted surface of `widget` inside `shape` (widget
    // coordinates): within the window, a blur of the window's content
    // behind the widget (the widget and its children left out), then the
    // tint. Any widget can draw its background this way.
    static void paintFrosted(QPainter& painter, QWidget* widget, const QPainterPath& shape, SurfaceMaterial material,
                             SurfaceBlending blending);
    // True while a surface renders the window behind it: a surface painted
    // then draws nothing, so nothing painted then may be kept for later.
    static bool isGrabbingBackdrop();
    // A blur of `image` of about `radius` pixels (three box passes on a
    // quarter-size copy: cheap enough to run on every paint of a small
    // surface).
    static QImage blurred(const QImage& image, double radius);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SurfaceMaterial m_material;
    SurfaceBlending m_blending;
};

class FinderSidebarBackground : public VisualEffectBlur {
    Q_OBJECT
public:
    explicit FinderSidebarBackground(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// What a sidebar row's background shows for its four inputs.
struct SidebarRowLook {
    TokenColor baseFill;
    std::optional<TokenColor> hoverBorder;     // 0.5 pt, primary at 0.04
    bool selectionLayer = false;               // primary 0.13 fill, 0.06 border
    double seconds = 0.12;                     // every change eases out this long
    bool operator==(const SidebarRowLook&) const = default;
};

class StudioSidebarRowBackground : public QWidget {
    Q_OBJECT
public:
    explicit StudioSidebarRowBackground(double cornerRadius = 6, QWidget* parent = nullptr);
    void setState(bool isSelected, bool isHovered, bool isDropTarget);
    static SidebarRowLook look(bool isSelected, bool isHovered, bool isDropTarget, bool reduceMotion);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_radius;
    bool m_selected = false, m_hovered = false, m_dropTarget = false;
};

// Keeps the scroll bars of a scroll area hidden: set now, and again after
// every layout pass of the area, since hosts may switch them back on.
class ScrollerSuppression : public QObject {
    Q_OBJECT
public:
    // Installs itself on `area` (owned by it). A null area changes nothing.
    static ScrollerSuppression* install(QAbstractScrollArea* area);
    void suppress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ScrollerSuppression(QAbstractScrollArea* area);
    QAbstractScrollArea* m_area;
};
