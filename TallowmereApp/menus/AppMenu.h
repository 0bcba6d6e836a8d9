// The application menu ("Tallow"): about, settings, onboarding and the feature guide, updates, quit.
// Built once by MainMenuBuilder; GUI thread.
#pragma once

class MainMenuBuilder;
struct MenuSelectionFacts;
class QMenu;

class AppMenu {
public:
    static QMenu* make(MainMenuBuilder& builder);
};
