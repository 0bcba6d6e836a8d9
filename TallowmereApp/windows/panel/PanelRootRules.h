// The decisions of the panel's root and chrome views, apart from any
// widget: which section fills the panel below the header, the status line's
// text, which state screen the content area shows, what a drop does, and the
// header's and footer's variable parts. The views call these on every
// redraw; tests check them as tables. Pure functions; any thread.
#pragma once

#include "components/FileDropRules.h"
#include "panel/PanelChromeState.h"

#include <QMimeData>
#include <QUrl>
#include <optional>

namespace PanelRootRules {

// Below the header (and the pills and action card): exactly one of these.
enum class Section { slashCommands, clipboardHistory, expanded, collapsed };
Section section(const PanelChromeState& state);

// The text of the status line; none when there is no line.
std::optional<QString> statusMessage(const PanelChromeState& state);
// Under the result area: the batch footer wins over the status line.
enum class Footer { none, statusLine, batchFooter };
Footer footer(const PanelChromeState& state);

// What the content area shows.
enum class Content { codeHint, justLanded, results, stateScreen };
Content content(const PanelChromeState& state);

enum class ScreenAction { none, removeImage, chooseFolders, retry, pauseIndexing, resumeIndexing, clearFilters,
                          openSettings };
struct StateScreen {
    enum class Kind { screen, recoveryView, smallSpinner, blank };
    Kind kind = Kind::blank;
    QString symbol;  // empty: no symbol
    QString title;
    QString message;
    QString actionTitle;  // empty: no button
    ScreenAction action = ScreenAction::none;
    bool isProminentAction = false;
    bool isLoading = false;
    std::optional<double> progress;
    bool showsUnavailableBanner = false;  // the no-match screen carries it
    bool operator==(const StateScreen&) const = default;
};
// The content area's state screen: the first matching condition wins.
StateScreen stateScreen(const PanelChromeState& state);
QString noMatchTitle(const PanelChromeState& state);
// The clipboard history's screen; Kind::blank when the list shows.
StateScreen clipboardScreen(const PanelChromeState& state);

// Drops: the file drop rules the browsing window shares.
using DropPlan = FileDropRules::DropPlan;
using DropOutcome = FileDropRules::DropOutcome;
using FileDropRules::planDrop;
using FileDropRules::fileDropOutcome;

// Header.
struct ModeGlyph {
    QString symbol;
    double pixels = 20;
    bool accent = false;
    QString tooltip;
};
ModeGlyph modeGlyph(const PanelChromeState& state);
QString placeholder(const PanelChromeState& state);
bool visualQueryCloaked(const PanelChromeState& state);
QString visualQueryLabel(const PanelChromeState& state);
enum class ClipboardOffer { none, image, color };
ClipboardOffer clipboardOffer(const PanelChromeState& state);
bool showsWarmUpSpinner(const PanelChromeState& state);
QString lockedNoticeText(const QStringList& unavailableRoots);
QString lockedNoticeTooltip(const QStringList& unavailableRoots);

// Footer.
QString markedCountText(qsizetype count);
bool canCompare(const QList<PanelChromeState::MarkedRow>& marked);

// Lists: the highlighted clipboard row (limited to the list), none when empty.
std::optional<int> highlightedClipboardRow(int selected, qsizetype count);

} // namespace PanelRootRules
