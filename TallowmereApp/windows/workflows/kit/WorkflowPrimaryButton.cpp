// The primary button of the workflow kit.
#include "workflows/kit/WorkflowPrimaryButton.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"

// Turns a Content into the base class's Label, shortcut, enabled state and action. The constructor
// and later updates both go through setContent, and look() reads the stored content at paint time.
WorkflowPrimaryButton::WorkflowPrimaryButton(Content content, QWidget* parent) : WorkflowCapsuleButton(parent) {
    setContent(std::move(content));
}

void WorkflowPrimaryButton::setContent(Content content) {
    m_content = std::move(content);
    Label label;
    label.symbol = m_content.systemImage;
    label.symbolPixels = 11;
    label.title = StringTable::localized(m_content.title);
    label.titleFont = AppTypography::system(12, QFont::DemiBold, AppTypography::Design::standard, true);
    label.padding = 12;
    setLabel(label);
    setAccessibleName(*label.title);
    // With no shortcut given, the empty sequence removes the one left by earlier content.
    setShortcut(m_content.shortcut.value_or(QKeySequence()));
    setEnabled(!m_content.isDisabled);
    setAction(m_content.action);
}

WorkflowControlLook::Look WorkflowPrimaryButton::look() const {
    // Switched off by its content or by its screen (while work runs).
    return WorkflowControlLook::primary(m_content.isDisabled || !isEnabled(), m_content.isDestructive);
}
