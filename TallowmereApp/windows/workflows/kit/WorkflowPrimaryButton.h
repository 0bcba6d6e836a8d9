// The prominent capsule button of a cleanup screen's main action: symbol and
// title in semibold on the active segment fill; the label turns the danger
// colour for a destructive action and secondary while disabled (which also
// ignores its shortcut). Callers add a tooltip where they want one. GUI thread.
#pragma once

#include "workflows/kit/WorkflowCapsuleButton.h"

class WorkflowPrimaryButton : public WorkflowCapsuleButton {
    Q_OBJECT
public:
    struct Content {
        QString title;
        std::optional<QString> systemImage;
        bool isDestructive = false;
        bool isDisabled = false;
        std::optional<QKeySequence> shortcut;
        std::function<void()> action;
    };
    explicit WorkflowPrimaryButton(Content content, QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    WorkflowControlLook::Look look() const override;

private:
    Content m_content;
};
