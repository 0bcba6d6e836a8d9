// TypeExclusionsEditor: the hand-over moments of the skipped-types field.
#include "settings/TypeExclusionsEditor.h"

#include "Platform/StringTable.h"

#include <QFocusEvent>
#include <QHideEvent>

TypeExclusionsEditor::TypeExclusionsEditor(const QStringList& types, std::function<void(const QString&)> apply,
                                           QWidget* parent)
    : QLineEdit(joined(types), parent), m_types(types), m_apply(std::move(apply))
{
    setObjectName(QStringLiteral("typeExclusions"));
    setAccessibleName(StringTable::localized(QStringLiteral("Extensions")));
    setPlaceholderText(StringTable::localized(QStringLiteral("e.g. heic, txt")));
    setClearButtonEnabled(false);
    setFixedWidth(200);
    connect(this, &QLineEdit::returnPressed, this, &TypeExclusionsEditor::handOver);
}

QString TypeExclusionsEditor::joined(const QStringList& types) { return types.join(QStringLiteral(", ")); }

void TypeExclusionsEditor::setTypes(const QStringList& types)
{
    if (types == m_types) return;
    m_types = types;
    setText(joined(types));
}

void TypeExclusionsEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) handOver();
}

// A spontaneous hide is the window being minimised: the field is still the
// user's, so only a hide the application asked for ends the edit.
void TypeExclusionsEditor::hideEvent(QHideEvent* event)
{
    QLineEdit::hideEvent(event);
    if (!event->spontaneous()) handOver();
}

void TypeExclusionsEditor::handOver()
{
    if (m_apply) m_apply(text());
}
