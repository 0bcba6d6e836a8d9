// The search-panel scenario of development runs ("-debugQuery red"): shows
// the panel, searches, and once the final results are in walks the steps
// the launch arguments switch on: select a row by name ("-debugSelect"),
// wait for the pictures, photograph the panel ("-debugSnapshot"), play the
// selection muted ("-debugPlay YES"), open it ("-debugOpen dry" only logs
// what would open; any other value opens for real), preview it
// ("-debugQuickLook YES"), press keys ("-debugKeys"), type ("-debugType",
// "-debugTypeInterval"), compose input-method text ("-debugCompose YES") and
// hide and show the panel again ("-debugReshow N"). Every step writes one
// line to app.log; waits that depend on the panel end at a deadline with a
// line saying so, so an unattended run never hangs.
//
// The lines and list readings are pure; the scenario runs on the main thread.
#pragma once

#include "components/ResultRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AppController;
class Pasteboard;
class SearchPanelController;

namespace PanelAutomation {

// "-debugKeys": split at ",", empty entries dropped, each trimmed of blanks
// and tabs (an entry of blanks becomes an empty word and stays).
QStringList keyWords(const QString& value);
// "-debugType": split at "|", empty entries dropped, nothing trimmed.
QStringList typedTexts(const QString& value);
// "-debugTypeInterval": its number when given (0 included), else 0.09 s.
double typeInterval(const std::optional<double>& given);

// The first row whose name contains `text`, ignoring case; none without one.
std::optional<ResultRow> firstNamedLike(const QList<ResultRow>& rows, const QString& text);
// "debug: selected NAME (PLACE, REASON)".
QString selectedLine(const ResultRow& row);
// "debug: playback of NAME from CLOCK is at S s after 1.5 s (playing|stopped)".
QString playbackLine(const ResultRow& row, double seconds, bool playing);

// What the panel state line reports.
struct PanelFacts {
    std::optional<int> position;  // 1-based place of the selection among the row ids
    int count = 0;                // number of row ids
    bool selectionIsFold = false;
    std::optional<QString> selectedName;
    bool showWeaker = false;
    QString query;
    bool panelOpen = false;
    bool quickLookOpen = false;
    bool panelHasKeys = false;
    bool appActive = false;
    std::optional<QString> pasteboardName;  // last path component of the first URL
};
QString panelStateLine(const PanelFacts& facts);
PanelFacts factsOf(SearchPanelController& panel);
QString panelState(SearchPanelController& panel);

// The in-process pasteboard the panel copies to while keys are pressed.
Pasteboard& debugPasteboard();

// The scenario; `then` runs once at its end.
void searchInPanel(const QString& query, AppController& controller, const std::optional<QString>& snapshot,
                   std::function<void()> then);
// Runs `action` 0.6 s after thumbnail loading went idle (at most 5 s).
void whenPicturesSettle(std::function<void()> action);
// Hides and shows the panel `times` times, 0.7 s apart, then `then`.
void reshow(SearchPanelController& panel, int times, std::function<void()> then);

// The panel controller of the running application; null before it exists.
SearchPanelController* panelOf(AppController& controller);

} // namespace PanelAutomation
