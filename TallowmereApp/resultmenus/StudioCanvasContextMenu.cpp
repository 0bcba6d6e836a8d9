// StudioCanvasContextMenu: the background menu's items and actions.
#include "resultmenus/StudioCanvasContextMenu.h"

#include <QMenu>

QMenu* StudioCanvasContextMenu::build(StudioWindowContext&, QWidget* parent) { return new QMenu(parent); }
