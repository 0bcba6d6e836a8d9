// Shows one state screen of the panel (a PanelRootRules::StateScreen): a
// shared StatusStateView for a screen, a small spinner alone between two
// flexible spaces, or nothing (the blank area). The action is handed back by
// kind for the host to run. GUI thread.
#pragma once

#include "panel/PanelRootRules.h"

#include <QWidget>
#include <functional>

class StatusStateView;

class ChromeStateScreen : public QWidget {
    Q_OBJECT
public:
    ChromeStateScreen(PanelRootRules::StateScreen screen, std::function<void(PanelRootRules::ScreenAction)> run,
                      QWidget* parent = nullptr);
    const PanelRootRules::StateScreen& screen() const { return m_screen; }
    // The shared state view, none for the spinner and the blank area.
    StatusStateView* statusView() const { return m_view; }

private:
    PanelRootRules::StateScreen m_screen;
    StatusStateView* m_view = nullptr;
};
