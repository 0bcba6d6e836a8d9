// The row button of the workflow kit.
#include "workflows/kit/WorkflowRowActionButton.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"

using StringTable::localized;

// Maps a row's Content onto the base class's Label, for the constructor and later updates alike.
// The presence of a title decides the width, the accessible name and, through look(), the colours.
WorkflowRowActionButton::WorkflowRowActionButton(Content content, QWidget* parent) : WorkflowCapsuleButton(parent) {
    setContent(std::move(content));
}

void WorkflowRowActionButton::setContent(Content content) {
    m_content = std::move(content);
    const bool hasTitle = m_content.title.has_value();
    Label label;
    label.symbol = m_content.systemImage;
    label.symbolPixels = 11;
    if (hasTitle) label.title = localized(*m_content.title);
    label.titleFont = AppTypography::system(11, QFont::Medium);
    label.padding = 8;
    label.height = WorkflowControlLook::rowHeight;
    // Width equal to height, with no title, is the condition on which setLabel picks the circle
    // shape.
    if (!hasTitle) label.fixedWidth = WorkflowControlLook::rowHeight;
    setLabel(label);
    setToolTip(localized(m_content.help));
    setAccessibleName(hasTitle ? *label.title : localized(m_content.help));
    setAction(m_content.action);
}

WorkflowControlLook::Look WorkflowRowActionButton::look() const {
    return WorkflowControlLook::rowAction(m_content.title.has_value());
}
