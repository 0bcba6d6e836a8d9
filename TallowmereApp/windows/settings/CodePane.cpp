// CodePane: the code folders section and the editor menu.
#include "settings/CodePane.h"

#include "Platform/StringTable.h"
#include "components/SmoothActionButton.h"
#include "settings/SettingsAnchor.h"
#include "settings/SettingsBackend.h"
#include "settings/FolderStatusRow.h"
#include "settings/SettingsEmptyRow.h"
#include "settings/SettingsRow.h"
#include "settings/SettingsRowDivider.h"
#include "settings/SettingsSection.h"
#include "settings/SettingsState.h"

#include <QComboBox>
#include <QPointer>
#include <QVBoxLayout>

using StringTable::localized;

CodePane::CodePane(SettingsContext& context, QWidget* parent) : SettingsPane(SettingsTab::code, context, parent)
{
    auto* foldersSection = new SettingsSection(QStringLiteral("Code folders"),
                                               QStringLiteral("Code inside your other folders is searched too."));
    auto* add = new SmoothActionButton(localized(QStringLiteral("Add Folder…")), true);
    add->setObjectName(QStringLiteral("addCodeFolder"));
    connect(add, &QAbstractButton::clicked, this, [this] { this->context().state.addCodeFolders(); });
    foldersSection->setAccessory(add);
    m_folders = new SettingsAnchor(SettingsCatalog::entry(QStringLiteral("codeFolders")));
    auto* list = new QVBoxLayout(m_folders);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    foldersSection->addRow(m_folders);
    addSection(foldersSection);

    auto* editorSection = new SettingsSection;
    m_editor = new QComboBox;
    m_editor->setObjectName(QStringLiteral("codeEditorMenu"));
    m_editor->setAccessibleName(localized(QStringLiteral("Open code in")));
    m_editor->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_editor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_editor, &QComboBox::activated, this, [this](int index) {
        this->context().backend.setCodeEditor(m_editor->itemData(index).toString());
    });
    editorSection->addRow(new SettingsRow(SettingsCatalog::entry(QStringLiteral("codeEditor")), m_editor));
    addSection(editorSection);

    connect(&context.state, &SettingsState::summariesChanged, this, &CodePane::rebuildFolders);
    rebuildFolders();
    loadEditors();
}

void CodePane::reload()
{
    SettingsPane::reload();
    rebuildFolders();
    loadEditors();
}

void CodePane::rebuildFolders()
{
    auto* list = static_cast<QVBoxLayout*>(m_folders->layout());
    // Deleted later: a row's own remove button may be what led here.
    while (QLayoutItem* item = list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<Engine::RootSummary>& summaries = context().state.codeSummaries();
    if (summaries.empty()) {
        list->addWidget(new SettingsEmptyRow(QStringLiteral("No code folders yet."), m_folders));
        return;
    }
    for (size_t index = 0; index < summaries.size(); ++index) {
        if (index > 0) list->addWidget(new SettingsRowDivider(m_folders));
        const QString path = summaries[index].path;
        auto* row = new FolderStatusRow(summaries[index], context().backend, [this, path] {
            context().backend.removeCodeFolder(path);
            // The list follows once the summaries are counted again; nobody waits.
            QPointer<SettingsState> state = &context().state;
            QMetaObject::invokeMethod(&context().state, [state] { if (state) state->refresh(); }, Qt::QueuedConnection);
        }, m_folders);
        row->setObjectName(QStringLiteral("codeFolder"));
        // Inset as the Indexed Folders pane insets its rows.
        row->setContentsMargins(16, 10, 16, 10);
        row->removeButton()->setObjectName(QStringLiteral("removeCodeFolder"));
        list->addWidget(row);
    }
}

void CodePane::loadEditors()
{
    const int lookup = ++m_editorLookup;
    QPointer<CodePane> self = this;
    context().backend.codeEditors([self, lookup](SettingsBackend::CodeEditors editors) {
        if (!self || lookup != self->m_editorLookup) return;
        QComboBox* menu = self->m_editor;
        const QSignalBlocker block(menu);
        menu->clear();
        for (const CodeEditor& editor : editors.installed) menu->addItem(editor.name, editor.id);
        menu->addItem(localized(QStringLiteral("The file's default app")), QString());
        const int current = menu->findData(editors.current);
        menu->setCurrentIndex(current >= 0 ? current : menu->count() - 1);
    });
}
