// The sidebar's collections section: a row for every collection and then
// every saved search, in the store's order (pinning changes a collection's
// symbol, never its place), the new-collection field under the header's "+",
// one inline rename field shared by both row kinds, pinning, deleting with an
// Undo in the toast, and files dropped on a collection row. State lives here
// for as long as the window; rows are reused when the store changes, so a
// menu or a drop never outlives its row. GUI thread.
#pragma once

#include "studio/sidebar/SidebarSectionView.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

class CollectionsStore;
class SidebarItemRow;
class SidebarNameField;
class QPropertyAnimation;
class QVBoxLayout;
struct StudioWindowContext;

class SidebarCollectionsSection : public SidebarSectionView {
    Q_OBJECT
public:
    explicit SidebarCollectionsSection(StudioWindowContext& context, QWidget* parent = nullptr);
    ~SidebarCollectionsSection() override;

    // The header's "+": 16 × 16, opens the new-collection field.
    QWidget* makeHeaderTrailing(QWidget* parent) override;

    // The frame shows the section, header included, while the store holds a
    // collection or a saved search, and also while this holds: a new
    // collection is being named (contentChanged tells when it turns).
    bool isShownWhileEmpty() const override { return m_creating; }

    // The "+" action: opens the new-collection field (keeping any text typed
    // into it before). It neither expands a folded section nor moves the
    // focus itself; the field takes the focus when it comes into view.
    void beginNewCollection();
    // Hides the new-collection field and forgets its text.
    void cancelNewCollection();
    bool isCreatingCollection() const { return m_creating; }

    // Puts the row of the collection or saved search with `id` into rename
    // mode, with its current name in the field; a rename open on another
    // row ends without a change.
    void beginRename(const QUuid& id);
    std::optional<QUuid> editingID() const { return m_editingID; }

    // The two context menus, filled for the item with `id`.
    void fillCollectionMenu(class QMenu& menu, const QUuid& id);
    void fillSavedSearchMenu(QMenu& menu, const QUuid& id);

    void deleteCollection(const QUuid& id);
    void deleteSavedSearch(const QUuid& id);
    // Adds each local file of the drop to the collection, one store call per
    // dropped item, and tells how many it added.
    void dropFiles(const QUuid& collectionID, const QList<QUrl>& urls);

    // The two name fields, made on first use (here too).
    SidebarNameField* newCollectionField();
    SidebarNameField* renameField();
    // The rows shown, in order (the row in rename mode stays in the list, hidden).
    const std::vector<SidebarItemRow*>& collectionRows() const { return m_collectionRows; }
    const std::vector<SidebarItemRow*>& savedSearchRows() const { return m_savedSearchRows; }
    // The collection or saved search a row stands for.
    std::optional<QUuid> idOfRow(const SidebarItemRow* row) const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pushes `undo` as the views' entry named `action`; gives the toast's Undo.
    std::function<void()> offerUndo(const QString& action, std::function<void()> undo);
    enum class Kind { collection, savedSearch };
    struct Entry {
        Kind kind;
        QUuid id;
    };

    CollectionsStore& store() const;
    void rebuildRows();
    void refreshSelection();
    void placeWidgets();
    void submitNewCollection();
    void newFieldLostFocus();
    void commitRename();
    void endRename();
    void showRenameField();
    void runSavedSearch(const QUuid& id);
    void showRowMenu(SidebarItemRow* row, const QPoint& globalPos);
    std::optional<Kind> kindOf(const QUuid& id) const;
    void setCreating(bool creating, bool animated);

    StudioWindowContext& m_context;
    QVBoxLayout* m_layout;
    SidebarNameField* m_newField = nullptr;
    SidebarNameField* m_renameField = nullptr;
    std::vector<SidebarItemRow*> m_collectionRows;
    std::vector<SidebarItemRow*> m_savedSearchRows;
    std::vector<SidebarItemRow*> m_spareCollectionRows;
    std::vector<SidebarItemRow*> m_spareSavedSearchRows;
    std::vector<Entry> m_collectionEntries;
    std::vector<Entry> m_savedSearchEntries;

    // The new-collection field's text is kept while a folded section hides
    // the field, and cleared by every cancel and every creation.
    bool m_creating = false;
    std::optional<QUuid> m_editingID;
    bool m_committing = false;
    QPointer<QPropertyAnimation> m_fadeOut;
};
