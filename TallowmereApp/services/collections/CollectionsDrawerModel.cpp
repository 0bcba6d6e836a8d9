// The collections drawer's state and actions.
#include "collections/CollectionsDrawerModel.h"

#include "collections/CollectionsStore.h"
#include "collections/FilePicker.h"
#include "collections/ItemAvailability.h"
#include "collections/SaveToCollectionSheet.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "index/Model.h"
#include "prefs/PrivacyShieldStore.h"

#include <QFileInfo>
#include <algorithm>

using StringTable::formatted;
using StringTable::localized;

// Changes in the store or the privacy shield are passed on as the one signal `changed`, since
// either can alter which entries are shown. The three shield signals share a type, so one loop
// connects them.
CollectionsDrawerModel::CollectionsDrawerModel(Services services, QObject* parent)
    : QObject(parent), m_services(services) {
    connect(&store(), &CollectionsStore::collectionsChanged, this, &CollectionsDrawerModel::changed);
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::hideGhostFoldersChanged,
                        &PrivacyShieldStore::cloakedFolderPathsChanged})
        connect(&shield(), signal, this, &CollectionsDrawerModel::changed);
}

// A service left null falls back to the shared instance, here and in the next three accessors. The
// choice is made at each call, so the services passed in must outlive the model.
CollectionsStore& CollectionsDrawerModel::store() const {
    return m_services.store ? *m_services.store : CollectionsStore::shared();
}

PrivacyShieldStore& CollectionsDrawerModel::shield() const {
    return m_services.shield ? *m_services.shield : PrivacyShieldStore::shared();
}

ToastManager& CollectionsDrawerModel::toasts() const {
    return m_services.toasts ? *m_services.toasts : ToastManager::shared();
}

FilePicker& CollectionsDrawerModel::picker() const {
    return m_services.picker ? *m_services.picker : FilePicker::system();
}

// MARK: what is shown

std::optional<ProjectCollection> CollectionsDrawerModel::activeCollection() const {
    // The list is a reference into the store, but the result is a copy, so it stays valid when the
    // store changes. A selection whose collection is gone falls back to the first one without
    // altering `m_selected`.
    const std::vector<ProjectCollection>& all = store().collections();
    if (m_selected)
        if (const ProjectCollection* chosen = store().collection(*m_selected)) return *chosen;
    if (all.empty()) return std::nullopt;
    return all.front();
}

// Selecting the same collection again emits nothing. The id is not checked here: an unknown one is
// stored, and activeCollection() then shows the first collection.
void CollectionsDrawerModel::select(const QUuid& id) {
    if (m_selected == id) return;
    m_selected = id;
    Q_EMIT changed();
}

// Turns the fallback of activeCollection() into a real selection. Until then the shown collection
// is whichever is first, so a change of order would switch it.
void CollectionsDrawerModel::cameOnScreen() {
    if (m_selected || store().collections().empty()) return;
    m_selected = store().collections().front().id;
    Q_EMIT changed();
}

// Having no collections decides before the width does. A width equal to the minimum already gives
// two panes.
CollectionsDrawerModel::Layout CollectionsDrawerModel::layoutFor(int width, bool hasCollections) {
    if (!hasCollections) return Layout::empty;
    return width < twoPaneMinimumWidth ? Layout::singlePane : Layout::twoPane;
}

CollectionsDrawerModel::Layout CollectionsDrawerModel::layout(int width) const {
    return layoutFor(width, !store().collections().empty());
}

// The counts, summaries and clips are built on this list, so entries the store leaves out while
// the shield is active are not counted or exported either.
std::vector<CollectionItem> CollectionsDrawerModel::visibleItems(const ProjectCollection& collection) const {
    return store().visibleItems(collection.items, shield().isActive());
}

// Takes a list that is already filtered, so a caller holding the visible entries need not filter
// them again. Kinds may be display words or kind texts, and an entry whose kind is not recognised
// is no clip.
std::vector<CollectionItem> CollectionsDrawerModel::clipsOfVisible(const std::vector<CollectionItem>& visible) {
    std::vector<CollectionItem> clips;
    for (const CollectionItem& item : visible) {
        const auto kind = FileKinds::fromTitleOrRaw(item.kind);
        if (kind == FileKind::audio || kind == FileKind::video) clips.push_back(item);
    }
    return clips;
}

std::vector<CollectionItem> CollectionsDrawerModel::exportableClips(const ProjectCollection& collection) const {
    return clipsOfVisible(visibleItems(collection));
}

QString CollectionsDrawerModel::countText(const ProjectCollection& collection) const {
    return SaveToCollectionSheet::countText(qint64(visibleItems(collection).size()));
}

// Five entries, two of them videos, give the count text followed by " · 2 video clips". Without
// videos the count stands alone. Audio is not mentioned, though clipsOfVisible() includes it.
QString CollectionsDrawerModel::summaryOfVisible(const std::vector<CollectionItem>& visible) {
    const qint64 videos = std::count_if(visible.begin(), visible.end(), [](const CollectionItem& item) {
        return FileKinds::fromTitleOrRaw(item.kind) == FileKind::video;
    });
    const QString count = SaveToCollectionSheet::countText(qint64(visible.size()));
    if (videos == 0) return count;
    const QString clips = videos == 1 ? localized(QStringLiteral("1 video clip"))
                                      : formatted(QStringLiteral("%lld video clips"), {videos});
    return count + QStringLiteral(" · ") + clips;
}

QString CollectionsDrawerModel::summaryText(const ProjectCollection& collection) const {
    return summaryOfVisible(visibleItems(collection));
}

// Without pinned collections there is a single section. Otherwise there are two, and the second is
// returned even when every collection is pinned, where sidebarEntries() leaves it out.
std::vector<CollectionsDrawerModel::MenuSection> CollectionsDrawerModel::menuSections() const {
    const std::vector<ProjectCollection> pinned = store().pinnedCollections();
    if (pinned.empty()) return {{localized(QStringLiteral("All Collections")), store().collections()}};
    return {{localized(QStringLiteral("Pinned")), pinned},
            {localized(QStringLiteral("Other Collections")), store().unpinnedCollections()}};
}

// Builds the sidebar from top to bottom as a flat list. While creating, with one pinned and two
// other collections, it gives seven entries: the create row, a header, one row, a hairline, a
// header and two rows.
std::vector<CollectionsDrawerModel::SidebarEntry> CollectionsDrawerModel::sidebarEntries() const {
    using Kind = SidebarEntry::Kind;
    std::vector<SidebarEntry> entries;
    if (m_isCreating) entries.push_back({Kind::createRow, {}, false, std::nullopt});
    const std::vector<ProjectCollection> pinned = store().pinnedCollections();
    const auto rows = [&entries](const std::vector<ProjectCollection>& list) {
        for (const ProjectCollection& collection : list) entries.push_back({Kind::row, {}, false, collection});
    };
    // With nothing pinned the rows follow without any header, and the create row, if open, still
    // comes first.
    if (pinned.empty()) {
        rows(store().collections());
        return entries;
    }
    entries.push_back({Kind::header, localized(QStringLiteral("Pinned")), true, std::nullopt});
    rows(pinned);
    const std::vector<ProjectCollection> unpinned = store().unpinnedCollections();
    // The hairline and second header are added only when rows follow them.
    if (!unpinned.empty()) {
        entries.push_back({Kind::hairline, {}, false, std::nullopt});
        entries.push_back({Kind::header, localized(QStringLiteral("Collections")), false, std::nullopt});
        rows(unpinned);
    }
    return entries;
}

// Offers every collection but the shown one, in store order. An id that matches nothing leaves the
// list complete.
std::vector<ProjectCollection> CollectionsDrawerModel::otherCollections(const QUuid& shownID) const {
    std::vector<ProjectCollection> others;
    for (const ProjectCollection& collection : store().collections())
        if (collection.id != shownID) others.push_back(collection);
    return others;
}

// The id may no longer exist, so messages fall back to a general word instead of an empty name.
QString CollectionsDrawerModel::collectionName(const QUuid& id) const {
    const ProjectCollection* found = store().collection(id);
    return found ? found->name : localized(QStringLiteral("collection"));
}

// MARK: creating and renaming

void CollectionsDrawerModel::beginCreating() {
    // Set before the early return, so asking again while the row is open still records the wish
    // for focus, though no `changed` follows.
    m_focusCreate = true;
    if (m_isCreating) return;
    m_isCreating = true;
    Q_EMIT changed();
}

void CollectionsDrawerModel::setNewCollectionName(const QString& text) {
    m_newName = text;  // typing redraws nothing
}

// Cancelling discards the typed text, while finishing with a blank name keeps it.
void CollectionsDrawerModel::cancelCreating() {
    m_isCreating = false;
    m_newName.clear();
    Q_EMIT changed();
}

void CollectionsDrawerModel::finalizeNewCollection() {
    const QString name = m_newName.trimmed();
    if (name.isEmpty()) {
        // The typed spaces stay for the next time the row opens.
        m_isCreating = false;
        Q_EMIT changed();
        return;
    }
    // The store may signal during this call, while the create row still counts as open. The emit
    // after the resets is the one that shows the settled state with the new collection selected.
    const ProjectCollection created = store().createCollection(name);
    m_selected = created.id;
    m_newName.clear();
    m_isCreating = false;
    Q_EMIT changed();
    toasts().show(formatted(QStringLiteral("Created collection “%@”"), {created.name}),
                  QStringLiteral("folder.badge.plus"));
}

// An unknown id changes nothing, so a rename already under way goes on. A known one replaces it,
// together with its unsaved text.
void CollectionsDrawerModel::beginRename(const QUuid& id) {
    const ProjectCollection* found = store().collection(id);
    if (!found) return;
    m_renameText = found->name;
    m_renaming = id;
    m_focusRename = true;
    Q_EMIT changed();
}

void CollectionsDrawerModel::setRenameText(const QString& text) {
    m_renameText = text;
}

void CollectionsDrawerModel::cancelRename() {
    m_renaming.reset();
    m_renameText.clear();
    Q_EMIT changed();
}

// The name is copied out and the rename state cleared before the store is called, so a `changed`
// set off by the store already finds the row closed. A blank name closes the row and keeps the old
// name.
void CollectionsDrawerModel::finalizeRename(const QUuid& id) {
    const QString name = m_renameText.trimmed();
    m_renaming.reset();
    m_renameText.clear();
    if (!name.isEmpty()) store().renameCollection(id, name);
    Q_EMIT changed();
}

// MARK: pinning and deleting

void CollectionsDrawerModel::togglePin(const QUuid& id) {
    // Emits nothing itself: a redraw comes through the store's signal connected in the
    // constructor.
    store().togglePin(id);
}

void CollectionsDrawerModel::deleteActiveCollection() {
    // Works on a copy, so the id handed on stays valid after the store has dropped the collection.
    // The active one may be the fallback and not `m_selected`, hence the request to select the
    // first in any case.
    const std::optional<ProjectCollection> active = activeCollection();
    if (!active) return;
    deleteWithUndo(active->id, true);
}

void CollectionsDrawerModel::deleteCollection(const QUuid& id) {
    deleteWithUndo(id, false);
}

// Takes a copy of the record and its position before deleting, since `all` and `found` refer into
// the store and cannot be relied on afterwards.
void CollectionsDrawerModel::deleteWithUndo(const QUuid& id, bool selectFirstAlways) {
    const std::vector<ProjectCollection>& all = store().collections();
    const auto found = std::find_if(all.begin(), all.end(), [&id](const ProjectCollection& c) { return c.id == id; });
    std::optional<ProjectCollection> removed;
    std::size_t index = 0;
    if (found != all.end()) {
        removed = *found;
        index = std::size_t(found - all.begin());
    }
    store().deleteCollection(id);
    // With A, B and C and B selected, deleting C by id leaves B selected, while deleting B selects
    // A. Deleting the last collection clears the selection.
    if (selectFirstAlways || m_selected == id) {
        if (store().collections().empty()) m_selected.reset();
        else m_selected = store().collections().front().id;
    }
    Q_EMIT changed();
    // Deleting asks nothing first, so the toast can bring the collection back.
    std::function<void()> undo;
    if (removed) {
        // Captures the store and not the model, so Undo works after the model is gone, but the
        // store must live as long as the toast's action. The saved index lets the collection
        // return to its old place.
        CollectionsStore* target = &store();
        undo = [target, record = *removed, index] { target->restoreCollection(record, index); };
    }
    // Without a saved record both the button's title and its action are left out.
    toasts().show(localized(QStringLiteral("Collection deleted")), QStringLiteral("trash"), std::nullopt,
                  undo ? std::optional<QString>(localized(QStringLiteral("Undo"))) : std::nullopt, undo);
}

// MARK: the items

void CollectionsDrawerModel::removeItem(const CollectionItem& item, const QUuid& collectionID) {
    store().removeItem(item.id, collectionID);
    toasts().show(localized(QStringLiteral("Removed from collection")), QStringLiteral("trash"));
}

void CollectionsDrawerModel::moveItem(const CollectionItem& item, const QUuid& from, const QUuid& to) {
    (void)store().moveItem(item.id, from, to);
    toasts().show(localized(QStringLiteral("Moved to ")) + collectionName(to), QStringLiteral("folder"));
}

void CollectionsDrawerModel::relinkItem(const CollectionItem& item, const QUuid& collectionID) {
    FilePickerRequest request;
    request.prompt = localized(QStringLiteral("Relink File"));
    request.message = formatted(QStringLiteral("Locate “%@” to relink it to this collection"), {item.fileName});
    const std::optional<QString> chosen = picker().chooseFile(request);
    // A cancelled picker leaves the entry and the cache untouched and shows no message.
    if (!chosen || chosen->isEmpty()) return;
    store().relinkItem(item.id, collectionID, *chosen);
    // The availability cache may still hold the answer for the old path. It is cleared after the
    // store has the new one, so that the next look tests the new path.
    ItemAvailability::shared().invalidate();
    toasts().show(localized(QStringLiteral("Relinked to ")) + QFileInfo(*chosen).fileName(),
                  QStringLiteral("checkmark.circle.fill"));
}

// Counts only the paths the store accepted. Of three paths, one empty and one refused, the result
// is 1 and the toast uses the singular text. With none accepted there is no toast.
int CollectionsDrawerModel::addDroppedURLs(const QStringList& paths, const QUuid& collectionID) {
    int added = 0;
    for (const QString& path : paths)
        if (!path.isEmpty() && store().add(path, collectionID)) ++added;
    if (added == 0) return 0;
    const QString name = collectionName(collectionID);
    // Singular and plural are separate strings so that each can be translated whole; the
    // collection's name is appended to either.
    const QString message = added == 1 ? localized(QStringLiteral("Added 1 file to ")) + name
                                       : formatted(QStringLiteral("Added %lld files to "), {qint64(added)}) + name;
    toasts().show(message, QStringLiteral("folder.badge.plus"));
    return added;
}
