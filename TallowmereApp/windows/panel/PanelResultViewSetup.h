// What the panel's two result views (the list and the card grid) share of
// their viewport: pointer events handed to the panel's gestures, the fade
// between list and grid, repaints on the shield's switches, thumbnails kept
// for listed cells only, and one set-up with the result scroll bar. GUI
// thread.
#pragma once

#include "components/StudioAnimation.h"

#include <QPoint>
#include <functional>
#include <optional>

class PanelEntryModel;
class PanelGestures;
class PanelViewState;
class QAbstractItemView;
class QEvent;
class QWidget;
class ThumbnailSlots;

namespace PanelResultViewSetup {

// Hands a result view's viewport pointer events to `gestures` and sets the
// hovered entry through `hover` (given the pointer, or none when it left);
// answers whether the event was taken.
bool routePointer(QEvent* event, PanelGestures& gestures, const std::function<void(std::optional<QPoint>)>& hover);

// The result views' switch between list and grid: the view shown now fades
// in when the last result view shown over `state` was the other kind (an
// ease-in-out of 0.15 s, a 0.05 s ease-out under reduce motion, read now);
// a first view shows at once. Answers the motion run, if any.
enum class ResultViewKind { list, grid };
std::optional<MotionSpec> fadeInAfterSwitch(QWidget* view, PanelViewState& state, ResultViewKind kind);

// Repaints `viewport` whenever the privacy shield or one of its aspects is
// switched.
void repaintOnShieldChanges(QWidget* viewport, const PanelViewState& state);
// Forgets the thumbnail loads of cells that `model` no longer lists.
void keepLiveThumbnails(ThumbnailSlots& thumbnails, const PanelEntryModel& model);
// What the result views share: no selection, focus or editing of their own,
// pixel scrolling by `wheelStep` points, no frame, no horizontal scroll bar,
// a see-through background, pointer tracking, and a vertical scroll bar in
// the panel's appearance.
void setUpResultView(QAbstractItemView* view, int wheelStep);

} // namespace PanelResultViewSetup
