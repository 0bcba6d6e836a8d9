// The panel views' decisions as plain functions over PanelChromeState.
#include "panel/PanelRootRules.h"

#include "components/StringTable.h"
#include "Platform/PathText.h"

#include <cmath>

using Phase = PanelChromeState::Phase;
using StringTable::formatted;
using StringTable::localized;

namespace PanelRootRules {

namespace {

using PathText::lastComponent;

// Turns a snapshot of the panel's state into what the panel shows: section, footer, content, texts
// and glyphs. The functions keep no state and change nothing, so the same snapshot gives the same
// answer. Where several conditions can hold at once, the order of the tests is the rule and the
// first match wins, so moving a test changes what people see. footer() builds on statusMessage(),
// and stateScreen() supplies the details when content() falls through to a state screen.
StateScreen screen(QString symbol, QString title, QString message) {
    StateScreen result;
    result.kind = StateScreen::Kind::screen;
    result.symbol = std::move(symbol);
    result.title = std::move(title);
    result.message = std::move(message);
    return result;
}

// Takes the screen by value, so a fresh one from screen() can be passed straight in; its kind,
// symbol and texts stay as they were.
StateScreen withAction(StateScreen base, const QString& title, ScreenAction action, bool prominent) {
    base.actionTitle = title;
    base.action = action;
    base.isProminentAction = prominent;
    return base;
}

} // namespace

Section section(const PanelChromeState& state) {
    // The modes can hold while the panel is also expanded, so they are tested first: slash
    // commands, then clipboard history, then size.
    if (state.isSlashCommandActive) return Section::slashCommands;
    if (state.isClipboardHistoryMode) return Section::clipboardHistory;
    if (state.isExpanded) return Section::expanded;
    return Section::collapsed;
}

std::optional<QString> statusMessage(const PanelChromeState& state) {
    // A note beats all else. After it the phase decides, and only the empty and meaning phases go
    // on to the indexing, caveat and badge lines below.
    if (state.note) return state.note;
    switch (state.phase) {
    case Phase::words:
        // Once the encoder is no longer starting, this phase shows no line at all, not even a
        // caveat or badge.
        if (state.encoder == PanelChromeState::Encoder::starting)
            return localized(QStringLiteral("Matching words while meaning search warms up…"));
        return std::nullopt;
    case Phase::wordsOnly:
        // A known reason is shown in place of the general sentence.
        if (state.meaningUnavailable) return state.meaningUnavailable;
        return localized(QStringLiteral("Matching words only: meaning search isn't available"));
    case Phase::codeHint:
        return std::nullopt;
    case Phase::codeOff:
        return localized(QStringLiteral("Code search is off"));
    case Phase::failed:
        return localized(QStringLiteral("Search unavailable"));
    case Phase::empty:
    case Phase::meaning:
        break;
    }
    // The test for at least one file also keeps the division below from dividing by zero.
    if (state.isCode && state.codeIndexing && state.codeIndexing->total >= 1) {
        const double fraction = double(state.codeIndexing->done) / double(state.codeIndexing->total);
        // Cut off, not rounded: 199 of 200 is 99.5 and shows as 99, so 100 appears only when
        // `done` has reached `total`.
        const auto percent = qint64(std::trunc(fraction * 100.0));
        return formatted(QStringLiteral("Still reading code (%lld%%), so some isn't in yet"), {percent});
    }
    // The caveat is for file results only; a code search goes on to the badge.
    if (!state.isCode && state.resultsCaveat) return state.resultsCaveat;
    // May hold nothing, which footer() takes as no status line.
    return state.activityBadge;
}

Footer footer(const PanelChromeState& state) {
    // Marked rows hide any status message, even an error, for as long as they are marked.
    if (!state.markedRows.isEmpty()) return Footer::batchFooter;
    return statusMessage(state) ? Footer::statusLine : Footer::none;
}

Content content(const PanelChromeState& state) {
    // Comes before the lists, so rows still held from an earlier search don't cover the code hint.
    if (state.phase == Phase::codeHint || state.phase == Phase::codeOff) return Content::codeHint;
    if (state.showsJustLandedList) return Content::justLanded;
    if (state.hasResults) return Content::results;
    return Content::stateScreen;
}

QString noMatchTitle(const PanelChromeState& state) {
    // A folder filter narrows the search to one place, so only that folder is named. Otherwise all
    // roots are listed, as in "No Matches in Photos, Notes".
    if (state.filterPathPrefix)
        return formatted(QStringLiteral("No Matches in “%@”"), {lastComponent(*state.filterPathPrefix)});
    QStringList names;
    for (const QString& root : state.roots) names << lastComponent(root);
    return formatted(QStringLiteral("No Matches in %@"), {names.join(QStringLiteral(", "))});
}

StateScreen stateScreen(const PanelChromeState& state) {
    using Kind = StateScreen::Kind;
    // The query picture comes first: while it is being read or has failed, neither folders nor
    // indexing explain the missing results.
    if (state.imageQueryState == PanelChromeState::ImageQuery::preparing) {
        StateScreen result = screen({}, localized(QStringLiteral("Reading Image…")),
                                    localized(QStringLiteral("Extracting visual contents and text from your query image.")));
        result.isLoading = true;
        return result;
    }
    if (state.imageQueryState == PanelChromeState::ImageQuery::failed)
        return withAction(screen(QStringLiteral("photo.badge.exclamationmark"), localized(QStringLiteral("Couldn't Read Image")),
                                 localized(QStringLiteral("Choose another image or remove it to search by words."))),
                          localized(QStringLiteral("Remove Image")), ScreenAction::removeImage, false);
    // Must stay ahead of the next test. With no roots both sizes there are 0 and so equal, and the
    // recovery view could appear where folders have yet to be chosen.
    if (state.roots.isEmpty())
        return withAction(screen(QStringLiteral("folder.badge.plus"), localized(QStringLiteral("No Folders Chosen Yet")),
                                 localized(QStringLiteral("Tallow only searches the folders you pick."))),
                          localized(QStringLiteral("Choose Folders…")), ScreenAction::chooseFolders, true);
    // Applies only when every root is unavailable and nothing is searchable. With 2 of 2 roots
    // blocked and 0 files it matches; with 1 of 2 blocked it goes on to the later tests.
    if (state.unavailableRoots.size() == state.roots.size() && state.searchable == 0 && state.hasAppController) {
        StateScreen result;
        result.kind = Kind::recoveryView;
        return result;
    }
    if (state.phase == Phase::failed)
        return withAction(
            screen(QStringLiteral("exclamationmark.triangle"), localized(QStringLiteral("Couldn't Read the Index")),
                   localized(QStringLiteral("Search encountered an error querying the local index. Try searching again."))),
            localized(QStringLiteral("Try Again")), ScreenAction::retry, true);
    // Both branches return, so while only words have been matched nothing below can claim that
    // there are no results.
    if (state.phase == Phase::words) {
        if (state.encoder == PanelChromeState::Encoder::starting) {
            StateScreen result = screen({}, localized(QStringLiteral("Warming Up Meaning Search…")),
                                        localized(QStringLiteral("Searching filenames and text while the local model loads.")));
            result.isLoading = true;
            return result;
        }
        StateScreen result;
        result.kind = Kind::smallSpinner;
        return result;
    }
    // Code searches end here; the indexing, pause and filter screens below are for file searches.
    if (state.isCode)
        return screen(QStringLiteral("chevron.left.forwardslash.chevron.right"), localized(QStringLiteral("No Code Matches")),
                      localized(QStringLiteral("Try describing what the code does or searching for a specific symbol.")));
    if (state.progress) {
        // The title cuts to whole percent, so 0.429 gives 42, while the screen's own progress
        // value keeps the exact fraction.
        const auto percent = qint64(std::trunc(*state.progress * 100.0));
        StateScreen result = withAction(
            screen({}, formatted(QStringLiteral("Still Indexing Files (%lld%%)"), {percent}),
                   localized(QStringLiteral("Results will appear automatically as files in your selected folders are indexed."))),
            localized(QStringLiteral("Pause Indexing")), ScreenAction::pauseIndexing, false);
        result.isLoading = true;
        result.progress = state.progress;
        return result;
    }
    // Tested after progress, so a snapshot that carries a progress value shows that screen even
    // when paused.
    if (state.paused)
        return withAction(screen(QStringLiteral("pause.circle.fill"), localized(QStringLiteral("Indexing Is Paused")),
                                 localized(QStringLiteral("Matches in unindexed or recently changed files may not appear."))),
                          localized(QStringLiteral("Resume Indexing")), ScreenAction::resumeIndexing, false);
    // Files are waiting but there is no fraction to show, so the status line serves as the
    // message.
    if (state.pending >= 1) {
        StateScreen result = screen({}, localized(QStringLiteral("Indexing in Progress")), state.statusLine);
        result.isLoading = true;
        return result;
    }
    // Filters are blamed only once indexing is neither running, paused nor pending, since any of
    // these could also explain a missing match.
    if (state.filtersActive || !state.activePills.isEmpty())
        return withAction(screen(QStringLiteral("line.3.horizontal.decrease.circle"),
                                 localized(QStringLiteral("Filters Excluded Everything")),
                                 localized(QStringLiteral("No indexed items match your current filter criteria."))),
                          localized(QStringLiteral("Clear Filters")), ScreenAction::clearFilters, false);
    // A real "no match" is claimed only for phases in which a search has given its answer.
    if (state.phase == Phase::meaning || state.phase == Phase::wordsOnly) {
        StateScreen result = screen(QStringLiteral("magnifyingglass"), noMatchTitle(state),
                                    localized(QStringLiteral("Try what you'd see or hear in it, or words you remember from it.")));
        result.showsUnavailableBanner = true;
        return result;
    }
    // Nothing to explain, for example in the empty phase: the caller gets a default screen.
    return {};
}

StateScreen clipboardScreen(const PanelChromeState& state) {
    // Tested first, so that while the shield is up the screen doesn't show whether history is on
    // or holds any items.
    if (state.shieldActive)
        return screen(QStringLiteral("shield.lefthalf.filled"), localized(QStringLiteral("Clipboard Hidden by Privacy Shield")),
                      localized(QStringLiteral("Turn off Privacy Shield (⌥⌘H) to browse copied items.")));
    if (!state.clipboardHistoryEnabled)
        return withAction(
            screen(QStringLiteral("doc.on.clipboard"), localized(QStringLiteral("Clipboard History Is Off")),
                   localized(QStringLiteral("Enable Clipboard History in Settings → Menu Bar to search recent copies."))),
            localized(QStringLiteral("Open Settings…")), ScreenAction::openSettings, false);
    if (state.clipboardItems.isEmpty())
        return screen(QStringLiteral("doc.on.clipboard"), localized(QStringLiteral("No Matching Copies")),
                      localized(QStringLiteral("Copy text, images, or files to access them from Tallow Bar.")));
    // There are items to list, so no screen text is set.
    return {};
}

ModeGlyph modeGlyph(const PanelChromeState& state) {
    ModeGlyph glyph;
    // Clipboard history is tested before code, so its symbol wins when both are set.
    if (state.isClipboardHistoryMode)
        glyph.symbol = QStringLiteral("doc.on.clipboard");
    else if (state.isCode)
        glyph.symbol = QStringLiteral("chevron.left.forwardslash.chevron.right");
    else
        glyph.symbol = QStringLiteral("magnifyingglass");
    // The two mode symbols are drawn at 17 and the magnifying glass at 20.
    glyph.pixels = (state.isCode || state.isClipboardHistoryMode) ? 17 : 20;
    // The accent marks an active search: plain file mode with an empty query is the one case
    // without it.
    glyph.accent = !state.query.isEmpty() || state.isCode || state.isClipboardHistoryMode;
    if (state.isCode) glyph.tooltip = localized(QStringLiteral("Searching your code"));
    return glyph;
}

QString placeholder(const PanelChromeState& state) {
    // Clipboard mode wins over a query picture, because the field then filters copies.
    if (state.isClipboardHistoryMode) return localized(QStringLiteral("Filter clipboard history…"));
    if (!state.queryImageThumbnail.isNull()) return localized(QStringLiteral("Refine image search…"));
    return localized(QStringLiteral("Search files, folders, content…"));
}

bool visualQueryCloaked(const PanelChromeState& state) {
    // Both are needed: an active shield that doesn't hide previews leaves the visual query
    // readable.
    return state.shieldActive && state.shieldHidesVisualPreviews;
}

QString visualQueryLabel(const PanelChromeState& state) {
    // Tested before the path and the source label, as either could tell what the hidden picture
    // is. After it the file name is preferred, then the label, then the general text.
    if (visualQueryCloaked(state)) return localized(QStringLiteral("Visual Query (Cloaked)"));
    if (!state.queryImagePath.isEmpty()) return lastComponent(state.queryImagePath);
    if (!state.queryImageSourceLabel.isEmpty()) return state.queryImageSourceLabel;
    return localized(QStringLiteral("Visual Query"));
}

ClipboardOffer clipboardOffer(const PanelChromeState& state) {
    // A query of spaces alone counts as empty here. Typed words, a query picture, clipboard mode
    // or the shield each suppress the offer.
    if (state.isClipboardHistoryMode || !state.query.trimmed().isEmpty() || !state.queryImageThumbnail.isNull()
        || state.shieldActive)
        return ClipboardOffer::none;
    // When the clipboard gives both a picture and a colour, the picture is offered.
    if (!state.clipboardImage.isNull()) return ClipboardOffer::image;
    if (state.clipboardHexColor) return ClipboardOffer::color;
    return ClipboardOffer::none;
}

bool showsWarmUpSpinner(const PanelChromeState& state) {
    // The same condition picks the warm-up texts in statusMessage() and stateScreen(), so change
    // all three together.
    return state.phase == Phase::words && state.encoder == PanelChromeState::Encoder::starting;
}

QString lockedNoticeText(const QStringList& unavailableRoots) {
    // The size is cast to 64 bits to fit the %lld in the text.
    return formatted(QStringLiteral("%lld locked"), {qint64(unavailableRoots.size())});
}

QString lockedNoticeTooltip(const QStringList& unavailableRoots) {
    // All blocked folders are named in one sentence, joined by commas.
    QStringList names;
    for (const QString& root : unavailableRoots) names << lastComponent(root);
    return formatted(QStringLiteral("macOS is blocking access to %@. Click to grant access."),
                     {names.join(QStringLiteral(", "))});
}

QString markedCountText(qsizetype count) {
    return formatted(QStringLiteral("%lld marked"), {qint64(count)});
}

bool canCompare(const QList<PanelChromeState::MarkedRow>& marked) {
    // Exactly two rows can be compared; one or three give false.
    if (marked.size() != 2) return false;
    for (const auto& row : marked) {
        // A folder is refused whatever its kind says.
        if (row.isFolder) return false;
        switch (row.kind) {
        case FileKind::image:
        case FileKind::screenshot:
        case FileKind::video:
        case FileKind::pdf:
            break;
        // Kinds must be listed above to qualify, so a new FileKind stays out until it is added.
        // The two rows may differ: an image and a PDF pass, an image and a folder don't.
        default:
            return false;
        }
    }
    return true;
}

std::optional<int> highlightedClipboardRow(int selected, qsizetype count) {
    // Needed before the clamp: with a count of 0 the upper bound would be -1, below the lower one,
    // which std::clamp doesn't allow.
    if (count <= 0) return std::nullopt;
    // Keeps an old selection inside a list that has shrunk: with 3 rows, 5 becomes 2 and -1
    // becomes 0.
    return std::clamp(selected, 0, int(count) - 1);
}

} // namespace PanelRootRules
