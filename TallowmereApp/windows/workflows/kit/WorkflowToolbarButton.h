// The capsule buttons of the cleanup screens' bars: icon-only (36 × 32, the
// symbol in the mono icon colour) or icon with title (12 padding, the width
// of its content); the active state takes the segment fill. Inside a
// disabled container the label is secondary at 60 %. The help text is the
// tooltip and, without a title, the accessible name. GUI thread.
#pragma once

#include "workflows/kit/WorkflowCapsuleButton.h"

class WorkflowToolbarButton : public WorkflowCapsuleButton {
    Q_OBJECT
public:
    struct Content {
        std::optional<QString> title;
        QString systemImage;
        bool isActive = false;
        QString help;
        std::optional<QKeySequence> shortcut;
        std::function<void()> action;
    };
    explicit WorkflowToolbarButton(Content content, QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    WorkflowControlLook::Look look() const override;

private:
    Content m_content;
};
