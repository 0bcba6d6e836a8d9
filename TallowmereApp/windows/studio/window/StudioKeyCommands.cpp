// StudioKeyCommands: the key table, the Return and Escape ladders and the
// key-event adapter.
#include "studio/window/StudioKeyCommands.h"

#include "collections/CollectionRecords.h"
#include "components/CommandKeys.h"
#include "components/ResultSet.h"
#include "components/StringTable.h"
#include "prefs/CoreNotifications.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "appcore/StudioNotifications.h"
#include "studio/window/StudioKeyEnvironment.h"

#include <QKeyEvent>

namespace {

using M = unsigned;
constexpr M none = 0;
constexpr M shift = StudioKeyModifier::shift;
constexpr M control = StudioKeyModifier::control;
constexpr M option = StudioKeyModifier::option;
constexpr M command = StudioKeyModifier::command;

bool isPicture(const ResultRow& row) { return row.kind == FileKind::screenshot || row.kind == FileKind::image; }

// Whether `press` is one of the keys CommandKeys holds for the command `id`.
bool isKeyOf(const StudioKeyPress& press, const QString& id)
{
    for (const QKeySequence& key : CommandKeys::keys(id))
        if (StudioKeyPress::from(key[0]) == press) return true;
    return false;
}
bool isKeyOf(const StudioKeyPress& press, const char* id) { return isKeyOf(press, QString::fromLatin1(id)); }

} // namespace

// MARK: key events

unsigned StudioKeyPress::modifiersFor(Qt::KeyboardModifiers modifiers)
{
    // The keypad flag (arrows carry it) and the group switch are not
    // modifiers a command can ask for.
    unsigned result = 0;
    if (modifiers & Qt::ShiftModifier) result |= StudioKeyModifier::shift;
    if (modifiers & Qt::ControlModifier) result |= StudioKeyModifier::command;
    if (modifiers & Qt::AltModifier) result |= StudioKeyModifier::option;
    if (modifiers & Qt::MetaModifier) result |= StudioKeyModifier::control;
    return result;
}

StudioKeyPress StudioKeyPress::from(const QKeyEvent& event)
{
    return StudioKeyPress{KeyPosition::of(event).value_or(-1), modifiersFor(event.modifiers())};
}

std::optional<StudioKeyPress> StudioKeyPress::from(QKeyCombination combination)
{
    const int qtKey = combination.key() == Qt::Key_Enter ? int(Qt::Key_Return) : int(combination.key());
    const std::optional<int> position = KeyPosition::of(qtKey, {}, 0);
    if (!position) return std::nullopt;
    return StudioKeyPress{*position, modifiersFor(combination.keyboardModifiers())};
}

// MARK: facts

StudioKeyCommands::StudioKeyCommands(SearchModel& search, AppModel& model, StudioKeyEnvironment& environment)
    : m_search(search), m_model(model), m_environment(environment)
{
}

StudioKeyFacts StudioKeyCommands::facts() const
{
    StudioKeyFacts facts;
    facts.composing = m_environment.isComposing();
    facts.textEditorFocused = m_environment.isFocusedOnTextEditor();
    facts.searchFieldFocused = m_environment.isFocusedOnSearchField();
    facts.quickLookOpen = m_environment.isQuickLookOpen();
    facts.resultsContext = m_search.isResultsContext();
    facts.navigated = m_search.navigated();
    facts.workflow = m_search.navSection().isWorkflow();
    facts.multiSelection = m_search.selectedIDs().size() >= 2;
    facts.anySelected = !m_search.selectedIDs().isEmpty();
    facts.canCompare = m_search.canCompareSelectedRows();
    facts.hasCode = m_model.hasCode();
    facts.hasQueryImage = m_search.queryImageThumbnail().has_value();
    facts.shelfPresented = m_environment.isShelfPresented();
    facts.row = m_search.selectedRow();
    facts.userSelected = m_search.selectionIsTheUsers();
    facts.playingRow = m_environment.playingRow();
    facts.query = m_search.query();
    facts.viewMode = m_search.viewMode();
    facts.returnAction = m_environment.defaultReturnAction();
    return facts;
}

StudioKeyCommands::Decision StudioKeyCommands::make(const QString& command, std::function<void()> run) const
{
    return Decision{command, std::move(run), false};
}

bool StudioKeyCommands::handle(const StudioKeyPress& press)
{
    const Decision decision = decide(press);
    if (decision.recordsQuery && !m_environment.isPrivacyShieldActive())
        m_environment.recordRecentSearch(m_search.query());
    if (!decision.consumes()) return false;
    if (decision.run) decision.run();
    return true;
}

StudioKeyCommands::Decision StudioKeyCommands::decide(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    // An input method composing in the search field gets every key.
    if (facts.composing) return {};
    if (press.key == KeyPosition::Return || press.key == KeyPosition::KeypadEnter) return returnKey(press, facts);
    if (press.key == KeyPosition::Escape) return escapeKey(facts);
    for (auto table : {&StudioKeyCommands::navigation, &StudioKeyCommands::sections, &StudioKeyCommands::opening,
                       &StudioKeyCommands::fileOperations, &StudioKeyCommands::clipboard}) {
        Decision decision = (this->*table)(press, facts);
        if (decision.consumes()) return decision;
    }
    return {};
}

// MARK: navigation

StudioKeyCommands::Decision StudioKeyCommands::navigation(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    const M mods = press.modifiers;
    const bool guard = !facts.textEditorFocused && facts.resultsContext;
    SearchModel& search = m_search;
    switch (press.key) {
    case KeyPosition::Up:
    case KeyPosition::Down: {
        const bool down = press.key == KeyPosition::Down;
        if (isKeyOf(press, down ? "results.moveDown" : "results.moveUp") && facts.resultsContext) {
            const bool leaveField = facts.searchFieldFocused;
            return make(down ? QStringLiteral("moveDown") : QStringLiteral("moveUp"), [this, down, leaveField] {
                if (leaveField) m_environment.clearFocus();
                const int step = static_cast<int>(m_search.columns());
                m_search.move(down ? step : -step);
                quickLookRefresh();
            });
        }
        if (!down && isKeyOf(press, "browse.parent") && guard)
            return make(QStringLiteral("goUp"), [&search] { search.goUp(); });
        if (mods == command && down && guard && facts.row && facts.row->isFolder)
            return make(QStringLiteral("browseFolder"), [&search, url = facts.row->url] { search.browseFolder(url); });
        return {};
    }
    case KeyPosition::Left:
    case KeyPosition::Right: {
        const bool right = press.key == KeyPosition::Right;
        if (!isKeyOf(press, right ? "results.moveRight" : "results.moveLeft")) return {};
        if (!(facts.navigated || facts.quickLookOpen) || !guard) return {};
        if (facts.viewMode == StudioViewMode::columns) {
            if (right && facts.row && facts.row->isFolder)
                return make(QStringLiteral("columnEnterFolder"), [this, row = *facts.row] {
                    m_environment.post(StudioNotifications::millerColumnEnterFolder, QVariant::fromValue(row));
                });
            if (!right)
                return make(QStringLiteral("columnGoLeft"),
                            [this] { m_environment.post(StudioNotifications::millerColumnGoLeft, {}); });
        }
        return make(right ? QStringLiteral("moveRight") : QStringLiteral("moveLeft"), [this, right] {
            m_search.move(right ? 1 : -1);
            quickLookRefresh();
        });
    }
    case KeyPosition::LeftBracket:
        if (!isKeyOf(press, "history.back")) return {};
    if (facts.workflow) return make(QStringLiteral("workflowBack"), [&search] { search.workflowBack(); });
        return make(QStringLiteral("goBack"), [&search] { search.goBack(); });
    case KeyPosition::RightBracket:
        if (!isKeyOf(press, "history.forward")) return {};
        return make(QStringLiteral("goForward"), [&search] { search.goForward(); });
    case KeyPosition::A:
        if (mods == command && guard) return make(QStringLiteral("selectAll"), [&search] { search.selectAll(); });
        return {};
    case KeyPosition::Slash:
        if (facts.textEditorFocused) return {};
        // Ctrl+/ is the Help menu's; Ctrl+? beside it stays the window's.
        if (mods == (shift | command))
            return make(QStringLiteral("toggleCheatSheet"),
                        [&search] { search.setIsShowingCheatSheet(!search.isShowingCheatSheet()); });
        if (mods == none)
            return make(QStringLiteral("focusSearchField"), [this] { m_environment.focusSearchField(); });
        return {};
    default:
        return {};
    }
}

// MARK: sections, view options and panes

StudioKeyCommands::Decision StudioKeyCommands::sections(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    const M mods = press.modifiers;
    SearchModel& search = m_search;
    const auto viewMode = [this](StudioViewMode mode, const QString& name) {
        return make(name, [this, mode] { m_search.setViewMode(mode); });
    };
    const auto browseKind = [&search, this](std::optional<ResultGroupKind> kind, const QString& name) {
        return make(name, [&search, kind] { search.browse(StudioNavSection::library(kind), true); });
    };
    // The gallery's key as the picker prints it (the View menu has items for
    // the other modes and takes their keys), or Super+Ctrl with the mode's
    // digit, the key the window took before the menu had one.
    static constexpr std::pair<StudioViewMode, int> views[] = {{StudioViewMode::grid, KeyPosition::One},
                                                               {StudioViewMode::list, KeyPosition::Two},
                                                               {StudioViewMode::columns, KeyPosition::Three},
                                                               {StudioViewMode::gallery, KeyPosition::Four}};
    for (const auto& [mode, digit] : views)
        if ((mode == StudioViewMode::gallery && isKeyOf(press, StudioViewModes::commandID(mode))) ||
            (press.key == digit && mods == (control | command)))
            return viewMode(mode, QStringLiteral("view") + StudioViewModes::rawValue(mode));
    // The Tools menu binds the shield's key too; the window's switch also
    // masks the results on show, so it keeps the press.
    if (isKeyOf(press, "tools.privacyShield"))
        return make(QStringLiteral("togglePrivacyShield"), [this] { togglePrivacyShield(); });
    const auto& files = ResultGroupKinds::files();
    switch (press.key) {
    case KeyPosition::One:
        if (mods == command) return browseKind(std::nullopt, QStringLiteral("browseAll"));
        return {};
    case KeyPosition::Two:
        if (mods == command) return browseKind(files[0], QStringLiteral("browseImages"));
        return {};
    case KeyPosition::Three:
        if (mods == command) return browseKind(files[1], QStringLiteral("browseDocuments"));
        return {};
    case KeyPosition::Four:
        if (mods == command) return browseKind(files[2], QStringLiteral("browseVideo"));
        return {};
    case KeyPosition::Five:
        if (mods == command) return browseKind(files[3], QStringLiteral("browseAudio"));
        return {};
    case KeyPosition::Six:
        if (mods == command && facts.hasCode) return browseKind(ResultGroupKind::code, QStringLiteral("browseCode"));
        return {};
    case KeyPosition::Comma:
        if (mods == command)
            return make(QStringLiteral("browseSettings"),
                        [&search] { search.browse(StudioNavSection::settings(SettingsTab::general), true); });
        return {};
    case KeyPosition::L:
        if (mods == (option | command))
            return make(QStringLiteral("browseDownloads"), [&search] { search.browseDownloads(); });
        return {};
    case KeyPosition::Zero:
        if (isKeyOf(press, "view.dateGroups"))
            return make(QStringLiteral("toggleDateGroups"), [&search] {
                search.setGroupMode(search.groupMode() == ItemGroupMode::none ? ItemGroupMode::dateModified
                                                                              : ItemGroupMode::none);
            });
        return {};
    case KeyPosition::S:
        if (mods == (shift | command))
            return make(QStringLiteral("saveSmartBin"), [&search] { search.setIsShowingSaveSmartBinSheet(true); });
        return {};
    case KeyPosition::P:
        if (mods == (control | option | command))
            return make(QStringLiteral("hideEverything"), [this] { hideEverything(); });
        return {};
    case KeyPosition::J:
        // Ctrl+I is the View menu's; Ctrl+J stays a second key of the window.
        if (mods == command && facts.resultsContext)
            return make(QStringLiteral("toggleFileInfo"),
                        [this] { m_environment.post(StudioNotifications::toggleFileInfo, {}); });
        return {};
    default:
        return {};
    }
}

// MARK: opening, previewing and playing

StudioKeyCommands::Decision StudioKeyCommands::opening(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    const M mods = press.modifiers;
    const bool guard = !facts.textEditorFocused && facts.resultsContext;
    SearchModel& search = m_search;
    switch (press.key) {
    case KeyPosition::Y:
        if (mods == command && guard)
            return make(QStringLiteral("toggleQuickLook"), [this] { m_environment.toggleQuickLook(); });
        return {};
    case KeyPosition::Space:
        if (isKeyOf(press, "results.quickLook") && (!facts.textEditorFocused || facts.quickLookOpen) && facts.row &&
            facts.resultsContext)
            return make(QStringLiteral("toggleQuickLook"), [this] { m_environment.toggleQuickLook(); });
        if (isKeyOf(press, "media.playPause") && !facts.textEditorFocused && (facts.navigated || facts.quickLookOpen) &&
            facts.resultsContext) {
            if (facts.row && (facts.row->kind == FileKind::audio || facts.row->kind == FileKind::video))
                return make(QStringLiteral("togglePlayback"), [this, row = *facts.row] {
                    m_environment.togglePlayback(row);
                    if (row.kind == FileKind::video)
                        m_environment.post(CoreNotifications::revealMediaPreview, QVariant::fromValue(row));
                });
            if (facts.playingRow)
                return make(QStringLiteral("togglePlayPause"), [this] { m_environment.togglePlayPause(); });
        }
        return {};
    case KeyPosition::LeftBracket:
    case KeyPosition::RightBracket:
        if (mods == none && (facts.navigated || facts.quickLookOpen) && facts.row && facts.row->kind == FileKind::pdf) {
            const int step = press.key == KeyPosition::LeftBracket ? -1 : 1;
            return make(step < 0 ? QStringLiteral("previousPDFPage") : QStringLiteral("nextPDFPage"),
                        [this, step] { m_environment.post(StudioNotifications::stepPDFPage, step); });
        }
        return {};
    case KeyPosition::E:
        if (isKeyOf(press, "browse.openInEditor") && guard)
            return make(QStringLiteral("openFolderInEditor"), [&search] { search.openCurrentFolderInEditor(); });
        return {};
    case KeyPosition::T:
        if (isKeyOf(press, "browse.openInTerminal") && guard)
            return make(QStringLiteral("openFolderInTerminal"), [&search] { search.openCurrentFolderInTerminal(); });
        return {};
    case KeyPosition::P:
        if (isKeyOf(press, "results.floatingReference") && facts.row && guard)
            return make(QStringLiteral("floatingReference"),
                        [this, row = *facts.row] { m_environment.showFloatingReference(row); });
        return {};
    default:
        return {};
    }
}

// MARK: file operations and collections

StudioKeyCommands::Decision StudioKeyCommands::fileOperations(const StudioKeyPress& press,
                                                              const StudioKeyFacts& facts) const
{
    const M mods = press.modifiers;
    const bool guard = !facts.textEditorFocused && facts.resultsContext;
    SearchModel& search = m_search;
    switch (press.key) {
    case KeyPosition::D:
        // Ctrl+D as the menus print it; Shift+Ctrl+D as before.
        if ((mods == command || mods == (shift | command)) && facts.row && guard)
            return make(QStringLiteral("duplicate"), [&search] { search.duplicateSelected(); });
        if (isKeyOf(press, "results.compare") && facts.canCompare && guard)
            return make(QStringLiteral("compare"), [&search] {
                const std::vector<ResultRow> rows = search.selectedRows();
                if (rows.size() >= 2) search.triggerCompare(rows[0], rows[1]);
            });
        if (isKeyOf(press, "results.stage") && (facts.row || facts.anySelected) && guard) {
            if (facts.multiSelection) return make(QStringLiteral("stageSelected"), [&search] { search.stageSelected(); });
            if (facts.row) return make(QStringLiteral("stageToggle"), [this, row = *facts.row] { stageToggle(row); });
            return make(QStringLiteral("stageNothing"), [] {});
        }
        // Alt+Shift+D is the View menu's shelf toggle; the shelf is emptied
        // only by its own Clear button, which offers Undo.
        return {};
    case KeyPosition::N:
        if (mods == (control | command) && facts.row && facts.userSelected && guard)
            return make(QStringLiteral("newFolderWithSelected"), [&search] { search.newFolderWithSelected(); });
        if (mods == (shift | command) && guard)
            return make(QStringLiteral("newFolder"), [&search] { search.createNewFolder(); });
        return {};
    case KeyPosition::M:
        if (mods == option && facts.row && facts.userSelected && guard)
            return make(QStringLiteral("moveToFolder"), [&search, row = *facts.row] { search.setMoveToFolderTarget(row); });
        return {};
    case KeyPosition::R:
        if ((mods == (shift | command) || mods == option) && facts.row && facts.userSelected && guard)
            return make(QStringLiteral("smartRename"), [&search, row = *facts.row] { search.setSmartRenameTarget(row); });
        return {};
    case KeyPosition::X:
        if (isKeyOf(press, "results.splitPdf") && facts.row && facts.row->kind == FileKind::pdf && guard)
            return make(QStringLiteral("pdfCut"), [&search, row = *facts.row] { search.setPdfCutTargetRow(row); });
        return {};
    case KeyPosition::S:
        if (mods == command && facts.row && guard)
            return make(QStringLiteral("findSimilar"),
                        [&search, row = *facts.row] { search.findSimilar(row, std::nullopt, true); });
        return {};
    case KeyPosition::B:
        if (isKeyOf(press, "results.addToCollection") && facts.row && guard)
            return make(QStringLiteral("addToCollection"),
                        [this, row = *facts.row] { addToProjectCollection(row); });
        return {};
    default:
        return {};
    }
}

// MARK: clipboard

StudioKeyCommands::Decision StudioKeyCommands::clipboard(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    const M mods = press.modifiers;
    const bool guard = !facts.textEditorFocused && facts.resultsContext;
    SearchModel& search = m_search;
    if (!guard) return {};
    // The Edit menu's Copy Quote with Citation binds the same key; the
    // window keeps it for the still frame of a video it copies instead.
    if (isKeyOf(press, "edit.quoteWithCitation")) {
        if (facts.row && facts.row->kind == FileKind::video && facts.row->segment == SegmentKind::frame)
            return make(QStringLiteral("copyStillFrame"),
                        [this, row = *facts.row] { m_environment.copyStillFrame(row); });
        if (facts.row)
            return make(QStringLiteral("copyCitation"), [&search, row = *facts.row] { search.copyCitation(row); });
        if (facts.playingRow)
            return make(QStringLiteral("copyStillFrame"),
                        [this, row = *facts.playingRow] { m_environment.copyStillFrame(row); });
        return {};
    }
    // The Edit menu's Copy binds the same key; the window keeps it for
    // the copy that follows the Privacy Shield.
    if (isKeyOf(press, "edit.copy") && facts.navigated && (facts.multiSelection || facts.row))
        return make(QStringLiteral("copyFiles"), [this, facts] { copyFiles(facts); });
    switch (press.key) {
    case KeyPosition::C:
        if (mods == (option | command) && facts.row) {
            if (isPicture(*facts.row))
                return make(QStringLiteral("copyPicture"),
                            [this, row = *facts.row] { m_environment.copyPicture(row); });
            return make(QStringLiteral("copyPath"), [this, row = *facts.row] { copyPath(row); });
        }
        if (mods == (option | shift) && facts.shelfPresented)
            return make(QStringLiteral("copyStaged"), [this] {
                m_environment.copyAllStaged(m_environment.isPrivacyShieldActive());
            });
        return {};
    default:
        return {};
    }
}

// MARK: Return and Escape

StudioKeyCommands::Decision StudioKeyCommands::returnKey(const StudioKeyPress& press, const StudioKeyFacts& facts) const
{
    if (facts.textEditorFocused && !facts.searchFieldFocused) return {};
    if (!facts.resultsContext) return {};
    Decision decision;
    decision.recordsQuery = !facts.query.trimmed().isEmpty();
    SearchModel& search = m_search;
    // Either Enter key: the table names the main one.
    const StudioKeyPress enter{KeyPosition::Return, press.modifiers};
    if (isKeyOf(enter, "results.reveal")) {
        if (facts.multiSelection) {
            decision.command = QStringLiteral("revealSelected");
            decision.run = [&search] { search.revealSelectedInFinder(); };
        } else if (facts.row) {
            const bool opens = facts.returnAction == ReturnKeyAction::reveal;
            decision.command = opens ? QStringLiteral("open") : QStringLiteral("reveal");
            decision.run = [this, opens, row = *facts.row] {
                if (opens) m_search.open(row);
                else m_environment.reveal(row);
                quickLookRefresh();
            };
        }
        return decision;
    }
    if (!isKeyOf(enter, "results.open") || !facts.row) return decision;
    const ResultRow row = *facts.row;
    if (row.isFolder) {
        decision.command = QStringLiteral("browseFolder");
        decision.run = [&search, url = row.url] { search.browseFolder(url); };
        return decision;
    }
    switch (facts.returnAction) {
    case ReturnKeyAction::reveal:
        decision.command = QStringLiteral("reveal");
        decision.run = [this, row] {
            m_environment.reveal(row);
            quickLookRefresh();
        };
        break;
    case ReturnKeyAction::quickLook:
        decision.command = QStringLiteral("toggleQuickLook");
        decision.run = [this] {
            m_environment.toggleQuickLook();
            quickLookRefresh();
        };
        break;
    case ReturnKeyAction::open:
        decision.command = QStringLiteral("open");
        decision.run = [this, row] {
            m_search.open(row);
            quickLookRefresh();
        };
        break;
    }
    return decision;
}

StudioKeyCommands::Decision StudioKeyCommands::escapeKey(const StudioKeyFacts& facts) const
{
    SearchModel& search = m_search;
    if (facts.quickLookOpen) return make(QStringLiteral("closeQuickLook"), [this] { m_environment.closeQuickLook(); });
    if (facts.workflow) return make(QStringLiteral("workflowBack"), [&search] { search.workflowBack(); });
    if (facts.multiSelection)
        return make(QStringLiteral("clearMultiSelection"), [&search] { search.clearMultiSelection(); });
    if (facts.hasQueryImage) return make(QStringLiteral("clearQueryImage"), [&search] { search.clearQueryImage(); });
    if (!facts.query.isEmpty()) return make(QStringLiteral("clearQuery"), [&search] { search.setQuery(QString()); });
    if (facts.searchFieldFocused) return make(QStringLiteral("leaveSearchField"), [this] { m_environment.clearFocus(); });
    return {};
}

// MARK: effects

void StudioKeyCommands::quickLookRefresh() const
{
    if (m_environment.isQuickLookOpen()) m_environment.updateQuickLook();
}

void StudioKeyCommands::togglePrivacyShield() const
{
    const bool wanted = !m_environment.isPrivacyShieldActive();
    if (wanted != m_environment.isPrivacyShieldActive()) {
        m_environment.setPrivacyShieldActive(wanted);
        m_search.applyPrivacyShieldEffects(wanted);
    }
    if (m_environment.isPrivacyShieldActive())
        m_environment.toast(say("Privacy Shield Active · Thumbnails, Paths & History Protected"),
                            QStringLiteral("shield.lefthalf.filled"));
    else
        m_environment.toast(say("Privacy Shield Off"), QStringLiteral("shield.slash"));
}

void StudioKeyCommands::hideEverything() const
{
    if (!m_environment.isPrivacyShieldActive()) {
        m_environment.setPrivacyShieldActive(true);
        m_search.applyPrivacyShieldEffects(true);
    }
    m_search.setQuery(QString());
    m_search.setSelection(std::nullopt);
    if (m_search.navSection().kind() == StudioNavSection::Kind::secretVault)
        m_search.setNavSection(StudioNavSection::library());
    m_environment.closeQuickLook();
    m_environment.hideApplication();
}

void StudioKeyCommands::addToProjectCollection(const ResultRow& row) const
{
    const std::vector<ProjectCollection> collections = m_environment.collections();
    if (collections.empty()) {
        const ProjectCollection created = m_environment.createCollection(say("Project Collection 1"));
        if (m_environment.addToCollection(row, created.id))
            m_environment.toast(say("Created & added to ") + created.name, QStringLiteral("folder.badge.plus"));
        return;
    }
    const ProjectCollection* target = &collections.front();
    if (const auto binID = m_search.navSection().kind() == StudioNavSection::Kind::bin ? m_search.navSection().binID()
                                                                                         : std::nullopt)
        for (const ProjectCollection& collection : collections)
            if (collection.id == *binID) target = &collection;
    if (m_environment.addToCollection(row, target->id))
        m_environment.toast(say("Added to ") + target->name, QStringLiteral("folder.badge.plus"));
    else
        m_environment.toast(say("Already in ") + target->name, QStringLiteral("bookmark.fill"));
}

void StudioKeyCommands::copyFiles(const StudioKeyFacts& facts) const
{
    const bool shield = m_environment.isPrivacyShieldActive();
    if (facts.multiSelection) {
        QStringList paths;
        for (const ResultRow& row : m_search.selectedRows()) paths << row.url;
        m_environment.copyFiles(paths, shield);
        m_environment.toast(StringTable::formatted(shield ? QStringLiteral("Copied %lld files (transient)")
                                                          : QStringLiteral("Copied %lld files"),
                                                   {qint64(paths.size())}),
                            QStringLiteral("doc.on.clipboard"));
        return;
    }
    if (!facts.row) return;
    m_environment.copyFiles({facts.row->url}, shield);
    m_environment.toast(shield ? say("Copied file (transient)") : say("Copied file"), QStringLiteral("doc.on.clipboard"));
}

void StudioKeyCommands::copyPath(const ResultRow& row) const
{
    const bool shield = m_environment.isPrivacyShieldActive();
    m_environment.copyText(row.url, shield);
    m_environment.toast(shield ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
}

void StudioKeyCommands::stageToggle(const ResultRow& row) const
{
    if (m_environment.toggleStaged(row))
        m_environment.toast(say("Staged for handoff (⌥D)"), QStringLiteral("tray.and.arrow.down.fill"));
    else
        m_environment.toast(say("Removed from handoff"), QStringLiteral("tray"));
}
