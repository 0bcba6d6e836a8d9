// The panel's state screens over the shared state view.
#include "panel/ChromeStateScreen.h"

#include "components/StatusStateView.h"
#include "panel/ChromeSpinner.h"

#include <QVBoxLayout>

// Turns a screen description into a centred small spinner, a StatusStateView or, for other kinds,
// an empty column. It is built once, so a new description needs a new widget, and m_view is
// assigned only on the StatusStateView path.
ChromeStateScreen::ChromeStateScreen(PanelRootRules::StateScreen screen,
                                     std::function<void(PanelRootRules::ScreenAction)> run, QWidget* parent)
    : QWidget(parent), m_screen(std::move(screen)) {
    using Kind = PanelRootRules::StateScreen::Kind;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_screen.kind == Kind::smallSpinner) {
        column->addStretch(1);
        column->addWidget(new ChromeSpinner(16), 0, Qt::AlignHCenter);
        column->addStretch(1);
        return;
    }
    if (m_screen.kind != Kind::screen) return;
    StatusState state;
    // An empty symbol leaves the one StatusState starts with.
    if (!m_screen.symbol.isEmpty()) state.symbol = m_screen.symbol;
    state.title = m_screen.title;
    state.message = m_screen.message;
    if (!m_screen.actionTitle.isEmpty()) {
        state.actionTitle = m_screen.actionTitle;
        const auto action = m_screen.action;
        // Copies both values, as the callback outlives the constructor's parameters.
        state.action = [run, action] {
            // Calling an empty std::function would throw; here the click does nothing.
            if (run) run(action);
        };
    }
    state.isProminentAction = m_screen.isProminentAction;
    state.isLoading = m_screen.isLoading;
    state.progress = m_screen.progress;
    m_view = new StatusStateView(std::move(state));
    column->addWidget(m_view, 1);
}
