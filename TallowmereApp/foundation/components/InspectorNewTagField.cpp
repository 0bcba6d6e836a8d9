// The new-tag field's look and keys.
#include "components/InspectorNewTagField.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "components/TactileButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

// Lays a tag symbol, a line edit and a cancel button in a row on a painted capsule and turns their
// signals into the field's own. Typing goes out as textEdited, Return as submitted with the
// current text, and a click on the button as cancelled. Nothing here clears or hides the field
// afterwards; that is left to whoever receives the signals.
InspectorNewTagField::InspectorNewTagField(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inspectorNewTagField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 3, 8, 3);
    row->setSpacing(4);

    const QColor secondary = ComponentPainter::color(SystemColors::secondary());
    auto* icon = new QLabel(this);
    icon->setPixmap(SymbolIcons::pixmap(QStringLiteral("tag"), 10, secondary, devicePixelRatioF()));
    icon->setFixedSize(10, 10);
    row->addWidget(icon, 0, Qt::AlignVCenter);

    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("inspectorNewTagName"));
    m_edit->setFrame(false);
    m_edit->setFont(AppTypography::system(11, QFont::Medium));
    m_edit->setPlaceholderText(StringTable::localized(QStringLiteral("Tag name")));
    m_edit->setFixedWidth(85);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    row->addWidget(m_edit, 0, Qt::AlignVCenter);
    // QLineEdit::textEdited fires for the user's edits only, so a setText() from code is not
    // reported back.
    connect(m_edit, &QLineEdit::textEdited, this, &InspectorNewTagField::textEdited);
    // No validator is set, so Return in an empty field submits an empty string.
    connect(m_edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT submitted(m_edit->text()); });

    m_cancel = new TactileButton(QSize(12, 12), std::nullopt, [](QPainter& painter, const QRectF& rect, bool) {
        ComponentPainter::symbol(painter, QStringLiteral("xmark.circle.fill"), rect, 10,
                                 ComponentPainter::color(SystemColors::secondary()));
    }, this);
    m_cancel->setObjectName(QStringLiteral("inspectorNewTagCancel"));
    m_cancel->setAccessibleName(StringTable::localized(QStringLiteral("Cancel")));
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    connect(m_cancel, &QAbstractButton::clicked, this, &InspectorNewTagField::cancelled);
    // Focus given to the field lands in the line edit.
    setFocusProxy(m_edit);
}

QString InspectorNewTagField::text() const { return m_edit->text(); }

void InspectorNewTagField::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end, so equal text is left alone: a listener that
    // writes each edit back does not disturb typing in the middle.
    if (m_edit->text() != text) m_edit->setText(text);
}

void InspectorNewTagField::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ComponentPainter::fillAndStroke(painter, ComponentPainter::capsule(QRectF(rect())),
                                    ComponentPainter::color(Tokens::tokenCapsule()),
                                    ComponentPainter::color(SystemColors::accent(), 0.5), 1.0);
}
