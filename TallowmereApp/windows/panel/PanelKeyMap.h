// The search panel's keyboard commands: which key, with which exact set of
// modifiers, in which state of the panel, runs which command. Three tables,
// tried in this order: the quick-action menu's keys while it is open, the
// clipboard history's keys while it is shown, else the normal panel's rows
// (navigation, marks, views, Escape, Return, Space and the letter shortcuts
// that act on results). Keys are the Linux ones: Ctrl where the other
// platform says Command, Alt for Option, Meta for Control.
//
// A key the map does not consume goes on to the search field. Keys that edit
// the field's text stay with the field while the user is typing there: Ctrl+C
// copies the selected text, Ctrl+Z undoes typing, and Ctrl+Backspace deletes
// a word, never trashing a result, unless the user has moved to the rows or
// marked some.
//
// Pure: a key press and the panel's state in, a command out. Called by the
// controller's key handler for every key press while the panel is shown.
#pragma once

#include "panel/PanelCommand.h"
#include "panel/PanelKeyPress.h"
#include "panel/PanelKeyState.h"

#include <QList>
#include <QString>

struct PanelKeyOutcome {
    PanelCommand command = PanelCommand::none;
    bool consumed = false;
    int argument = 0;
    // Return records the trimmed query in the recent searches first.
    bool recordSearch = false;
    // selectJustLanded: open the just-landed drawer first.
    bool opensDrawer = false;

    bool operator==(const PanelKeyOutcome&) const = default;
};

// One binding of the normal panel, for the keyboard help and hints.
struct PanelKeyBinding {
    QString keys;  // Linux form: "Ctrl+Alt+D"
    PanelCommand command = PanelCommand::none;
    QString what;  // a short description
};

namespace PanelKeyMap {

PanelKeyOutcome handle(const PanelKeyPress& press, const PanelKeyState& state);

// The letter shortcuts and navigation keys of the normal panel, in the order
// the key map tries them.
const QList<PanelKeyBinding>& bindings();

} // namespace PanelKeyMap
