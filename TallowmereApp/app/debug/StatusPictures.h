// The two picture sheets a development run draws without a window scenario:
// every state of the status icon side by side ("-debugIcon FILE.png") and
// the status menu's header ("-debugMenuView FILE.png"). Each gives the line
// the run logs. Main thread.
#pragma once

#include <QString>
#include <optional>
#include <vector>

class AppModel;

namespace StatusPictures {

struct IconState {
    std::optional<double> progress;
    bool paused = false;
    bool update = false;
};
// The seven states of the sheet, left to right.
const std::vector<IconState>& iconStates();

// A 504 x 72 pixel PNG: the states as 72-pixel cells on white.
// "icon: <file>"; "icon: <file> not written" when the file could not be written.
QString drawIcons(const QString& file);

// The status menu's header (the status line, its detail and the progress
// bar over `model`) in a window never shown, with rounded corners of 6:
// "snapshot: menu header → <file>", or "snapshot of menu header failed: "
// and the failure.
QString drawMenuHeader(AppModel& model, const QString& file);

} // namespace StatusPictures
