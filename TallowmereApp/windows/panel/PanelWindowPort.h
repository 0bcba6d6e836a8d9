// The panel window as its controller drives it: visibility, key status,
// frame, fading and focus. SearchPanelWindow is the live one; tests use a
// recording fake, so the controller's lifecycle runs without a display.
#pragma once

#include <QRectF>
#include <functional>
#include <optional>

class PanelWindowPort {
public:
    virtual ~PanelWindowPort() = default;
    virtual bool isVisible() const = 0;
    // Holds the keyboard focus.
    virtual bool isKey() const = 0;
    // A sheet (a dialog of the panel) is attached.
    virtual bool hasSheet() const = 0;
    virtual bool hasChildWindows() const = 0;
    virtual QRectF frame() const = 0;
    virtual void setFrame(const QRectF& frame, bool animated) = 0;
    // The visible frame of the screen the window is on.
    virtual std::optional<QRectF> screenFrame() const = 0;
    // Puts the window on screen, fades it in and gives it the keyboard.
    virtual void present() = 0;
    // Takes the keyboard back for the panel.
    virtual void makeKey() = 0;
    // Fades out and calls `done` when the fade has ended (not when cancelled
    // by present()); the caller then orders the window out with orderOut().
    virtual void fadeOut(std::function<void()> done) = 0;
    virtual void orderOut() = 0;
    virtual void setIgnoresMouse(bool ignores) = 0;
    // Focuses the search field; selects its text when asked.
    virtual void focusField(bool selectAll) = 0;
    // The search field has a selection of at least one character.
    virtual bool fieldHasSelection() const = 0;
    // Another window of the application holds the keyboard and belongs with
    // the panel (its menus, preview window, dialogs and their children).
    virtual bool keyWindowRelated() const { return false; }
    // The application's key or modal window is a file dialog.
    virtual bool keyWindowIsFileDialog() const { return false; }
};
