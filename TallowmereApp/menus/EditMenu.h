// The Edit menu: undo of file operations, the standard text commands, Copy Special and select all.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class EditMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
};
