// The state and the actions of the collections drawer in the browsing
// window: which collection is shown, the creation and rename rows, the
// layout for a width, the collection menu and sidebar entries, the detail
// pane's summary and the changes made from it (remove, move, relink, drops),
// each reported by one toast. The drawer's widgets only draw this model and
// call it; the clip batch and timeline exports live in CollectionExports.
// One instance per drawer, made each time the drawer opens. GUI thread.
#pragma once

#include "collections/CollectionRecords.h"

#include <QObject>
#include <QStringList>
#include <QUuid>
#include <optional>
#include <utility>
#include <vector>

class CollectionsStore;
class FilePicker;
class PrivacyShieldStore;
class ToastManager;

struct CollectionsDrawerServices {
    CollectionsStore* store = nullptr;     // null: the shared one
    PrivacyShieldStore* shield = nullptr;  // null: the shared one
    ToastManager* toasts = nullptr;        // null: the shared one
    FilePicker* picker = nullptr;          // null: the desktop's dialogs
};

class CollectionsDrawerModel : public QObject {
    Q_OBJECT
public:
    using Services = CollectionsDrawerServices;
    enum class Layout { empty, singlePane, twoPane };
    // Below this width the drawer shows one pane. The browsing window lets
    // its drawer grow to 420 px, so the two panes (a 180 px sidebar beside a
    // detail pane of at least 220 px) come within its reach.
    static constexpr int twoPaneMinimumWidth = 400;
    static constexpr int sidebarWidth = 180;

    struct MenuSection {
        QString title;  // "Pinned", "Other Collections" or "All Collections"
        std::vector<ProjectCollection> entries;
    };
    struct SidebarEntry {
        enum class Kind { createRow, header, hairline, row };
        Kind kind;
        QString title;  // header: "Pinned" (with the pin symbol) or "Collections"
        bool pinSymbol = false;
        std::optional<ProjectCollection> collection;  // row
    };

    explicit CollectionsDrawerModel(Services services = {}, QObject* parent = nullptr);

    CollectionsStore& store() const;
    PrivacyShieldStore& shield() const;

    // The shown collection: the chosen one, else the first, else none.
    std::optional<ProjectCollection> activeCollection() const;
    const std::optional<QUuid>& selectedCollectionID() const { return m_selected; }
    void select(const QUuid& id);
    // Chooses the first collection when nothing is chosen yet.
    void cameOnScreen();
    static Layout layoutFor(int width, bool hasCollections);
    Layout layout(int width) const;

    std::vector<CollectionItem> visibleItems(const ProjectCollection& collection) const;
    // The visible audio and video entries (what the export menu offers).
    std::vector<CollectionItem> exportableClips(const ProjectCollection& collection) const;
    // "3 items · 1 video clip".
    QString summaryText(const ProjectCollection& collection) const;
    // The same from entries already filtered (one pass of the filter per redraw).
    static QString summaryOfVisible(const std::vector<CollectionItem>& visible);
    static std::vector<CollectionItem> clipsOfVisible(const std::vector<CollectionItem>& visible);
    // "1 item" / "%lld items" of the visible entries.
    QString countText(const ProjectCollection& collection) const;
    std::vector<MenuSection> menuSections() const;
    std::vector<SidebarEntry> sidebarEntries() const;
    // Every collection but `shownID`, in store order.
    std::vector<ProjectCollection> otherCollections(const QUuid& shownID) const;

    // Creation row.
    bool isCreatingCollection() const { return m_isCreating; }
    const QString& newCollectionName() const { return m_newName; }
    void beginCreating();
    void setNewCollectionName(const QString& text);
    void cancelCreating();
    void finalizeNewCollection();
    // Rename row.
    const std::optional<QUuid>& renamingCollectionID() const { return m_renaming; }
    const QString& renameText() const { return m_renameText; }
    void beginRename(const QUuid& id);
    void setRenameText(const QString& text);
    void cancelRename();
    void finalizeRename(const QUuid& id);

    // The field that should take the keyboard focus once it is on screen:
    // true once after the row was opened (the view that shows it asks).
    bool takeCreateFocus() { return std::exchange(m_focusCreate, false); }
    bool takeRenameFocus() { return std::exchange(m_focusRename, false); }

    void togglePin(const QUuid& id);
    // Deletes and selects the first collection left; the toast offers Undo.
    void deleteActiveCollection();
    // The sidebar row's deletion: the selection moves only when it named it.
    void deleteCollection(const QUuid& id);

    // The item rows' callbacks.
    void removeItem(const CollectionItem& item, const QUuid& collectionID);
    void moveItem(const CollectionItem& item, const QUuid& from, const QUuid& to);
    // Asks for the new file; nothing happens when the user cancels.
    void relinkItem(const CollectionItem& item, const QUuid& collectionID);
    // A drop of file URLs onto a collection: one toast for the whole drop;
    // returns how many dropped URLs added something.
    int addDroppedURLs(const QStringList& paths, const QUuid& collectionID);

Q_SIGNALS:
    // Any state of the drawer changed (the store's own changes come through
    // its signal, which the model forwards here too).
    void changed();

private:
    void deleteWithUndo(const QUuid& id, bool selectFirstAlways);
    QString collectionName(const QUuid& id) const;
    ToastManager& toasts() const;
    FilePicker& picker() const;

    Services m_services;
    std::optional<QUuid> m_selected;
    bool m_isCreating = false;
    QString m_newName;
    std::optional<QUuid> m_renaming;
    QString m_renameText;
    bool m_focusCreate = false;
    bool m_focusRename = false;
};
