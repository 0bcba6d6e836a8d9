// The small capsule buttons inside list rows: 26 high, 8 padding around a
// symbol and title in 11 pt medium, or a 26 × 26 circle with a secondary
// symbol alone. No shortcut; the help is the tooltip and, without a title,
// the accessible name. GUI thread.
#pragma once

#include "workflows/kit/WorkflowCapsuleButton.h"

class WorkflowRowActionButton : public WorkflowCapsuleButton {
    Q_OBJECT
public:
    struct Content {
        std::optional<QString> title;
        QString systemImage;
        QString help;
        std::function<void()> action;
    };
    explicit WorkflowRowActionButton(Content content, QWidget* parent = nullptr);
    void setContent(Content content);
    const Content& content() const { return m_content; }
    WorkflowControlLook::Look look() const override;

private:
    Content m_content;
};
