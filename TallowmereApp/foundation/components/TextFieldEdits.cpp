// TextFieldEdits: the watcher of the fields' edits and the Ctrl+Z rule.
#include "components/TextFieldEdits.h"

#include "components/PageUndoHistory.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

namespace {

constexpr const char* stampProperty = "tallowmereLastEdit";
constexpr const char* watchedProperty = "tallowmereEditsWatched";

void stamp(QWidget* field) { field->setProperty(stampProperty, PageUndoHistory::nextStamp()); }

QTextDocument* documentOf(const QWidget* widget)
{
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return text->document();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget)) return plain->document();
    return nullptr;
}

void watch(QWidget* field)
{
    if (!TextFieldEdits::isTextField(field) || field->property(watchedProperty).toBool()) return;
    field->setProperty(watchedProperty, true);
    // textEdited is the user's typing alone; a program's setText also
    // empties the field's undo, so it never leaves typing to undo.
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        QObject::connect(line, &QLineEdit::textEdited, line, [line] { stamp(line); });
        return;
    }
    if (QTextDocument* document = documentOf(field))
        QObject::connect(document, &QTextDocument::undoCommandAdded, field, [field] { stamp(field); });
}

// Sees every key and focus change before the widgets do, so a field is
// watched before the first key it is typed.
class Watcher : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::FocusIn || type == QEvent::InputMethod)
            if (watched->isWidgetType()) watch(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

namespace TextFieldEdits {

void install()
{
    static QPointer<Watcher> installed;
    if (installed || !qApp) return;
    installed = new Watcher(qApp);
    qApp->installEventFilter(installed);
}

bool isTextField(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || documentOf(widget);
}

quint64 lastEdit(const QWidget* field) { return field ? field->property(stampProperty).toULongLong() : 0; }

bool hasOwnUndo(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) return line->isUndoAvailable() && !line->isReadOnly();
    if (const QTextDocument* document = documentOf(field)) return document->isUndoAvailable();
    return false;
}

bool keepsUndo(const QWidget* focus, const PageUndoHistory* history)
{
    if (!isTextField(focus) || !hasOwnUndo(focus)) return false;
    if (!history || !history->canUndo()) return true;
    return lastEdit(focus) > history->newestStamp();
}

} // namespace TextFieldEdits
