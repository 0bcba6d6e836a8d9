// StudioResultContextMenu: the facts, the QMenu and what each item does.
#include "studio/menus/StudioResultContextMenu.h"
#include "components/MailComposer.h"

#include "Platform/NotificationCenter.h"
#include "studio/canvas/CollectionBinRules.h"
#include "collections/CollectionsStore.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/FileOperationManager.h"
#include "files/FileMenuActions.h"
#include "files/UndoableTrash.h"
#include "playback/FloatingReferenceController.h"
#include "prefs/CoreNotifications.h"
#include "prefs/PrivacyMasker.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/QuickLookCoordinator.h"
#include "files/OpenWithMenu.h"
#include "files/SelectionActionMenu.h"
#include "studio/menus/ResultFilingMenus.h"
#include "previews/ResultPictureActions.h"
#include "shelf/PinnedFilesStore.h"
#include "shelf/StagingShelfStore.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/StudioWindowContext.h"
#include "tags/FinderTag.h"
#include "tags/FinderTagRegistry.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QUrl>

#include <algorithm>

namespace StudioResultContextMenu {
namespace {

using Item = SelectionAction;
using Command = SelectionAction::Command;

void toast(const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); }

// A name as the result views show it while the shield is on.
QString shownName(const QString& name)
{
    // Masking needs both the shield to be on and its title option to be set. With either one off,
    // the name comes back unchanged.
    const PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    return shield.isActive() && shield.maskTitles() ? PrivacyMasker::mask(name) : name;
}

// Rows are compared by id. With A and B selected, a click on A gives true and the menu acts on
// both. A click on C, or on a row that is the sole selection, gives false, and build() then
// selects the clicked row first.
bool isInMultiSelection(const ResultRow& row, const std::vector<ResultRow>& selected)
{
    return selected.size() >= 2 &&
           std::any_of(selected.begin(), selected.end(), [&row](const ResultRow& other) { return other.id == row.id; });
}

// Everything an item's action needs, captured when the menu is built; the
// acted-on set itself is read again when an item runs.
struct Captured {
    ResultRow row;
    // Weak, because the model can be gone by the time an item runs. perform() tests it once, and
    // the helpers it calls rely on that test when they use the model directly.
    QPointer<SearchModel> search;
    QWidget* dialogParent = nullptr;
    // Fixed at build time together with allPinned, so that pin() acts on the same rows the pinned
    // state was worked out for.
    QList<ResultRow> pinRows;
    bool allPinned = false;
    // Picks the words of the toast in stage(). The toggle itself asks the shelf again.
    bool wasStaged = false;
    QString cloakFolder;
    bool wasCloaked = false;
    // Set when the window shows a collection's bin, otherwise empty. removeFromCollection() does
    // nothing without it.
    std::optional<QUuid> binID;

    // Pairs the clicked row with the selection as it is at the moment of the call, so an item
    // follows a selection that changed after the menu was built. It dereferences the model, so the
    // caller must know that the model still exists.
    ContextualFileActionResolver now() const { return ContextualFileActionResolver(row, search->selectedRows()); }
};

void removeFromCollection(const Captured& c)
{
    // The collection is looked up again by its id, since it may have been deleted while the menu
    // was open. A missing collection or a row without an entry in it ends the action quietly, with
    // no toast.
    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection* collection = c.binID ? store.collection(*c.binID) : nullptr;
    if (!collection) return;
    const std::optional<QUuid> item = CollectionBinRules::itemToRemove(*collection, c.row);
    if (!item) return;
    // The id and name are copied before the removal, so nothing below reads through the collection
    // pointer once the store has changed.
    const QUuid collectionID = collection->id;
    const QString name = collection->name;
    store.removeItem(*item, collectionID);
    c.search->run();
    // The entry is gone at once, so the toast offers it back.
    const ResultRow row = c.row;
    // The undo can be pressed long after this function has returned, so its callback holds copies
    // of the row and the id and a weak pointer to the model.
    const QPointer<SearchModel> search = c.search;
    ToastManager::shared().show(says("Removed from %@", {name}), QStringLiteral("folder.badge.minus"), std::nullopt,
                                say("Undo"), [row, collectionID, search] {
                                    // A collection deleted in the meantime is not brought back;
                                    // the undo then does nothing. Otherwise the row is added again
                                    // as a new call to the store, and the view is refreshed if the
                                    // model still exists.
                                    if (!CollectionsStore::shared().collection(collectionID)) return;
                                    CollectionsStore::shared().add(row, collectionID);
                                    if (search) search->run();
                                });
}

// The order of the tests matters. An application is checked first and opens alone, even if other
// rows are selected with it. A folder is browsed inside this window instead of being passed to
// search.open(). Whatever is left is opened row by row.
void open(const Captured& c)
{
    SearchModel& search = *c.search;
    if (c.row.isApplication()) {
        search.open(c.row);
        return;
    }
    const ContextualFileActionResolver set = c.now();
    if (set.isFolder()) {
        search.browse(StudioNavSection::folder(c.row.url), true);
        return;
    }
    if (set.isSingle()) search.open(c.row);
    else
        for (const ResultRow& row : set.rows()) search.open(row);
}

void copyFiles(const Captured& c)
{
    const ContextualFileActionResolver set = c.now();
    QList<PasteboardObject> objects;
    for (const QString& url : set.urls()) objects << QUrl::fromLocalFile(url);
    SafeClipboard::copy(objects, PrivacyShieldStore::shared().isActive());
    // One file is named in the toast, masked by shownName() when the shield asks for it. Several
    // files are given as a number, so no name appears.
    toast(set.isSingle() ? says("Copied “%@”", {shownName(c.row.name)}) : says("Copied %lld files", {qint64(set.count())}),
          QStringLiteral("doc.on.doc"));
}

void share(const Captured& c)
{
    MailComposer::send(c.now().urls());
}

void compress(const Captured& c)
{
    const QPointer<SearchModel> search = c.search;
    // The archive is reported through a callback that can arrive after the window has closed. The
    // toast is shown either way, while the refresh needs the model and is skipped without it.
    FileOperationManager::shared().compressItems(c.now().urls(), [search](ArchiveOutcome outcome) {
        if (outcome.error) {
            toast(outcome.error->description, QStringLiteral("exclamationmark.triangle"));
            return;
        }
        toast(says("Created %@", {QFileInfo(outcome.archive).fileName()}), QStringLiteral("archivebox.fill"));
        if (search) search->refreshAfterFileChange();
    });
}

void duplicate(const Captured& c)
{
    const ContextualFileActionResolver set = c.now();
    // A single row goes through the model's own command. The rest of this function is for several
    // files, where FileMenuActions does the copying and the model is refreshed by hand afterwards.
    if (set.isSingle()) {
        c.search->duplicateItem(c.row.url);
        return;
    }
    // Every file of the selection is copied, in one pass with one toast.
    auto* actions = new FileMenuActions(c.search.data());
    const QPointer<SearchModel> search = c.search;
    // Connected before duplicate() is called, so the end of the work cannot be missed. The helper
    // is a child of the model and is also the connection's context, so it goes with the model if
    // the window closes first.
    QObject::connect(actions, &FileMenuActions::finished, actions, [actions, search] {
        // Deleted later and not at once, because this code runs inside a signal that the object
        // itself is sending.
        actions->deleteLater();
        if (!search) return;
        // The cached feed is dropped before the reload, so that loadRecent() does not show rows
        // from before the copies existed. A text query is run again as well, since its results are
        // separate from the feed.
        search->clearFeedCache();
        search->resetHomeRelatedAnchor();
        search->loadRecent(false, false);
        if (!search->query().isEmpty()) search->run();
    });
    actions->duplicate(set.urls(), c.row.url);
}

// Every selected file moves into the new folder (the model's own command
// moves the focused row alone); one toast, with the model's undo.
void newFolderWithSelection(const Captured& c)
{
    const ContextualFileActionResolver set = c.now();
    if (set.isSingle()) {
        c.search->newFolderWithSelected();
        return;
    }
    const QPointer<SearchModel> search = c.search;
    // Kept from before the move, to be compared with the number of files that really moved once
    // the callback arrives.
    const qint64 count = set.count();
    FileOperationManager::shared().newFolderWithSelectionAsync(
        set.urls(), say("New Folder with Items"), [search, count](NewFolderOutcome outcome) {
            // Tested before the failure check below: a cancelled move may have no records, and
            // would otherwise be reported as a folder that could not be created.
            if (outcome.move.cancelled) {
                toast(say("Operation cancelled"), QStringLiteral("xmark.circle"));
                return;
            }
            // A missing folder and a folder into which nothing moved are both treated as failure.
            // The reason stays empty when the outcome carries no error.
            if (outcome.folder.isEmpty() || outcome.move.records.empty()) {
                const QString reason = outcome.move.error ? outcome.move.error->description : QString();
                toast(say("Failed to create folder: ") + reason, QStringLiteral("exclamationmark.triangle"));
                return;
            }
            if (search) {
                search->clearFeedCache();
                search->resetHomeRelatedAnchor();
                search->loadRecent(false, false);
                if (!search->query().isEmpty()) search->run();
            }
            // Counts the files that moved, not those that were asked for. With 5 selected and 3
            // moved, the message says 3 items, and the error text is added after it if there is
            // one.
            const qint64 moved = qint64(outcome.move.records.size());
            const QString message = says("Created “%@” with %lld items", {QFileInfo(outcome.folder).fileName(), moved});
            // The views' entry for this move, the one Ctrl+Z takes too.
            std::function<void()> undo;
            // The undo history belongs to the model. Without a model, undo stays an empty function
            // and is passed to the toast like that.
            if (search) {
                const quint64 id = search->undoHistory().push(UndoableTrash::moveEntry(
                    FileOperationManager::shared(), outcome.move, say("New Folder with Items"),
                    [](const RestoreOutcome& result) {
                        if (result.restored.isEmpty()) return;
                        toast(result.restored.size() == 1
                                  ? say("Restored file to previous location")
                                  : says("Restored %lld files to previous locations", {qint64(result.restored.size())}),
                              QStringLiteral("arrow.uturn.backward"));
                    }));
                // The action is tied to the id of the entry just pushed, so the toast's button
                // concerns this move even if later entries have been added to the history.
                undo = search->undoHistory().undoAction(id);
            }
            ToastManager::shared().show(moved < count && outcome.move.error
                                            ? message + QStringLiteral(" · ") + outcome.move.error->description
                                            : message,
                                        QStringLiteral("folder.badge.plus"), std::nullopt, say("Undo (⌘Z)"), undo);
        });
}

void pin(const Captured& c)
{
    if (c.pinRows.isEmpty()) return;
    PinnedFilesStore& pins = PinnedFilesStore::shared();
    // One direction is used for the whole set. If two of three rows are pinned, allPinned is false
    // and all three are passed to pin(); unpin() is called when every row was pinned as the menu
    // opened.
    if (c.allPinned) PinnedFilesStore::showPinToast(false, pins.unpin(c.pinRows), ToastManager::shared());
    else PinnedFilesStore::showPinToast(true, pins.pin(c.pinRows), ToastManager::shared());
}

void stage(const Captured& c)
{
    if (!c.now().isSingle()) {
        c.search->stageSelected();
        return;
    }
    StagingShelfStore& shelf = StagingShelfStore::shared();
    // For one row the item is a toggle decided by the shelf's present state. Several rows go to
    // stageSelected() above, which has no toggle here.
    if (shelf.isStaged(c.row)) shelf.unstage(c.row);
    else shelf.stage(c.row);
    if (c.wasStaged) toast(say("Removed from handoff"), QStringLiteral("tray"));
    else toast(say("Staged for handoff"), QStringLiteral("tray.and.arrow.down.fill"));
}

void cloak(const Captured& c)
{
    PrivacyShieldStore::shared().toggleCloak(c.cloakFolder);
    // The search filters its hits through the shield when it publishes them, so it must run again
    // for the folder's rows to leave or come back.
    c.search->run();
    if (c.wasCloaked) toast(say("Folder uncloaked from Privacy Shield"), QStringLiteral("eye"));
    else toast(say("Folder cloaked in Privacy Shield"), QStringLiteral("eye.slash.fill"));
}

void trash(const Captured& c)
{
    // The single case names the clicked file by its path. The other case leaves it to the model to
    // work from its selection.
    if (!c.now().isSingle()) c.search->trashSelected();
    else c.search->trashItem(c.row.url);
}

// A picture tool on its own object, which lives until its work ends.
void pictureTool(const Captured& c, const std::function<void(ResultPictureActions&)>& run)
{
    auto* tools = new ResultPictureActions(c.search.data());
    // Connected before run() starts the work, so a tool that ends during the call is still
    // deleted. The object is a child of the model, so it is also deleted if the model goes first.
    QObject::connect(tools, &ResultPictureActions::finished, tools, &QObject::deleteLater);
    run(*tools);
}

void perform(const Item& item, const Captured& c)
{
    // The menu can outlive the model. This is the test that lets now() and the helpers use
    // c.search without one of their own.
    if (!c.search) return;
    SearchModel& search = *c.search;
    const ResultRow& row = c.row;
    switch (item.command) {
    case Command::removeFromCollection: removeFromCollection(c); break;
    case Command::open: open(c); break;
    // A folder's path gets a closing slash unless it has one: "/a/b" is passed as "/a/b/", and
    // "/a/b/" stays as it is. A file's path is passed unchanged. The editor command below uses the
    // same form.
    case Command::openInTerminal:
        // A folder opens itself; a file its folder.
        search.openFolderInTerminal(c.now().isFolder() && !row.url.endsWith(u'/') ? row.url + u'/' : row.url);
        break;
    case Command::openInEditor:
        search.openFolderInEditor(c.now().isFolder() && !row.url.endsWith(u'/') ? row.url + u'/' : row.url);
        break;
    case Command::reveal: {
        FileMenuActions actions;
        actions.reveal(c.now().urls());
        break;
    }
    case Command::quickLook: {
        QuickLookCoordinator& quickLook = QuickLookCoordinator::shared();
        quickLook.setCurrent(row.url, row);
        quickLook.showPanel(row);
        break;
    }
    case Command::findSimilar: search.setQueryImage(row.url); break;
    // A set holding video alone is what makes findSimilar() use its B-roll wording, and the last
    // argument asks for a toast with the number of matches.
    case Command::findBRoll: search.findSimilar(row, QSet<FileKind>{FileKind::video}, true); break;
    case Command::cropSearch: search.setCropTargetRow(row); break;
    case Command::compare: {
        // Takes the first two rows in selection order, read now. With A, B and C selected it
        // compares A and B, whichever of them was clicked. Fewer than two rows do nothing.
        const std::vector<ResultRow> selected = search.selectedRows();
        if (selected.size() >= 2) search.triggerCompare(selected[0], selected[1]);
        break;
    }
    case Command::getInfo:
        NotificationCenter::defaultCenter().post(StudioNotifications::toggleFileInfo,
                                                 {{CoreNotifications::objectKey, QVariant::fromValue(row)}});
        break;
    case Command::rename: search.setRenameTargetRow(row); break;
    case Command::duplicate: duplicate(c); break;
    case Command::compress: compress(c); break;
    case Command::moveToFolder: search.setMoveToFolderTarget(row); break;
    case Command::newFolderWithSelection: newFolderWithSelection(c); break;
    case Command::copy: copyFiles(c); break;
    case Command::copyFilePath: {
        FileMenuActions actions;
        actions.copyFilePath(row.url);
        break;
    }
    case Command::formattedPathStyle:
        if (c.now().isSingle()) search.copyPathFormatted(row.url, item.style);
        else search.copySelectedPathFormatted(item.style);
        break;
    case Command::quoteWithCitation: search.copyCitation(row); break;
    case Command::matchedText: search.copyMatchedText(row); break;
    case Command::subjectCutout: pictureTool(c, [row](ResultPictureActions& t) { t.copySubject(row); }); break;
    case Command::universalPNG: pictureTool(c, [row](ResultPictureActions& t) { t.copyAsPNG(row); }); break;
    case Command::tableTSV:
        pictureTool(c, [row](ResultPictureActions& t) { t.copyTable(row, ResultPictureActions::TableFormat::tsv); });
        break;
    case Command::tableMarkdown:
        pictureTool(c, [row](ResultPictureActions& t) { t.copyTable(row, ResultPictureActions::TableFormat::markdown); });
        break;
    case Command::setDesktopPicture: pictureTool(c, [row](ResultPictureActions& t) { t.setDesktopPicture(row); }); break;
    case Command::share: share(c); break;
    // The change is applied to every file of the set. The clicked file's path goes along because
    // its tags are the ones factsFor() read for the menu.
    case Command::tag:
        ResultFilingMenus::toggleTag(item.tagName, item.tagColorIndex, c.now().urls(), row.url);
        break;
    // Both commands share one path: no collection id asks for a new collection, and an id names
    // the existing one.
    case Command::newCollection:
    case Command::addToCollection: {
        const std::vector<ResultRow> rows = c.now().rows();
        ResultFilingMenus::addToCollection(CollectionsStore::shared(), ToastManager::shared(),
                                           QList<ResultRow>(rows.begin(), rows.end()),
                                           item.command == Command::newCollection ? std::nullopt
                                                                                  : std::optional(item.collectionID));
        break;
    }
    case Command::pin: pin(c); break;
    case Command::stage: stage(c); break;
    case Command::smartRename: search.setSmartRenameTarget(row); break;
    case Command::pdfCut: search.setPdfCutTargetRow(row); break;
    case Command::floatingReference: FloatingReferenceController::shared().show(row); break;
    case Command::cloak: cloak(c); break;
    case Command::trash: trash(c); break;
    // Separators and submenu headings have nothing to perform. They are listed by name and there
    // is no default label, so a compiler that warns about unhandled enum values will point out a
    // newly added command.
    case Command::separator:
    case Command::openWith:
    case Command::openWithApplication:
    case Command::copyAs:
    case Command::formattedPath:
    case Command::tags:
    case Command::collections:
    case Command::more: break;
    }
}

} // namespace

SelectionFacts factsFor(const ContextualFileActionResolver& set, const SearchModel& search)
{
    const ResultRow& row = set.primaryRow();
    SelectionFacts facts;
    if (search.navSection().kind() == StudioNavSection::Kind::bin) facts.shownCollection = search.navSection().binID();
    // The same rule as in build(): the clicked row alone, or the whole selection. The two must
    // stay alike, because allPinned is worked out here and pin() acts on the rows chosen there.
    const std::vector<ResultRow> pinRows = set.isSingle() ? std::vector<ResultRow>{row} : search.selectedRows();
    facts.allPinned = PinnedFilesStore::shared().areAllPinned(QList<ResultRow>(pinRows.begin(), pinRows.end()));
    facts.clickedIsStaged = StagingShelfStore::shared().isStaged(row);
    facts.folderIsCloaked = PrivacyShieldStore::shared().isCloaked(SelectionActions::cloakFolder(row));
    std::vector<std::pair<QString, int>> registry;
    for (const FinderTagItem& tag : FinderTagRegistry::shared().allTags()) registry.emplace_back(tag.name, tag.colorIndex);
    // The tag state comes from the clicked file alone, even when several files are selected. The
    // staged and cloaked facts above follow the clicked row in the same way.
    facts.tags = SelectionActions::tagsFor(registry, [&row](const QString& name) { return FinderTag::hasTag(name, row.url); });
    for (const ProjectCollection& collection : CollectionsStore::shared().collections())
        facts.collections.push_back({collection.id, collection.name});
    return facts;
}

QMenu* build(const ResultRow& row, StudioWindowContext& context, QWidget* parent)
{
    SearchModel& search = context.search;
    // Has to come before the resolver and the facts are made, since both read the selection. If it
    // came later, they would describe the rows that were selected before the click.
    if (!isInMultiSelection(row, search.selectedRows())) search.select(row);
    const ContextualFileActionResolver set(row, search.selectedRows());
    const SelectionFacts facts = factsFor(set, search);

    // Shared by the two callbacks given to fill(), so the data lives for as long as either of them
    // is kept.
    auto captured = std::make_shared<Captured>();
    captured->row = row;
    captured->search = &search;
    captured->dialogParent = parent;
    const std::vector<ResultRow> pinRows = set.isSingle() ? std::vector<ResultRow>{row} : search.selectedRows();
    captured->pinRows = QList<ResultRow>(pinRows.begin(), pinRows.end());
    captured->allPinned = facts.allPinned;
    captured->wasStaged = facts.clickedIsStaged;
    captured->cloakFolder = SelectionActions::cloakFolder(row);
    captured->wasCloaked = facts.folderIsCloaked;
    captured->binID = facts.shownCollection;

    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("resultContextMenu"));
    // The first callback runs an item. The second is offered submenus to fill and answers true for
    // Open With alone; false means that it added nothing to that submenu.
    SelectionActionMenu::fill(
        *menu, SelectionActions::items(SelectionHost::resultMenu, set, facts),
        [captured](const Item& item) { perform(item, *captured); },
        [captured](QMenu& sub, const Item& item) {
            if (item.command != Command::openWith) return false;
            OpenWithMenu::fill(sub, captured->row.url, captured->now().urls(), captured->dialogParent);
            return true;
        });
    return menu;
}

} // namespace StudioResultContextMenu
