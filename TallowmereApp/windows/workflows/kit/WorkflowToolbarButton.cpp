// The toolbar button of the workflow kit.
#include "workflows/kit/WorkflowToolbarButton.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"

using StringTable::localized;

WorkflowToolbarButton::WorkflowToolbarButton(Content content, QWidget* parent) : WorkflowCapsuleButton(parent) {
    setContent(std::move(content));
}

void WorkflowToolbarButton::setContent(Content content) {
    m_content = std::move(content);
    const bool hasTitle = m_content.title.has_value();
    Label label;
    label.symbol = m_content.systemImage;
    label.symbolPixels = WorkflowControlLook::toolbarSymbolPixels(hasTitle);
    if (hasTitle) label.title = localized(*m_content.title);
    label.titleFont = AppTypography::system(12, QFont::Medium, AppTypography::Design::standard, true);
    label.padding = 12;
    if (!hasTitle) label.fixedWidth = WorkflowControlLook::iconOnlyWidth;
    setLabel(label);
    setToolTip(localized(m_content.help));
    setAccessibleName(hasTitle ? *label.title : localized(m_content.help));
    setShortcut(m_content.shortcut.value_or(QKeySequence()));
    setAction(m_content.action);
}

WorkflowControlLook::Look WorkflowToolbarButton::look() const {
    return WorkflowControlLook::toolbar(isEnabled(), m_content.isActive, m_content.title.has_value());
}
