// The undo button of the workflow kit.
#include "workflows/kit/WorkflowUndoButton.h"

#include "components/StringTable.h"

WorkflowUndoButton::WorkflowUndoButton(qint64 count, bool isDisabled, std::function<void()> action, QWidget* parent)
    // The key is printed, not bound: Ctrl+Z is Edit ▸ Undo's alone, which
    // undoes the page's newest entry (the one this button undoes); a second
    // binding would make the key ambiguous and then neither would run.
    : WorkflowToolbarButton(Content{title(1), QStringLiteral("arrow.uturn.backward"), false,
                                    QStringLiteral("Undo last action (⌘Z)"), std::nullopt, std::move(action)},
                            parent) {
    setDisabled(isDisabled);
    setCount(count);
}

QString WorkflowUndoButton::title(qint64 count) {
    if (count == 1) return StringTable::localized(QStringLiteral("Undo"));
    return StringTable::formatted(QStringLiteral("Undo (%lld)"), {count});
}

void WorkflowUndoButton::setCount(qint64 count) {
    const bool wasShown = isShown();
    m_count = count;
    if (isShown()) {
        Content next = content();
        next.title = title(count);
        setContent(next);
    }
    if (isShown() != wasShown || isHidden() == isShown()) setVisible(isShown());
}

void WorkflowUndoButton::setDisabled(bool isDisabled) {
    setEnabled(!isDisabled);
}
