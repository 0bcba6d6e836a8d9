// The small controls of the browsing window's toolbars, headers and
// inspector drawers: the inspector toggle and refresh capsules (36 × 32,
// pressed feel, never focused, with Shift+Ctrl+P and Ctrl+R), the
// view-options menu label (hover-aware; the host wraps it in its menu), the
// primary action pill of a header, and the small round close button. They
// own no data: the toggle shows the host's `isPresented` and asks for its
// negation; the rest call back. GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "components/TactileButton.h"

#include <optional>

class StudioInspectorToggleButton : public TactileButton {
    Q_OBJECT
public:
    StudioInspectorToggleButton(bool isPresented, const QString& tooltip, QWidget* parent = nullptr);
    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    // The drawer's change: ease-out 0.05 s under reduce motion, else a
    // spring of response 0.22 s and damping 1.0.
    static MotionSpec toggleMotion(bool reduceMotion);

Q_SIGNALS:
    // The binding's new value (the negation of the shown one), from a click
    // or the shortcut.
    void presentedChanged(bool presented);

private:
    void toggle();
    bool m_presented;
};

class StudioRefreshButton : public TactileButton {
    Q_OBJECT
public:
    StudioRefreshButton(const QString& tooltip, std::function<void()> action, QWidget* parent = nullptr);
};

class StudioViewOptionsMenuLabel : public TactileButton {
    Q_OBJECT
public:
    explicit StudioViewOptionsMenuLabel(bool isActive, QWidget* parent = nullptr);
    void setActive(bool active);

    struct Look {
        TokenColor grid;
        TokenColor chevron;
        TokenColor fill;
        bool operator==(const Look&) const = default;
    };
    static Look look(bool isActive, bool isHovered);

private:
    bool m_active;
};

class StudioPrimaryActionPill : public TactileButton {
    Q_OBJECT
public:
    StudioPrimaryActionPill(const QString& title, std::optional<QString> icon, bool disabled, std::function<void()> action,
                            QWidget* parent = nullptr);
    static int widthFor(const QString& title, const std::optional<QString>& icon);
};

class StudioInspectorCloseButton : public TactileButton {
    Q_OBJECT
public:
    StudioInspectorCloseButton(const QString& tooltip, std::function<void()> action, QWidget* parent = nullptr);
};
