// When the user last edited each text field (a line edit, a text edit, a
// plain text edit), in the order of PageUndoHistory's stamps, and the one
// rule for Ctrl+Z that follows from it: a field keeps its own undo when it
// has typing to undo that came after the newest entry of its page; right
// after an action on files Ctrl+Z undoes that action, even in a field.
// Called by the shell's undo shortcut, the Edit menu and the search panel's
// key map. `install` is idempotent and watches every field of the process:
// it connects a field's edit signal the first time the field gets focus or a
// key. GUI thread.
#pragma once

#include <QtGlobal>

class PageUndoHistory;
class QWidget;

namespace TextFieldEdits {

void install();
// The stamp of the field's last edit by the user; 0 when never.
quint64 lastEdit(const QWidget* field);
// True for the text widgets whose typing has an undo of their own.
bool isTextField(const QWidget* widget);
// The field has typing to undo (its own undo stack is not empty).
bool hasOwnUndo(const QWidget* field);
// `focus` is a text field whose own undo comes before the page's newest
// entry (`history` null or empty: whenever it has typing to undo).
bool keepsUndo(const QWidget* focus, const PageUndoHistory* history);

} // namespace TextFieldEdits
