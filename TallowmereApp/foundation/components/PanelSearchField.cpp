// The panel's search field.
#include "components/PanelSearchField.h"

#include "components/AppTypography.h"
#include "components/StringTable.h"

#include <QInputMethodEvent>

// Passes each user edit and focus change to the host's callbacks and takes text back from the
// model. textEdited fires for the user's edits but not for setText, so what setModelText writes
// doesn't come back as a new edit. The callbacks are looked up when called, so they can be set
// after construction.
PanelSearchField::PanelSearchField(double fontSize, QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFont(AppTypography::system(fontSize));
    setColors(Qt::black, Qt::gray);
    setAccessibleName(StringTable::localized(QStringLiteral("Search")));
    // Low horizontal hugging: the field takes what the row leaves.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { m_onEdit(text); });
}

void PanelSearchField::setModelText(const QString& text) {
    if (isComposing()) return;
    // setText moves the cursor to the end, so writing back an equal text would disturb someone
    // typing in the middle.
    if (this->text() != text) setText(text);
}

void PanelSearchField::setColors(const QColor& text, const QColor& placeholder) {
    const QString sheet = QStringLiteral("QLineEdit{background:transparent;border:none;color:%1}").arg(text.name(QColor::HexArgb));
    if (styleSheet() != sheet) setStyleSheet(sheet);
    QPalette colours = palette();
    colours.setColor(QPalette::PlaceholderText, placeholder);
    setPalette(colours);
}

void PanelSearchField::setModelPlaceholder(const QString& placeholder) {
    if (placeholderText() != placeholder) setPlaceholderText(placeholder);
}

void PanelSearchField::inputMethodEvent(QInputMethodEvent* event) {
    QLineEdit::inputMethodEvent(event);
    // Empty once the composition is committed or cancelled, which lets setModelText through again.
    m_preedit = event->preeditString();
}

QString PanelSearchField::textWithPreedit() const {
    QString shown = text();
    return shown.insert(qBound(0, cursorPosition(), int(shown.size())), m_preedit);
}

void PanelSearchField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    m_onFocus(true);
}

void PanelSearchField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    m_onFocus(false);
}
