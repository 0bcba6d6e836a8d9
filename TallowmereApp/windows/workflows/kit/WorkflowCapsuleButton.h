// The painted capsule under the workflow kit's buttons: an optional symbol
// and an optional title 4 apart, centred, with side padding, on a capsule
// (or a circle when there is no title and the width equals the height)
// filled and bordered by the subclass's look. The width follows the label
// unless fixed; the button never takes focus and presses with the tactile
// feel (0.96, 0.88). GUI thread.
#pragma once

#include "components/TactileButton.h"
#include "components/WorkflowControlLook.h"

#include <QFont>
#include <QKeySequence>
#include <functional>
#include <optional>

class WorkflowCapsuleButton : public TactileButton {
    Q_OBJECT
public:
    struct Label {
        std::optional<QString> symbol;
        double symbolPixels = 11;
        std::optional<QString> title;
        QFont titleFont;
        int padding = 0;  // left and right, with a title
        int height = WorkflowControlLook::barHeight;
        std::optional<int> fixedWidth;
    };
    static int widthFor(const Label& label);
    const Label& label() const { return m_label; }

    // What the action runs: a click or the shortcut.
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    virtual WorkflowControlLook::Look look() const = 0;

protected:
    explicit WorkflowCapsuleButton(QWidget* parent);
    void setLabel(Label label);
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void paintLabel(QPainter& painter, const QRectF& rect) const;

    Label m_label;
    std::function<void()> m_action;
};
