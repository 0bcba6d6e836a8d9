// The floating search panel's window: a frameless, always-on-top tool window
// 780 points wide with a rounded translucent surface, which the controller
// sizes, places, fades and focuses. On X11 (and XWayland) it floats above
// other windows, stays out of the task bar and window cycle, and only takes
// the keyboard when the controller presents it. On a pure Wayland session the
// compositor decides stacking, placement and focus; `waylandLimitations`
// names what the panel cannot do there.
//
// It also reports focus changes to the controller: losing the keyboard,
// another window of ours taking it, the application going inactive, and a
// switch of virtual desktop (the panel follows to the new one). Under a
// compositing manager the window is larger than the panel by `shadowMargin`
// on every side and draws the panel's soft shadow there; without one, the
// window is the panel's rounded shape alone (a shadow would be opaque).
#pragma once

#include "panel/PanelWindowPort.h"

#include <QPointer>
#include <memory>
#include <QWidget>

class QLineEdit;
class QPropertyAnimation;
class SearchPanelController;
class X11DesktopWatch;

class SearchPanelWindow final : public QWidget, public PanelWindowPort {
    Q_OBJECT
public:
    explicit SearchPanelWindow(SearchPanelController& controller);
    ~SearchPanelWindow() override;

    // The root view shown in the panel (it fills the rounded surface).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The header's search field, which show() focuses.
    void setSearchField(QLineEdit* field);

    // What the panel cannot do on this session's platform; empty on xcb.
    static QStringList waylandLimitations();

    // PanelWindowPort
    bool isVisible() const override;
    bool isKey() const override;
    bool hasSheet() const override;
    bool hasChildWindows() const override;
    QRectF frame() const override;
    void setFrame(const QRectF& frame, bool animated) override;
    std::optional<QRectF> screenFrame() const override;
    void present() override;
    void makeKey() override;
    void fadeOut(std::function<void()> done) override;
    void orderOut() override;
    void setIgnoresMouse(bool ignores) override;
    void focusField(bool selectAll) override;
    bool fieldHasSelection() const override;
    bool keyWindowRelated() const override;
    bool keyWindowIsFileDialog() const override;

    // The room kept around the panel for its shadow; 0 without compositing.
    int shadowMargin() const { return m_margin; }
    // Whether the panel is still growing or shrinking to its last frame.
    bool isResizing() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool belongsToPanel(QWindow* window) const;
    QRect panelRect() const;

    SearchPanelController& m_controller;
    QPointer<QWidget> m_content;
    QPointer<QLineEdit> m_field;
    QPropertyAnimation* m_fade = nullptr;
    QPropertyAnimation* m_resize = nullptr;
    std::unique_ptr<X11DesktopWatch> m_desktops;
    int m_margin = 0;
};
