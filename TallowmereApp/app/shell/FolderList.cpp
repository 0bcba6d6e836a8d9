// FolderList: rows, the dashed add button and the note.
#include "shell/FolderList.h"

#include "folders/FolderChoices.h"
#include "shell/FolderRow.h"

#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

// Draws the checklist from scratch each time: rebuild empties the layout, then adds a row per
// folder, the add button, the model's note if there is one, and a stretch. Rows do not outlive a
// rebuild, so what must persist between them, the folders whose long subfolder list was opened in
// full, is kept in m_showAll.
QWidget* infoNote(const QString& text) {
    auto* note = new QWidget;
    auto* row = new QHBoxLayout(note);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(6);
    auto* icon = new QLabel;
    icon->setPixmap(note->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(14, 14));
    icon->setAlignment(Qt::AlignTop);
    row->addWidget(icon);
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return note;
}

FolderList::FolderList(FolderChoices& choices, const QString& addTitle, std::function<void()> add, QWidget* parent)
    : QWidget(parent), m_choices(choices), m_addTitle(addTitle), m_add(std::move(add)), m_layout(new QVBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    connect(&choices, &FolderChoices::changed, this, &FolderList::rebuild);
    rebuild();
}

void FolderList::rebuild() {
    // takeAt hands over the layout item but not its widget, so both are disposed of here. The
    // widget goes through deleteLater because a rebuild can start inside a click on one of its own
    // buttons, which must survive until that handler returns.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    for (const QString& row : m_choices.rows()) {
        auto* view = new FolderRow(m_choices, row, m_showAll.contains(row));
        connect(view, &FolderRow::showAllRequested, this, [this](const QString& r) {
            m_showAll.insert(r);
            rebuild();
        });
        m_layout->addWidget(view);
    }
    auto* add = new QPushButton(QStringLiteral("+  ") + m_addTitle);
    add->setMinimumHeight(42);
    add->setStyleSheet(QStringLiteral("QPushButton { border: 1px dashed rgba(128,128,128,0.45); border-radius: 10px; }"));
    connect(add, &QPushButton::clicked, this, [this] {
        if (m_add) m_add();
    });
    m_layout->addWidget(add);
    if (const auto& note = m_choices.note()) {
        m_layout->addWidget(infoNote(*note));
    }
    // Takes the spare height so the rows stay at the top. It is an item without a widget, hence
    // the null check when clearing.
    m_layout->addStretch();
}
