// Ties the search panel to the application's inline player: the controller
// learns which row plays (its height and the now-playing bar follow it), the
// window resizes when the playing row changes, the root view redraws on
// every change of the player, and a "revealMediaPreview" notification that
// carries a result row selects that row. Lives as long as `owner`. GUI thread.
#pragma once

#include <functional>

class QObject;
class SearchPanelController;

namespace PanelPlaybackBinding {

void attach(SearchPanelController& controller, QObject* owner, std::function<void()> redraw);

} // namespace PanelPlaybackBinding
