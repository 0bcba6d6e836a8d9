// The drawer's creation and rename rows.
#include "collections/CollectionInlineRow.h"

#include "collections/CollectionsDrawerModel.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>

using namespace ComponentPainter;
using StringTable::localized;

// Shows a text field with a confirm and a cancel button, and passes what happens in them to the
// drawer's model. The text to start from is read from the model, each edit by the user is written
// straight back, and confirming or cancelling only calls the model, which already holds the text.
// The mode decides the icon, the wording, the outline and which pair of model calls is used.
CollectionInlineRow::CollectionInlineRow(CollectionsDrawerModel& model, Mode mode, QUuid collectionID, QWidget* parent)
    : QWidget(parent), m_model(model), m_mode(mode), m_collectionID(collectionID) {
    setObjectName(mode == Mode::create ? QStringLiteral("collectionCreateRow") : QStringLiteral("collectionRenameRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 6, 5);
    row->setSpacing(6);
    auto* symbolLabel = new QLabel(this);
    const bool creating = mode == Mode::create;
    symbolLabel->setPixmap(SymbolIcons::pixmap(creating ? QStringLiteral("folder.badge.plus") : QStringLiteral("pencil"), 13,
                                               color(creating ? SystemColors::accent() : SystemColors::secondary()),
                                               devicePixelRatioF()));
    row->addWidget(symbolLabel);
    m_field = new QLineEdit(this);
    m_field->setFrame(false);
    m_field->setFont(AppTypography::body());
    m_field->setPlaceholderText(localized(creating ? QStringLiteral("Collection Name…") : QStringLiteral("Rename…")));
    m_field->setText(creating ? model.newCollectionName() : model.renameText());
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; }")
                               .arg(color(SystemColors::primary()).name(QColor::HexArgb)));
    row->addWidget(m_field, 1);
    m_commit = new SmoothActionButton(localized(creating ? QStringLiteral("Add") : QStringLiteral("Save")), true, this);
    m_cancel = new SmoothActionButton(localized(QStringLiteral("Cancel")), false, this);
    row->addWidget(m_commit);
    row->addWidget(m_cancel);

    // textEdited fires for the user's edits but not for setText, so filling the field above writes
    // nothing back. Text set from code would not reach the model either.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (m_mode == Mode::create) m_model.setNewCollectionName(text);
        else m_model.setRenameText(text);
    });
    // Queued: committing rebuilds the drawer, which deletes this row.
    connect(m_field, &QLineEdit::returnPressed, this, &CollectionInlineRow::commit, Qt::QueuedConnection);
    connect(m_commit, &QAbstractButton::clicked, this, &CollectionInlineRow::commit, Qt::QueuedConnection);
    // The model is asked on each build whether this row should take the focus, and just for the
    // row's own mode.
    if (creating ? model.takeCreateFocus() : model.takeRenameFocus()) {
        QPointer<QLineEdit> field = m_field;
        // A zero timer runs once control is back in the event loop, when the caller has had the
        // chance to place the row. The timer's context and the guarded pointer both cover a row or
        // field deleted before then.
        QTimer::singleShot(0, this, [field] { if (field) field->setFocus(Qt::OtherFocusReason); });
    }
    // Queued as well, so the model acts after the button has finished handling its own click.
    connect(m_cancel, &QAbstractButton::clicked, this, [this] {
        if (m_mode == Mode::create) m_model.cancelCreating();
        else m_model.cancelRename();
    }, Qt::QueuedConnection);
}

// No text is passed on: the model uses what the edits have stored there. Only a rename needs the
// collection's id.
void CollectionInlineRow::commit() {
    if (m_mode == Mode::create) m_model.finalizeNewCollection();
    else m_model.finalizeRename(m_collectionID);
}

void CollectionInlineRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool creating = m_mode == Mode::create;
    const double width = creating ? 1 : 0.5;
    // A pen draws half its width on each side of the path, so the box shrinks by that half to keep
    // the outline inside the widget: 0.5 for the accent line of width 1, 0.25 for the faint line
    // of 0.5.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.fillPath(rounded(box, 6), color(SystemColors::controlBackground()));
    painter.setPen(QPen(creating ? color(SystemColors::accent()) : color(SystemColors::primary(), 0.15), width));
    painter.drawPath(rounded(box, 6));
}
