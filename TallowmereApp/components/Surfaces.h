// The small building blocks of the look's surfaces: a frosted surface (the
// stand-in for the system's visual-effect material: a translucent fill of
// the material's tint), the sidebar's background, the background of one
// sidebar row with hover, selection and drop-target states, and the
// suppression of a scroll area's scroll bars. GUI thread.
#pragma once

#include "components/DesignTokens.h"

#include <QObject>
#include <QWidget>

class QAbstractScrollArea;

enum class SurfaceMaterial { sidebar, hudWindow, ultraThin, regular };

class VisualEffectBlur : public QWidget {
    Q_OBJECT
public:
    explicit VisualEffectBlur(SurfaceMaterial material, QWidget* parent = nullptr);
    void setMaterial(SurfaceMaterial material);
    SurfaceMaterial material() const { return m_material; }
    static TokenColor tint(SurfaceMaterial material);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SurfaceMaterial m_material;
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
