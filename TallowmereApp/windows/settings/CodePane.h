// The settings page's Code pane: the chosen code folders with their indexing
// state (add through the controller's add-folders sheet, remove at once) and
// the editor code results open in. The folder list follows
// SettingsState::codeSummaries; the editor menu is looked up again off the
// GUI thread at every reload(), so an editor installed meanwhile shows up.
// Keeps nothing of its own. GUI thread.
#pragma once

#include "settings/SettingsPane.h"

class QComboBox;
class SettingsAnchor;

class CodePane : public SettingsPane {
    Q_OBJECT
public:
    explicit CodePane(SettingsContext& context, QWidget* parent = nullptr);
    void reload() override;

    QComboBox* editorMenu() const { return m_editor; }
    // The anchored group holding the folder rows, dividers or the empty line.
    SettingsAnchor* folderList() const { return m_folders; }

private:
    void rebuildFolders();
    void loadEditors();

    SettingsAnchor* m_folders;
    QComboBox* m_editor;
    int m_editorLookup = 0;  // only the newest lookup fills the menu
};
