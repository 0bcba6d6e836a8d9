// Draws one state screen of the panel (a PanelRootRules::StateScreen):
// centred with 32 of padding, a 32-pixel spinner while loading or else the
// symbol (32, light, secondary), a 200-wide bar for a progress fraction, the
// title, the message (at most 420 wide) and the action button, prominent or
// bordered. The action is handed back by kind for the host to run.
// GUI thread.
#pragma once

#include "panel/PanelRootRules.h"

#include <QWidget>
#include <functional>

class ChromeStateScreen : public QWidget {
    Q_OBJECT
public:
    ChromeStateScreen(PanelRootRules::StateScreen screen, std::function<void(PanelRootRules::ScreenAction)> run,
                      QWidget* parent = nullptr);
    const PanelRootRules::StateScreen& screen() const { return m_screen; }

private:
    PanelRootRules::StateScreen m_screen;
};
