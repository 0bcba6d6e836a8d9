// The menu of a right click on the empty background of the browsing
// window's result area (the result grid, the code list, the canvas's recent
// grid): New Folder, Paste, the view, sort and grouping choices and Select
// All, acting through the window model, the clipboard and the file manager.
// GUI thread; a paste copies off the GUI thread and reports with a toast.
#pragma once

class QMenu;
class QWidget;
struct StudioWindowContext;

namespace StudioCanvasContextMenu {

// Builds the menu (the caller shows it and owns it).
QMenu* build(StudioWindowContext& context, QWidget* parent);

} // namespace StudioCanvasContextMenu
