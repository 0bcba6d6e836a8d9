// The press feedback shared by the sidebar's buttons (item rows, tag rows,
// the footer's settings button): while pressed, the label shrinks to 98.5 %
// about its centre (not under reduce motion) and is drawn at 90 % opacity;
// otherwise it is drawn unchanged. Called at the top of a button's paint
// event, before anything of the label is drawn. GUI thread.
#pragma once

#include <QRectF>

class QPainter;

namespace SidebarButtonStyle {

inline constexpr double pressedScale = 0.985;
inline constexpr double pressedOpacity = 0.9;

// The scale the label is drawn at.
double scale(bool pressed, bool reduceMotion);
double opacity(bool pressed);
// Sets the painter's opacity and transform for a label inside `bounds`.
void apply(QPainter& painter, const QRectF& bounds, bool pressed, bool reduceMotion);

} // namespace SidebarButtonStyle
