// Ending the run from anywhere: the quit command, the tray's Quit item, a
// signal and the debug scenarios all quit through here. Main thread.
#pragma once

namespace AppQuit {

// Ends the run: every open modal dialog is turned down first (each runs an
// event loop of its own that would hold the quit), then the application
// quits.
void quit();
// Turns down the modal dialogs on screen, the topmost first; how many.
int closeModalDialogs();

} // namespace AppQuit
