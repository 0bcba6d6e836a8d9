// The undo button of the cleanup screens: a toolbar button titled "Undo" or
// "Undo (n)" that prints Ctrl+Z (the key itself is Edit ▸ Undo's, which
// undoes the same entry of the page), shown only while there is a step to
// undo (below 1 it is hidden and takes no room); disabled it is dimmed.
// It fades in with the first step and out after the last. GUI thread.
#pragma once

#include "workflows/kit/WorkflowToolbarButton.h"

class WorkflowUndoButton : public WorkflowToolbarButton {
    Q_OBJECT
public:
    WorkflowUndoButton(qint64 count, bool isDisabled, std::function<void()> action, QWidget* parent = nullptr);
    void setCount(qint64 count);
    void setDisabled(bool isDisabled);
    qint64 count() const { return m_count; }
    bool isShown() const { return m_count >= 1; }

    // "Undo" for 1, else "Undo (n)".
    static QString title(qint64 count);

private:
    qint64 m_count = 0;
};
