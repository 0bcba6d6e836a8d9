// UndoKeyRoute: Ctrl+Z for the Edit menu unless a field keeps it.
#include "menus/UndoKeyRoute.h"

#include "components/PageUndoHistory.h"
#include "components/TextFieldEdits.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

UndoKeyRoute::UndoKeyRoute(std::function<PageUndoHistory*()> pageOnScreen, QObject* parent)
    : QObject(parent), m_pageOnScreen(std::move(pageOnScreen))
{
    TextFieldEdits::install();
    if (qApp) qApp->installEventFilter(this);
}

UndoKeyRoute::~UndoKeyRoute()
{
    if (qApp) qApp->removeEventFilter(this);
}

bool UndoKeyRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Z || (key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier) return false;
    PageUndoHistory* history = m_pageOnScreen ? m_pageOnScreen() : nullptr;
    // A page with nothing to undo leaves the key to whoever wants it.
    if (!history || !history->canUndo()) return false;
    // The override goes to the focus widget first (then up its parents).
    const QWidget* target = watched->isWidgetType() ? static_cast<QWidget*>(watched) : QApplication::focusWidget();
    if (TextFieldEdits::keepsUndo(target, history)) return false;
    // Turned down: the key goes to the shortcut, Edit ▸ Undo.
    event->ignore();
    return true;
}
