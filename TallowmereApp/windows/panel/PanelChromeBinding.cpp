// The chrome's view of the panel controller and its control bindings.
#include "panel/PanelChromeBinding.h"

#include "components/StringTable.h"

#include "panel/SearchPanelController.h"
#include "panel/SlashCommandRegistry.h"
#include "appcore/AppModel.h"

namespace PanelChromeBinding {

namespace {

// Translates the controller's phase into the chrome's own enum, so the views need not know
// SearchPhase. There is no default label, so a compiler that checks enum switches can point out a
// phase added later without a case here.
PanelChromeState::Phase phaseOf(SearchPhase phase) {
    switch (phase) {
    case SearchPhase::empty: return PanelChromeState::Phase::empty;
    case SearchPhase::words: return PanelChromeState::Phase::words;
    case SearchPhase::meaning: return PanelChromeState::Phase::meaning;
    case SearchPhase::wordsOnly: return PanelChromeState::Phase::wordsOnly;
    case SearchPhase::codeHint: return PanelChromeState::Phase::codeHint;
    case SearchPhase::codeOff: return PanelChromeState::Phase::codeOff;
    case SearchPhase::failed: return PanelChromeState::Phase::failed;
    }
    // Reached only by a value outside the named phases; the chrome then behaves as if nothing had
    // been searched.
    return PanelChromeState::Phase::empty;
}

// Same scheme as phaseOf: one case per named state, and idle for a value that matches none.
PanelChromeState::ImageQuery imageQueryOf(ImageQueryState state) {
    switch (state) {
    case ImageQueryState::idle: return PanelChromeState::ImageQuery::idle;
    case ImageQueryState::preparing: return PanelChromeState::ImageQuery::preparing;
    case ImageQueryState::failed: return PanelChromeState::ImageQuery::failed;
    }
    return PanelChromeState::ImageQuery::idle;
}

// Runs the host's action after hiding the panel.
std::function<void()> afterHiding(SearchPanelController& controller, std::function<void()> action) {
    // The action is copied into the closure, but the controller is held by reference, so it must
    // outlive every closure made here. The panel hides before the action runs, and it hides even
    // when the host left the action unset, because run() skips an empty closure.
    return [&controller, action] {
        controller.hide();
        PanelChromeActions::run(action);
    };
}

} // namespace

// Starts from a copy of `application` and overwrites what the controller knows. Fields not
// assigned here, such as roots, pending, statusLine and shieldHidesVisualPreviews, therefore pass
// through from the host. The usual input is the result of applicationState(). The controller is
// only read.
PanelChromeState state(const SearchPanelController& controller, const PanelChromeState& application) {
    PanelChromeState state = application;
    state.query = controller.query();
    state.phase = phaseOf(controller.phase());
    state.isCode = controller.isCode();
    state.isSlashCommandActive = controller.isSlashCommandActive();
    state.isClipboardHistoryMode = controller.isClipboardHistoryMode();
    state.isExpanded = controller.isExpanded();
    state.showsNowPlayingBar = controller.shouldShowNowPlayingBar();
    state.note = controller.note();
    state.imageQueryState = imageQueryOf(controller.imageQueryState());
    state.showsJustLandedList = controller.showsJustLandedList();
    // Weaker matches count too: with no ranked rows and two weaker ones this is still true.
    state.hasResults = !controller.results().ranked.empty() || !controller.results().weaker.empty();
    state.filtersActive = !controller.activeFilters().isEmpty();
    state.filterPathPrefix = controller.activeFilters().pathPrefix;
    // The lists are cleared before they are filled because the copied `application` may already
    // hold entries, which would otherwise show twice. The order of the pills matters: removePill
    // in actions() takes a position in this list.
    state.activePills.clear();
    for (const QueryPill& pill : controller.activePills())
        state.activePills << PanelChromeState::Pill{pill.systemImage, pill.displayTitle(), pill.accessibleDescription()};
    // Reset first, so that an intent carried in by the copy does not survive when the controller
    // has none. The title and detail are localized here, so the views get finished text.
    state.activeActionIntent.reset();
    if (const auto& intent = controller.activeActionIntent())
        state.activeActionIntent = PanelChromeState::Intent{StringTable::localized(intent->title),
                                                            StringTable::localized(intent->detail), intent->systemImage};
    state.markedRows.clear();
    for (const ResultRow& row : controller.markedRows())
        state.markedRows << PanelChromeState::MarkedRow{row.kind, row.isFolder};
    state.viewMode = controller.viewMode() == PanelViewMode::grid ? PanelChromeState::ViewMode::grid
                                                                  : PanelChromeState::ViewMode::list;
    state.queryImageThumbnail = controller.queryImageThumbnail();
    // The chrome's path and label are plain strings, so a missing value becomes a null QString and
    // not an empty optional.
    state.queryImagePath = controller.queryImageURL().value_or(QString());
    state.queryImageSourceLabel = controller.queryImageSourceLabel().value_or(QString());
    state.clipboardImage = controller.clipboardImageAvailable();
    state.clipboardHexColor.reset();
    if (const auto& hint = controller.clipboardHexColor()) state.clipboardHexColor = hint->hex;
    state.shieldActive = controller.isPrivacyShieldActive();

    // Commands are matched against the query only while slash mode is active; otherwise the list
    // stays empty, whatever the host passed in.
    state.slashCommands.clear();
    if (state.isSlashCommandActive)
        for (const SlashCommandItem& item : SlashCommandRegistry::matching(controller.query()))
            state.slashCommands << PanelChromeState::SlashCommand{item.trigger, item.title, item.detail, item.systemImage};
    state.selectedSlashCommandIndex = int(controller.selectedSlashCommandIndex());

    state.clipboardItems.clear();
    // Outside clipboard history mode no entries are copied, and clipboardHistoryEnabled keeps the
    // value from `application`. Inside it, the entries follow filteredClipboardItems(), the same
    // list that restoreClipboardItem in actions() indexes.
    if (state.isClipboardHistoryMode) {
        state.clipboardHistoryEnabled = controller.clipboardMode().store().isEnabled();
        for (const ClipboardHistoryItem& item : controller.filteredClipboardItems())
            state.clipboardItems << PanelChromeState::ClipboardEntry{item.previewTitle(), item.kindBadge(), item.iconName(),
                                                                     item.date, item.imageData.value_or(QByteArray())};
    }
    // Copied in any mode, so the index can be set while clipboardItems is empty.
    state.selectedClipboardIndex = int(controller.selectedClipboardIndex());
    return state;
}

// Builds the host's half of the state, meant to be passed on to state(). Controller fields keep
// their defaults until then.
PanelChromeState applicationState(const AppModel* model) {
    PanelChromeState state;
    // Without a model only hasAppController changes; the rest stays at the struct's defaults, for
    // example no roots and an encoder that is ready.
    if (!model) {
        state.hasAppController = false;
        return state;
    }
    const IndexStatus& status = model->status();
    state.roots = model->settings().roots;
    state.unavailableRoots = model->unavailableRoots();
    state.searchable = status.searchable;
    state.pending = status.pending;
    state.paused = status.paused;
    // Only two of the four encoder values are produced here: starting while the index waits for
    // its model, ready otherwise.
    state.encoder = status.waitingForModel ? PanelChromeState::Encoder::starting : PanelChromeState::Encoder::ready;
    state.progress = model->progress();
    state.statusLine = model->statusLine();
    state.meaningUnavailable = model->meaningUnavailable();
    state.resultsCaveat = model->resultsCaveat();
    state.activityBadge = model->activityBadge();
    // Progress is shown only when both counts are present. The test is for presence, not for a
    // non-zero value, so 0 done of 40 still gives a CodeProgress of {0, 40}.
    if (status.code.progressDone && status.code.progressTotal)
        state.codeIndexing = PanelChromeState::CodeProgress{*status.code.progressDone, *status.code.progressTotal};
    return state;
}

// Copies the host's closures, then replaces those that the controller can serve. Closures not
// replaced, such as executeSlashCommand, zipMarkedRows and setIndexingPaused, stay the host's, and
// may be unset.
PanelChromeActions actions(SearchPanelController& controller, const PanelChromeActions& application) {
    // The closures capture this pointer by value, not the local reference. They stay usable after
    // this function returns, but only as long as the controller lives.
    SearchPanelController* panel = &controller;
    PanelChromeActions actions = application;
    actions.exitClipboardHistoryMode = [panel] { panel->exitClipboardHistoryMode(); };
    actions.clearQueryImage = [panel] { panel->clearQueryImage(); };
    actions.searchClipboardImage = [panel] { panel->searchClipboardImage(); };
    // The hex argument is ignored: the colour comes from the hint itself. When no hint is left to
    // take, no filter is applied.
    actions.applyColorFilter = [panel](const QString&) {
        // The hint goes first, then its colour becomes the query's filter.
        if (const std::optional<ClipboardColorHint> hint = panel->takeClipboardHexColor())
            panel->applyColorFilter(hint->color);
    };
    actions.setQuery = [panel](const QString& text) { panel->setQuery(text); };
    actions.setViewMode = [panel](bool grid) { panel->setViewMode(grid ? PanelViewMode::grid : PanelViewMode::list); };
    // The list is read again when the control fires, since it may have changed after the chrome
    // was drawn. With three pills, index 2 removes the last and index 3 does nothing. The local
    // copy keeps the chosen pill valid while the controller changes its own list.
    actions.removePill = [panel](int index) {
        const QList<QueryPill> pills = panel->activePills();
        if (index >= 0 && index < pills.size()) panel->removePill(pills[index]);
    };
    // The index counts within the filtered items, not the whole history, so it has to be looked up
    // in the same list that state() showed. An index past the end of a list that has since shrunk
    // is ignored.
    actions.restoreClipboardItem = [panel](int index) {
        const QList<ClipboardHistoryItem> items = panel->filteredClipboardItems();
        if (index >= 0 && index < items.size()) panel->restoreClipboardItem(items[index]);
    };
    // Wraps the host's closure from `application`, as chooseFolders and chooseCodeFolders do
    // below, so the panel is out of the way before another window opens.
    actions.openMenuBarSettings = afterHiding(controller, application.openMenuBarSettings);
    actions.compareMarkedRows = [panel] { panel->compareMarkedRows(); };
    actions.clearMarks = [panel] { panel->clearMarks(); };
    actions.stageSelected = [panel] { panel->stageSelected(); };
    actions.chooseFolders = afterHiding(controller, application.chooseFolders);
    actions.chooseCodeFolders = afterHiding(controller, application.chooseCodeFolders);
    // Retrying goes through queryChanged and not setQuery, so no text has to be passed in.
    actions.retrySearch = [panel] { panel->queryChanged(false); };
    actions.clearFilters = [panel] { panel->clearFilters(); };
    actions.setQueryImageFile = [panel](const QString& path) { panel->setQueryImage(path); };
    actions.setQueryImage = [panel](const QImage& image) { panel->setQueryImage(image, std::nullopt, std::nullopt); };
    return actions;
}

} // namespace PanelChromeBinding
