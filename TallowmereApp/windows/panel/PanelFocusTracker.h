// The search panel's rules for losing the focus: when switching to another
// window or application hides the panel, when a window that grabs the focus
// right after the panel opened gives it back, and how a context menu opened
// over the panel suspends all of that until the menu has closed. Pure state
// and decisions; the controller feeds it the window system's events and
// carries out the action it answers. Main thread only.
#pragma once

class PanelFocusTracker {
public:
    enum class Action { none, hide, makeKey };

    // The panel as an event finds it.
    struct Panel {
        bool visible = false;
        bool fading = false;
        bool isKey = false;
        bool hasSheet = false;
        bool hasChildWindows = false;
        bool previewVisible = false;
        double secondsSinceShown = 0;
        bool dismissOnBlur = true;
    };

    // A focus loss hides the panel only once it has been up this long.
    static constexpr double oldEnough = 0.35;
    // A window that takes the focus sooner than this gives it back.
    static constexpr double regainWithin = 0.5;

    // Context-menu tracking. `willOpen` and `endedTracking` answer whether a
    // decision is due on the next turn of the event loop.
    bool willOpen(const Panel& panel);
    void willOpenSettled();
    void beganTracking(const Panel& panel);
    void sentAction();
    bool endedTracking();
    // The decision after a menu closed. `otherKeyWindow`: a window other than
    // the panel holds the keyboard; `otherKeyRelated`: it belongs with the
    // panel (dialog, preview, child).
    Action menuEndDecision(const Panel& panel, bool otherKeyWindow, bool otherKeyRelated, bool escapeKeyDown,
                           bool pointerInsidePanel);

    // Focus-loss rules.
    Action applicationResignedActive(const Panel& panel, bool keyIsFileDialog) const;
    Action panelResignedKey(const Panel& panel, bool keyWindowRelated) const;
    Action windowBecameKey(const Panel& panel, bool related) const;

    // hide() forgets every menu.
    void reset();

    bool isTrackingContextMenu() const { return m_tracking; }
    bool isAwaitingMenuAction() const { return m_awaiting; }
    bool contextMenuBeginSeen() const { return m_beginSeen; }
    bool contextMenuDidSendAction() const { return m_sent; }

private:
    bool menuBusy() const { return m_tracking || m_awaiting; }
    bool m_tracking = false;
    bool m_awaiting = false;
    bool m_beginSeen = false;
    bool m_sent = false;
};
