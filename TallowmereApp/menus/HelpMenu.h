// The Help menu: shortcuts, feature guide and the issue report address.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class HelpMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
};
