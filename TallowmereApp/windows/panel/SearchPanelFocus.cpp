// The search panel's answers to focus changes and menus while it is shown:
// the window and the application report events here, PanelFocusTracker
// decides, and the controller hides the panel or takes the keyboard back.
// Decisions the rules defer by one turn of the event loop go through the
// panel's clock.
#include "panel/SearchPanelController.h"

#include "panel/PanelGeometry.h"
#include "prefs/GeneralPreferences.h"
#include "previews/QuickLookCoordinator.h"

namespace {
PanelFocusTracker::Panel stateOf(const PanelWindowPort* window, bool fading, double shownAt, double now,
                                 bool previewVisible)
{
    PanelFocusTracker::Panel panel;
    if (window) {
        panel.visible = window->isVisible();
        panel.isKey = window->isKey();
        panel.hasSheet = window->hasSheet();
        panel.hasChildWindows = window->hasChildWindows();
    }
    panel.fading = fading;
    panel.previewVisible = previewVisible;
    panel.secondsSinceShown = now - shownAt;
    panel.dismissOnBlur = GeneralPreferences::dismissOnBlur();
    return panel;
}
} // namespace

void SearchPanelController::applyFocusAction(PanelFocusTracker::Action action)
{
    switch (action) {
    case PanelFocusTracker::Action::none: return;
    case PanelFocusTracker::Action::hide: hide(); return;
    case PanelFocusTracker::Action::makeKey:
        if (m_window) m_window->makeKey();
        return;
    }
}

void SearchPanelController::contextMenuWillOpen()
{
    if (!m_focus.willOpen(stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible()))) return;
    auto alive = m_alive;
    m_clock.after(0, std::make_shared<PanelTask>(), [this, alive] {
        if (*alive) m_focus.willOpenSettled();
    });
}

void SearchPanelController::menuBeganTracking()
{
    m_focus.beganTracking(stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible()));
}

void SearchPanelController::menuSentAction() { m_focus.sentAction(); }

void SearchPanelController::menuEndedTracking(bool escapeKeyDown, bool pointerInsidePanel)
{
    if (!m_focus.endedTracking()) return;
    auto alive = m_alive;
    m_clock.after(0, std::make_shared<PanelTask>(), [this, alive, escapeKeyDown, pointerInsidePanel] {
        if (!*alive) return;
        const auto panel = stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible());
        // Another window of ours holding the keyboard is reported through
        // windowBecameKey; here only the panel's own state counts.
        const bool otherKey = m_window && m_window->keyWindowRelated();
        applyFocusAction(m_focus.menuEndDecision(panel, otherKey, otherKey, escapeKeyDown, pointerInsidePanel));
    });
}

void SearchPanelController::applicationResignedActive()
{
    if (!m_window || !m_window->isVisible()) return;
    applyFocusAction(m_focus.applicationResignedActive(
        stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible()),
        m_window->keyWindowIsFileDialog()));
}

void SearchPanelController::panelResignedKey()
{
    auto alive = m_alive;
    m_clock.after(0, std::make_shared<PanelTask>(), [this, alive] {
        if (!*alive || !m_window) return;
        // A click into the preview window, a dialog of the panel or its
        // menus keeps the panel up.
        const bool related = m_window->keyWindowRelated() || m_window->keyWindowIsFileDialog();
        applyFocusAction(m_focus.panelResignedKey(
            stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible()), related));
    });
}

void SearchPanelController::windowBecameKey(bool related)
{
    if (!m_window || !m_window->isVisible() || m_fading) return;
    applyFocusAction(
        m_focus.windowBecameKey(stateOf(m_window.get(), m_fading, m_shownAt, m_clock.monotonic(), quickLook().isVisible()), related));
}

void SearchPanelController::activeScreenChanged()
{
    if (!m_window || !m_window->isVisible()) return;
    const QRectF screen = m_host.targetScreenFrame().value_or(PanelGeometry::fallbackScreen());
    m_window->setFrame(PanelGeometry::placement(screen, desiredHeight()), false);
}
