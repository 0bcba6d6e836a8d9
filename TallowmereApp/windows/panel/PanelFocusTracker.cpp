// Focus-loss and context-menu rules of the search panel.
#include "panel/PanelFocusTracker.h"

// Follows one context menu through four flags and uses them to decide whether a focus change hides
// the panel, hands the keyboard back to it or does nothing. The usual order of calls is willOpen,
// beganTracking, possibly sentAction, endedTracking and then menuEndDecision. While a menu is
// tracked or its decision is still due, menuBusy() holds and the three focus-loss rules answer
// none. Those rules are const; the menu calls and reset() change the flags.
bool PanelFocusTracker::willOpen(const Panel& panel)
{
    if (!panel.visible || panel.fading) return false;
    m_tracking = true;
    m_beginSeen = false;
    m_sent = false;
    return true;
}

void PanelFocusTracker::willOpenSettled()
{
    // A menu announced but never begun must not suspend the focus rules.
    if (m_tracking && !m_beginSeen) m_tracking = false;
}

void PanelFocusTracker::beganTracking(const Panel& panel)
{
    if (!panel.visible || panel.fading) return;
    // A menu that was not announced, or that willOpenSettled already dropped, counts only if the
    // panel holds the keyboard.
    if (!m_tracking && !panel.isKey) return;
    m_tracking = true;
    m_beginSeen = true;
    m_sent = false;
}

void PanelFocusTracker::sentAction()
{
    // Also accepts an action that arrives after endedTracking, because m_awaiting keeps menuBusy()
    // true until the decision is taken.
    if (menuBusy()) m_sent = true;
}

bool PanelFocusTracker::endedTracking()
{
    if (!m_tracking) return false;
    m_tracking = false;
    // Takes over from m_tracking, so the focus rules stay suspended between the menu's close and
    // menuEndDecision.
    m_awaiting = true;
    m_beginSeen = false;
    return true;
}

PanelFocusTracker::Action PanelFocusTracker::menuEndDecision(const Panel& panel, bool otherKeyWindow,
                                                             bool otherKeyRelated, bool escapeKeyDown,
                                                             bool pointerInsidePanel)
{
    // Cleared before the early returns below; left set, it would keep the focus rules suspended
    // after this menu.
    m_awaiting = false;
    const bool sent = m_sent;
    m_sent = false;
    if (!panel.visible || panel.fading || panel.hasSheet || panel.previewVisible) return Action::none;
    if (otherKeyWindow) {
        if (otherKeyRelated) return Action::none;
        return panel.dismissOnBlur ? Action::hide : Action::none;
    }
    if (sent || escapeKeyDown || pointerInsidePanel) {
        return panel.isKey || panel.hasChildWindows ? Action::none : Action::makeKey;
    }
    return panel.dismissOnBlur && !panel.isKey ? Action::hide : Action::none;
}

PanelFocusTracker::Action PanelFocusTracker::applicationResignedActive(const Panel& panel, bool keyIsFileDialog) const
{
    if (!panel.dismissOnBlur || menuBusy()) return Action::none;
    if (panel.hasSheet || keyIsFileDialog) return Action::none;
    // The limit itself counts as old enough: 0.35 s hides, 0.34 s does not.
    return panel.secondsSinceShown >= oldEnough ? Action::hide : Action::none;
}

PanelFocusTracker::Action PanelFocusTracker::panelResignedKey(const Panel& panel, bool keyWindowRelated) const
{
    if (!panel.dismissOnBlur || menuBusy()) return Action::none;
    if (!panel.visible || panel.isKey || panel.hasSheet || keyWindowRelated || panel.previewVisible)
        return Action::none;
    return panel.secondsSinceShown >= oldEnough ? Action::hide : Action::none;
}

PanelFocusTracker::Action PanelFocusTracker::windowBecameKey(const Panel& panel, bool related) const
{
    // Applies whatever the dismiss-on-blur preference says.
    if (menuBusy() || related) return Action::none;
    return panel.secondsSinceShown < regainWithin ? Action::makeKey : Action::hide;
}

void PanelFocusTracker::reset()
{
    m_tracking = false;
    m_awaiting = false;
    m_beginSeen = false;
    m_sent = false;
}
