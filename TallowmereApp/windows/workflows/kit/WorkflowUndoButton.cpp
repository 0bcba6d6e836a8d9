// The undo button of the workflow kit.
#include "workflows/kit/WorkflowUndoButton.h"

#include "components/StringTable.h"

WorkflowUndoButton::WorkflowUndoButton(qint64 count, bool isDisabled, std::function<void()> action, QWidget* parent)
    : WorkflowToolbarButton(Content{title(1), QStringLiteral("arrow.uturn.backward"), false,
                                    QStringLiteral("Undo last action (⌘Z)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                    std::move(action)},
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
