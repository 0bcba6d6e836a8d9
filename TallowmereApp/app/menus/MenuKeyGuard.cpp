// MenuKeyGuard: which presses the bar's shortcuts may take.
#include "menus/MenuKeyGuard.h"

#include "menus/MainMenuBuilder.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

MenuKeyGuard::MenuKeyGuard(MainMenuBuilder& builder, QObject* parent) : QObject(parent), m_builder(&builder) {}

bool MenuKeyGuard::isEditableText(const QWidget* widget)
{
    if (!widget) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return false;
}

bool MenuKeyGuard::isTextKey(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Function keys type nothing: F11 toggles full screen from a text field too.
    if (event.key() >= Qt::Key_F1 && event.key() <= Qt::Key_F35) return false;
    // Typing, Escape, Tab, Backspace, Delete, Return and the arrows.
    if (!(event.modifiers() & commands)) return true;
    static const QKeySequence::StandardKey editing[] = {
        QKeySequence::Copy,          QKeySequence::Cut,
        QKeySequence::Paste,         QKeySequence::Undo,
        QKeySequence::Redo,          QKeySequence::SelectAll,
        QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord,
        QKeySequence::MoveToPreviousWord, QKeySequence::MoveToNextWord,
        QKeySequence::SelectPreviousWord, QKeySequence::SelectNextWord,
        QKeySequence::MoveToStartOfDocument, QKeySequence::MoveToEndOfDocument,
    };
    for (QKeySequence::StandardKey key : editing)
        if (event.matches(key)) return true;
    // Whatever keyboard scheme the platform theme names, Ctrl+Backspace and
    // Ctrl+Delete delete a word and Ctrl+Shift+Z redoes in our text fields.
    const Qt::KeyboardModifiers held = event.modifiers() & (commands | Qt::ShiftModifier);
    if (held == Qt::ControlModifier) return event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Delete;
    return held == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z;
}

bool MenuKeyGuard::focusKeeps(const QKeyEvent& event, QWidget* focus) const
{
    if (isEditableText(focus) && isTextKey(event)) return true;
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event.modifiers() & commands) return false;
    // A plain key (Escape, Tab, ...) is the bar's only in the bar's own
    // window; dialogs, sheets and other windows keep theirs.
    QMenuBar* bar = m_builder ? m_builder->bar() : nullptr;
    QWidget* home = bar ? bar->window() : nullptr;
    QWidget* active = focus ? focus->window() : QApplication::activeWindow();
    return !home || home == bar || active != home;
}

bool MenuKeyGuard::barTakes(const QKeyEvent& event, QWidget* focus) const
{
    if (!m_builder || !m_builder->actionForKey(event)) return false;
    return !focusKeeps(event, focus);
}

bool MenuKeyGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !m_builder) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver) return false;
    // An unaccepted override travels up to the parents; decide it once,
    // where it was first delivered. While a popup is up (the filter
    // popover, a menu) the press is delivered to it, to its focused control
    // or to the popup itself, whatever has the focus in the window beneath;
    // a plain key there is the popup's (Escape closes it), not the bar's.
    QWidget* focus = QApplication::focusWidget();
    if (QWidget* popup = QApplication::activePopupWidget())
        focus = popup->focusWidget() && popup->isAncestorOf(popup->focusWidget()) ? popup->focusWidget() : popup;
    if (focus ? receiver != focus : !receiver->isWindow()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QAction* action = m_builder->actionForKey(*key);
    if (!action) return false;
    if (focusKeeps(*key, receiver)) {
        // Taken here, the press skips the shortcuts and goes to the widget.
        event->accept();
        return true;
    }
    // The bar is about to match the key: its selection-dependent items get
    // the state they would show if their menu were opened now.
    if (!action->objectName().isEmpty()) m_builder->refreshIdentifiedItems();
    QMenuBar* bar = m_builder->bar();
    QWidget* window = receiver->window();
    if (bar && !bar->isVisible() && window && !action->associatedObjects().contains(window)) {
        // The bar lives in the browsing window; while that is not shown (the
        // first-run window, the panel) Qt's shortcut map finds the item on
        // no visible widget and drops the key. Put on the window the press
        // is in, the item takes the key there, after every widget that
        // claims the press for itself has had it.
        window->addAction(action);
    }
    return false;
}
