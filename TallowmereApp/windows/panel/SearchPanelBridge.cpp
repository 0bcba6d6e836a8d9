// The search panel's glue between its controller, views, keys and actions.
#include "panel/SearchPanelBridge.h"
#include "components/PageUndoHistory.h"
#include "components/PrintedKeysSource.h"
#include "components/TextFieldEdits.h"

#include "files/ClipboardHistoryStore.h"
#include "files/FileContextMenu.h"
#include "panel/FileManagerFolders.h"
#include "panel/PanelHeaderView.h"
#include "panel/PanelKeyPress.h"
#include "panel/PanelResultAccessible.h"
#include "components/PanelSearchField.h"
#include "panel/SearchPanelController.h"
#include "panel/SearchPanelView.h"
#include "panel/SearchPanelWindow.h"
#include "panel/SlashCommandRegistry.h"
#include "playback/FloatingReferenceController.h"
#include "playback/PreviewPlayback.h"
#include "prefs/CoreNotifications.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/PrivacyShieldStore.h"
#include "previews/QuickLookCoordinator.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {
// Notes an Escape the menu receives before it closes the menu.
class MenuEscapeWatch final : public QObject {
public:
    // The flag is shared with the aboutToHide handler in showContextMenu, so whichever of the two
    // goes first, the other still has a valid bool. The parent is the menu itself, so the watch is
    // deleted with it.
    MenuEscapeWatch(std::shared_ptr<bool> escaped, QObject* parent) : QObject(parent), m_escaped(std::move(escaped)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            *m_escaped = true;
        // Escape is only noted, never taken: false lets the menu handle the key and close itself.
        // The filter sees the press before the menu does, so the flag is already set when the
        // closing menu emits aboutToHide.
        return false;
    }

private:
    std::shared_ptr<bool> m_escaped;
};
} // namespace

SearchPanelBridge& SearchPanelBridge::of(SearchPanelController& controller)
{
    // The controller's child list is the only record of the bridge, so a second call finds the
    // first one here. The bridge is not in that list until setParent has run, so its constructor
    // must not call of() for the same controller: it would start building another.
    auto* bridge = controller.findChild<SearchPanelBridge*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bridge) {
        bridge = new SearchPanelBridge(controller);
        bridge->setParent(&controller);
    }
    return *bridge;
}

SearchPanelBridge::SearchPanelBridge(SearchPanelController& controller) : m_panel(controller), m_slash(*this)
{
    // Ctrl+Z weighs the field's typing against the panel's file actions.
    TextFieldEdits::install();
    // Rows and cards offer their actions to assistive technology.
    PanelResultAccessible::installFactory();
    // The controller receives ids alone, in the registry's order. The runners later look a
    // highlighted index up in a fresh match of the query, so both lists have to keep that same
    // order for the index to name the same command.
    m_panel.setSlashMatcher([](const QString& query) {
        QStringList ids;
        for (const SlashCommandItem& item : SlashCommandRegistry::matching(query)) ids.append(item.id);
        return ids;
    });

    connect(&m_fileActions, &FileMenuActions::note, this, [this](const QString& text) { m_panel.flash(text); });
    connect(&m_fileActions, &FileMenuActions::rowsTrashed, this,
            [this](const QSet<QString>& ids) { m_panel.pruneTrashed(ids); });
    connect(&m_fileActions, &FileMenuActions::hideRequested, this, [this] { m_panel.hide(); });
    // The context menu's own items: "Open" opens the row it was opened on
    // (selected before the menu showed), the preview retargets an open
    // preview rather than closing it, and "Search Similar" searches from
    // the clicked file.
    connect(&m_fileActions, &FileMenuActions::openRequested, this, [this] { m_panel.openSelected(); });
    // The signal carries just a path, so a row is built from it, with FileKind::doc passed for
    // every path. The preview's current item is set first and the panel is then shown with the
    // same row.
    connect(&m_fileActions, &FileMenuActions::quickLookRequested, this, [this](const QString& path) {
        const ResultRow row = ResultRow::fromFile(path, FileKind::doc);
        m_panel.quickLook().setCurrent(path, row);
        m_panel.quickLook().showPanel(row);
    });
    connect(&m_fileActions, &FileMenuActions::similarSearchRequested, this, &SearchPanelBridge::searchSimilarTo);
}

SearchPanelBridge::~SearchPanelBridge() = default;

// Copies the controller's list into the vector type the file actions take. The copy is a snapshot:
// when an action reports rowsTrashed and the panel prunes its rows, the rows handed to that action
// do not change under it.
std::vector<ResultRow> SearchPanelBridge::targetRows() const
{
    const QList<ResultRow> rows = m_panel.targetActionRows();
    return std::vector<ResultRow>(rows.begin(), rows.end());
}

// The closures read the query, intent and target rows when they run, not when they are bound, so
// one binding serves the view as the panel changes. They capture the bridge, so `actions` must not
// be run after the bridge is gone.
void SearchPanelBridge::bindRunners(PanelChromeActions& actions)
{
    actions.executeActionIntent = [this] {
        if (const auto intent = m_panel.activeActionIntent()) m_slash.executeActionIntent(*intent);
    };
    actions.executeSlashCommand = [this](int index) {
        const QList<SlashCommandItem> items = SlashCommandRegistry::matching(m_panel.query().trimmed());
        // The match list is computed again at the click and may be shorter than the one the view
        // drew. With three matches the indexes 0 to 2 run a command, while 3 or a negative index
        // does nothing.
        if (index >= 0 && index < items.size()) m_slash.executeSlashCommand(items.at(index));
    };
    actions.zipMarkedRows = [this] { m_fileActions.zipMarkedRows(targetRows()); };
    actions.showHotkeyPicker = [this] {
        // The panel hides before the hook is tested, so it closes even when no picker is set.
        m_panel.hide();
        if (showHotkeyPicker_) showHotkeyPicker_();
    };
}

void SearchPanelBridge::setView(SearchPanelView* view)
{
    // m_view is a QPointer and turns null when the view is destroyed. The bridge belongs to the
    // controller and can outlive the view, so code that uses m_view tests it first.
    m_view = view;
    // The panel is one page: its trashes, new folders, moves and renames
    // are undone from it, and from nowhere else.
    PageUndoHistory::attach(view, &m_fileActions.undoHistory());
}

QMenu* SearchPanelBridge::openContextMenu() const { return m_menu.data(); }

void SearchPanelBridge::searchSimilarTo(const QString& path)
{
    // The clicked row becomes the selection the similar search starts from.
    for (const ResultRow& row : m_panel.rows()) {
        // Rows are matched by file path because the signal knows no row id; the first row with
        // that path wins. A row that is already selected is not selected again.
        if (row.url != path) continue;
        if (m_panel.selection() != row.id) m_panel.select(row);
        break;
    }
    // When the path is in none of the panel's rows, the loop leaves the old selection standing.
    // This second check then stops the similar search from starting at that other file.
    if (const auto selected = m_panel.selectedRow(); selected && selected->url == path)
        m_panel.findSimilarSelected(std::nullopt);
}

void SearchPanelBridge::watchKeys(SearchPanelWindow& window, SearchPanelView* view)
{
    m_view = view;
    if (PanelSearchField* field = view ? view->header()->field() : nullptr) {
        window.setSearchField(field);
        // A key press reaches the focused field before its window, and the field would use it for
        // editing. Filtering the field as well lets the key map decide first; the filter on the
        // window covers focus elsewhere in the panel.
        field->installEventFilter(this);
    }
    window.installEventFilter(this);
}

// Gathers the panel, the focus, the clipboard and the preferences into plain values, so that the
// key map can decide from them alone. The snapshot is built anew for each key event; performing an
// outcome can change nearly any of these values, so do not keep one across perform().
PanelKeyState SearchPanelBridge::keyState() const
{
    PanelKeyState k;
    // While the quick-action menu is open it takes the keys (table A).
    k.quickActionMenuOpen = m_panel.quickActionTarget().has_value();
    if (k.quickActionMenuOpen) {
        // The menu over the root view prints them beside its items.
        if (m_view)
            for (const QWidget* child : m_view->findChildren<QWidget*>())
                if (const auto* source = dynamic_cast<const PrintedKeysSource*>(child)) {
                    // The first child widget that implements PrintedKeysSource supplies the keys
                    // and ends the search. With no view, or no such child, quickActionKeys keeps
                    // its default.
                    k.quickActionKeys = source->printedKeys();
                    break;
                }
    }
    k.clipboardHistoryMode = m_panel.isClipboardHistoryMode();
    // These reads do not create the clipboard mode. Until something else has made it, the count
    // and the selected index are both 0 and the mode counts as off, so ordinary typing does not
    // start the clipboard history.
    k.clipboardItemCount = m_panel.filteredClipboardCount();
    k.selectedClipboardIndex = int(m_panel.selectedClipboardIndex());
    k.slashCommandMode = m_panel.isSlashCommandActive();
    k.slashCommandCount = int(m_panel.slashCommands().size());
    k.selectedSlashCommandIndex = int(m_panel.selectedSlashCommandIndex());
    k.actionIntentActive = m_panel.activeActionIntent().has_value();
    k.query = m_panel.query();
    k.hasQueryImage = !m_panel.queryImageThumbnail().isNull();
    k.rowsEmpty = m_panel.rows().isEmpty();
    // Weaker matches count as results even while their fold is closed: no ranked rows and four
    // weaker ones still give false here.
    k.resultsEmpty = m_panel.results().ranked.empty() && m_panel.results().weaker.empty();
    k.hasSelection = m_panel.selection().has_value();
    // An empty selection never equals an id, so having nothing selected is not mistaken for
    // standing on the fold row.
    k.selectionIsWeakerFold = m_panel.selection() == SearchPanelController::weakerRowID();
    const auto selected = m_panel.selectedRow();
    k.hasSelectedRow = selected.has_value();
    // The kind is set only when there is a selected row; otherwise it keeps its default, so
    // hasSelectedRow has to be read before it.
    if (selected) k.selectedRowKind = selected->kind;
    k.inlinePlayerHasCurrentRow = PreviewPlayback::shared().currentRow().has_value();
    k.markedCount = int(m_panel.markedIDs().size());
    k.hasTargetActionRows = !m_panel.targetActionRows().isEmpty();
    k.canCompareMarkedRows = m_panel.canCompareMarkedRows();
    k.navigated = m_panel.navigated();
    k.gridView = m_panel.viewMode() == PanelViewMode::grid;
    k.gridColumnCount = int(m_panel.gridColumnCount());
    k.showsJustLandedList = m_panel.showsJustLandedList();
    k.showsZeroQueryQuickJump = m_panel.showsZeroQueryQuickJump();
    k.showsZeroQueryDrawer = m_panel.showsZeroQueryDrawer();
    k.recentLandedCount = int(m_panel.recentLandedRows().size());
    k.fieldExists = m_view != nullptr;
    k.fieldHasSelectedText = m_panel.window() && m_panel.window()->fieldHasSelection();
    // Who takes Ctrl+Z: the search field (its own typing), another text
    // view, or nobody (the last file action).
    PanelSearchField* field = m_view ? m_view->header()->field() : nullptr;
    QWidget* focus = QApplication::focusWidget();
    // The search field is tested first so that the wider test for text widgets below cannot claim
    // it. The focus widget is the application's, not the panel's, so a text view in another window
    // also counts as otherTextView; no focus at all falls through to none.
    if (field && focus == field) k.firstResponder = PanelKeyState::Responder::searchField;
    else if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        k.firstResponder = PanelKeyState::Responder::otherTextView;
    else k.firstResponder = PanelKeyState::Responder::none;
    // The field's typing is undone first only when it came after the
    // panel's newest file action.
    k.fieldCanUndo = field && TextFieldEdits::keepsUndo(field, &m_fileActions.undoHistory());
    k.canUndoFileAction = m_fileActions.canUndoFileAction();
    k.windowHasSheet = m_panel.window() && m_panel.window()->hasSheet();
    k.privacyShieldActive = PrivacyShieldStore::shared().isActive();
    k.defaultReturnAction = GeneralPreferences::defaultReturnAction();
    k.clipboardImageAvailable = !m_panel.clipboardImageAvailable().isNull();
    // Ctrl+V pastes text into the field whenever the clipboard holds some
    // beside the picture; read only when a picture is on offer.
    if (k.clipboardImageAvailable) {
        const QMimeData* data = m_panel.clipboardMode().store().pasteboard().contents();
        // Text made only of white space counts as no text, so a picture copied along with a single
        // line break is still treated as a picture alone.
        k.pasteboardHasText = data && data->hasText() && !data->text().trimmed().isEmpty();
    }
    k.quickLookVisible = m_panel.quickLook().isVisible();
    return k;
}

// Carries out the command and returns the key map's own verdict, not whether anything happened: a
// copy with no row selected still swallows its key. Two cases override that verdict with false, a
// refused trash and a duplicate without rows, so that the key goes on to the focused widget.
bool SearchPanelBridge::perform(const PanelKeyOutcome& outcome)
{
    using C = PanelCommand;
    const int arg = outcome.argument;
    switch (outcome.command) {
    case C::none: break;
    case C::moveSelection: m_panel.moveSelection(arg); break;
    // The integer argument serves as a flag here: 0 passes false and any other value passes true.
    case C::toggleMarkAndAdvance: m_panel.toggleMarkCurrentAndAdvance(arg != 0); break;
    case C::showGrid: m_panel.setViewMode(PanelViewMode::grid); break;
    case C::showList: m_panel.setViewMode(PanelViewMode::list); break;
    case C::zoomInGrid: m_panel.zoomInGrid(); break;
    case C::zoomOutGrid: m_panel.zoomOutGrid(); break;
    case C::resetGridZoom: m_panel.resetGridZoom(); break;
    case C::releaseToField: m_panel.setNavigated(false); break;
    case C::clearMarks: m_panel.clearMarks(); break;
    // Resets more than clearQuery does: the query image goes too, and navigated is switched off,
    // so the panel counts as being typed in again. clearQuery empties the text alone.
    case C::clearQueryAndImage:
        m_panel.setQuery(QString());
        m_panel.clearQueryImage();
        m_panel.setNavigated(false);
        break;
    case C::closeDrawer:
        // The drawer's state changes before the resize, so the window is fitted to the new
        // content. The two cases below that open the drawer keep the same order, with the resize
        // last.
        m_panel.setShowsZeroQueryDrawer(false);
        m_panel.resizeWindow(true);
        break;
    // Escape closes the panel alone; the other windows stay as they are.
    case C::dismiss: m_panel.hide(); break;
    case C::selectJustLanded: {
        if (outcome.opensDrawer) m_panel.setShowsZeroQueryDrawer(true);
        const QList<ResultRow>& landed = m_panel.recentLandedRows();
        // An argument beyond the list selects nothing: with three landed files, 5 leaves the
        // selection alone. The drawer may still have opened, and the resize still runs.
        if (arg >= 0 && arg < landed.size()) m_panel.select(landed.at(arg));
        m_panel.resizeWindow(true);
        break;
    }
    case C::openDrawerAtFirst:
        m_panel.setShowsZeroQueryDrawer(true);
        // With no landed files the drawer opens all the same and the selection stays; front() must
        // not be called on an empty list.
        if (!m_panel.recentLandedRows().isEmpty()) m_panel.select(m_panel.recentLandedRows().front());
        m_panel.resizeWindow(true);
        break;
    case C::runSlashCommand: {
        const QList<SlashCommandItem> items = SlashCommandRegistry::matching(m_panel.query().trimmed());
        // The index is resolved against a fresh match of the trimmed query, as in bindRunners, so
        // a click and a key press on the same row run the same command.
        if (arg >= 0 && arg < items.size()) m_slash.executeSlashCommand(items.at(arg));
        break;
    }
    case C::moveSlashHighlight: m_panel.setSelectedSlashCommandIndex(arg); break;
    case C::runActionIntent:
        if (const auto intent = m_panel.activeActionIntent()) m_slash.executeActionIntent(*intent);
        break;
    case C::toggleWeaker: m_panel.toggleWeaker(); break;
    case C::togglePlayback:
        if (const auto row = m_panel.selectedRow()) PreviewPlayback::shared().toggle(*row, PlaybackOwner::panel);
        break;
    // Needs no selected row: it acts on whatever the shared player holds, while togglePlayback
    // names the selected row and the panel as its owner.
    case C::togglePlayPause: PreviewPlayback::shared().togglePlayPause(); break;
    case C::openSelected: m_panel.openSelected(); break;
    case C::stageSelected: m_panel.stageSelected(); break;
    case C::revealSelected: m_fileActions.revealSelected(m_panel.selectedRow(), m_panel.query()); break;
    case C::compareMarkedRows: m_panel.compareMarkedRows(); break;
    case C::copyPathSelected: m_fileActions.copyPathSelected(m_panel.selectedRow()); break;
    case C::trashSelected:
        // The key map passes Ctrl+Backspace on while the user types; the
        // controller's own guard is the second lock on the same door.
        if (!m_panel.commandDeleteTrashes(!m_panel.query().isEmpty())) return false;
        m_fileActions.trashSelected(targetRows());
        break;
    case C::duplicateSelected: {
        // As the file menu's Duplicate: every row acted on, the selected one first.
        const std::vector<ResultRow> rows = targetRows();
        if (rows.empty()) return false;
        QStringList targets;
        for (const ResultRow& row : rows) targets << row.url;
        const std::optional<ResultRow> clicked = m_panel.selectedRow();
        // Marked rows can be acted on while no row is selected; the first target then stands in
        // for the clicked one. The empty check above is what makes front() valid here.
        m_fileActions.duplicate(targets, clicked ? clicked->url : targets.front());
        break;
    }
    case C::undoLastFileAction: m_fileActions.undoLastFileAction(); break;
    case C::newFolderWithSelected: m_fileActions.newFolderWithSelected(m_panel.selectedRow()); break;
    case C::copyCitationSelected: m_fileActions.copyCitationSelected(m_panel.selectedRow()); break;
    case C::copyTextSelected: m_fileActions.copyTextSelected(m_panel.selectedRow()); break;
    case C::copySelected: m_fileActions.copySelected(targetRows()); break;
    // This case and the four after it only store a target for the panel to act on. With no
    // selected row they store an empty one, which is the same value closeQuickActionMenu uses to
    // close its menu.
    case C::saveToBin: m_panel.setSaveToBinTarget(m_panel.selectedRow()); break;
    case C::moveToFolder: m_panel.setMoveToFolderTarget(m_panel.selectedRow()); break;
    case C::smartRename: m_panel.setSmartRenameTarget(m_panel.selectedRow()); break;
    case C::cutPdf: m_panel.setPdfCutTarget(m_panel.selectedRow()); break;
    case C::openQuickActionMenu: m_panel.setQuickActionTarget(m_panel.selectedRow()); break;
    case C::closeQuickActionMenu: m_panel.setQuickActionTarget(std::nullopt); break;
    // The open menu follows these two notifications.
    case C::quickActionMenuMove:
        // The step travels in the notification, so the bridge needs no pointer to the menu. The
        // confirm notification carries no index, so the choice it confirms is the one the menu
        // itself keeps.
        NotificationCenter::defaultCenter().post(QStringLiteral("Tallowmere.quickActionMenuMove"),
                                                 {{CoreNotifications::objectKey, arg}});
        break;
    case C::quickActionMenuConfirm:
        NotificationCenter::defaultCenter().post(QStringLiteral("Tallowmere.quickActionMenuConfirm"));
        break;
    case C::quickActionMenuKey:
        NotificationCenter::defaultCenter().post(QStringLiteral("Tallowmere.quickActionMenuKey"),
                                                 {{CoreNotifications::objectKey, arg}});
        break;
    case C::togglePrivacyShield: {
        // The new state is set through the panel, then read back from the shared store for the
        // note, so the text reports the state actually reached rather than the one asked for.
        m_panel.setIsPrivacyShieldActive(!PrivacyShieldStore::shared().isActive());
        m_panel.flash(PrivacyShieldStore::shared().isActive() ? QStringLiteral("Privacy Shield Active")
                                                              : QStringLiteral("Privacy Shield Disabled"));
        break;
    }
    case C::jumpToDownloads: m_panel.jumpToDownloads(); break;
    case C::searchClipboardImage: m_panel.searchClipboardImage(); break;
    case C::selectClipboardItem: m_panel.setSelectedClipboardIndex(arg); break;
    case C::restoreClipboardItem:
        if (const auto item = m_panel.selectedClipboardItem()) m_panel.restoreClipboardItem(*item);
        break;
    case C::searchFromClipboardItem:
        if (const auto item = m_panel.selectedClipboardItem()) m_panel.searchFromClipboardItem(*item);
        break;
    case C::clearQuery: m_panel.setQuery(QString()); break;
    case C::exitClipboardHistoryMode: m_panel.exitClipboardHistoryMode(); break;
    case C::toggleQuickLook: m_panel.toggleQuickLook(); break;
    case C::closeQuickLook: m_panel.quickLook().closePanel(); break;
    case C::findSimilarSelected: m_panel.findSimilarSelected(std::nullopt); break;
    case C::showHotkeyPicker:
        m_panel.hide();
        if (showHotkeyPicker_) showHotkeyPicker_();
        break;
    case C::openInWindow: {
        // The query is copied before the panel hides, so nothing that hiding does to the panel's
        // query can change what the browsing window receives.
        const QString query = m_panel.query();
        m_panel.hide();
        if (openInWindow_) openInWindow_(query);
        break;
    }
    case C::pinToFloatingReference:
        // Pinned (or refused with the reference panel's own toast), then
        // the search panel steps aside.
        if (const auto row = m_panel.selectedRow()) {
            FloatingReferenceController::shared().show(*row);
            m_panel.hide();
        }
        break;
    default:
        // Commands the panel handles elsewhere (or not at all).
        break;
    }
    return outcome.consumed;
}

// Serves both the window and the search field. While the panel is hidden or fading, keys pass
// through untouched, so a press during the fade cannot run a command on a panel that is going
// away.
bool SearchPanelBridge::eventFilter(QObject* watched, QEvent* event)
{
    // The menu bar's shortcuts work in the panel too; a key the panel uses
    // itself is taken before they see it, and then arrives as a press.
    if (event->type() == QEvent::ShortcutOverride && m_panel.window() && m_panel.window()->isVisible() &&
        !m_panel.isFading()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Here the key map is only asked, and nothing is performed. Accepting the override makes
        // Qt deliver the key as an ordinary press instead of firing a shortcut, and the branch
        // below acts on that press; performing here as well would run the command twice.
        if (PanelKeyMap::handle(PanelKeyPress::from(*key), keyState()).consumed) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && m_panel.window() && m_panel.window()->isVisible() &&
        !m_panel.isFading()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const PanelKeyOutcome outcome = PanelKeyMap::handle(PanelKeyPress::from(*key), keyState());
        if (outcome.recordSearch) {
            // Recorded by openSelected with the query.
        }
        // The two tests are separate because an outcome can be consumed without a command, which
        // just swallows the key, or carry a command without being consumed, which runs it and then
        // lets the key go on.
        if (outcome.command != PanelCommand::none || outcome.consumed) {
            const bool consumed = perform(outcome);
            if (consumed) return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void SearchPanelBridge::showContextMenu(const ResultRow& row, const QPoint& globalPosition)
{
    if (!m_view) return;
    // The marks are copied once, before select() can change the panel, so the selection test, the
    // targets and the menu entries all work from the same list.
    const QStringList selected = m_panel.markedOrder();
    if (FileContextMenu::selectsClickedFirst(row.url, selected)) m_panel.select(row);
    const QStringList targets = FileContextMenu::targets(row.url, selected);
    // An empty target list falls back to the clicked file, so the facts always describe some file
    // and front() is never called on an empty list.
    const auto facts = FileContextMenu::factsFor(row.url, targets.isEmpty() ? row.url : targets.front(), targets);
    const auto entries = FileContextMenu::entries(row.url, QStringLiteral("Open"), selected, facts);
    // The menu takes the keyboard from the panel; the focus rules wait for it.
    m_panel.contextMenuWillOpen();
    QMenu* menu = FileContextMenu::build(entries, row.url, targets, m_fileActions, m_view);
    // The menu deletes itself when it closes, and the QPointer m_menu then turns null; that is how
    // openContextMenu comes to report that none is open.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_menu = menu;
    // Escape closing the menu gives the keyboard back to the panel.
    auto escaped = std::make_shared<bool>(false);
    menu->installEventFilter(new MenuEscapeWatch(escaped, menu));
    // The tracking signals are connected before popup(), which emits aboutToShow as it opens the
    // menu; connected later, the controller would miss the start of tracking.
    connect(menu, &QMenu::aboutToShow, this, [this] { m_panel.menuBeganTracking(); });
    connect(menu, &QMenu::triggered, this, [this] { m_panel.menuSentAction(); });
    connect(menu, &QMenu::aboutToHide, this, [this, escaped] {
        const QWidget* window = m_view ? m_view->window() : nullptr;
        // Both positions are in screen coordinates and are read as the menu hides. With a window
        // frame that starts at x 100 and is 800 wide, a pointer at x 950 is outside. A view
        // already gone counts as outside too.
        const bool inside = window && window->frameGeometry().contains(QCursor::pos());
        m_panel.menuEndedTracking(*escaped, inside);
    });
    // popup() returns at once, without waiting for a choice, so what follows the menu has to run
    // from the signals connected above.
    menu->popup(globalPosition);
}

// ----- SlashCommandHost

void SearchPanelBridge::setQuery(const QString& query) { m_panel.setQuery(query); }
// Like most of its neighbours here, this passes a slash command's request straight to the
// controller, so the runner deals only with the SlashCommandHost interface.
void SearchPanelBridge::queryChanged(bool preserving) { m_panel.queryChanged(preserving); }
void SearchPanelBridge::hide() { m_panel.hide(); }
void SearchPanelBridge::resizeWindow(bool animated) { m_panel.resizeWindow(animated); }
void SearchPanelBridge::openBrowsingSection(const QString& section)
{
    // Only calls the hook and leaves the panel on screen; a command that should also close the
    // panel has to call hide() itself.
    if (openBrowsingSection_) openBrowsingSection_(section);
}
void SearchPanelBridge::enterClipboardHistoryMode(const QString& filter) { m_panel.enterClipboardHistoryMode(filter); }
void SearchPanelBridge::clearClipboardHints() { m_panel.clearClipboardHints(); }
void SearchPanelBridge::scopeToFrontmostFolder()
{
    // The file manager answers later; the panel may be gone by then.
    QPointer<SearchPanelController> panel(&m_panel);
    // The callback captures the guarded controller pointer and not the bridge, which is deleted
    // along with its controller. An empty folder is passed on as well, so the controller also
    // hears when none was found.
    FileManagerFolders::frontmost([panel](std::optional<QString> folder) {
        if (panel) panel->applyFolderScope(folder);
    });
}
std::optional<QString> SearchPanelBridge::firstRecentLandedID() const
{
    // An empty list gives no id at all, so the caller can tell it from a real row.
    if (m_panel.recentLandedRows().isEmpty()) return std::nullopt;
    return m_panel.recentLandedRows().front().id;
}
void SearchPanelBridge::setShowsZeroQueryDrawer(bool shows) { m_panel.setShowsZeroQueryDrawer(shows); }
void SearchPanelBridge::setSelection(const std::optional<QString>& id) { m_panel.setSelection(id); }
void SearchPanelBridge::setNavigated(bool navigated) { m_panel.setNavigated(navigated); }
void SearchPanelBridge::flash(const QString& note) { m_panel.flash(note); }
