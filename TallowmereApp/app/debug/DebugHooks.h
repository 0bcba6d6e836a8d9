// Development runs driven from launch arguments ("-debugWindow settings:add
// -debugSnapshot ~/shots/sheet.png -debugQuit YES"): open a window or sheet
// by name, wait until it is ready, photograph it, confirm or close it, apply
// folders after a delay, and quit. Every switch is read from the
// launch-argument layer of the defaults only, so nothing stored in a suite
// file can turn a debug scenario on. Steps are chained on the main thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

class AppController;
class ClipboardHistoryStore;
class SearchModel;
class ToastManager;

namespace DebugHooks {

// True when any launch argument that drives the interface is given.
bool drivesUI();
// "-debugQuitAtFirstPaint YES": "debug: first window painted" once the first
// window's first paint is over, then the quit (the first-window benchmark
// times the line). Called before the shell starts, so that the line comes
// before the work that waits for the first picture.
void armFirstPaintQuit();
void run(AppController& controller);
// With "-debugStudioLog YES" (DebugLogSwitches::studioRows()), logs the
// model's first rows and its selection after each change, and whether its
// preview pane is shown ("debug: studio preview pane: shown"; no line while
// it keeps the state it started with).
void logStudioRows(SearchModel& model);
// With it too, the clipboard history logs how many entries it holds after
// each change ("debug: clipboard history: 2 entries").
void logClipboardHistory(ClipboardHistoryStore& store);
// With it too, every message the toasts announce, shown or not ("debug:
// toast: Moved “a.txt” to Trash"): a file action's own report that it has
// ended (a trash's comes once its undo is recorded, after the file has left
// its folder).
void logToasts(ToastManager& toasts);
// "debug: menu shown: " and the items a menu offers, each time one is shown
// (at its first paint, once it holds the keyboard), and "debug: menu at: "
// with each item its highlight moves to.
void logMenus();

// "-debugSnapshot" with "~" expanded; with a suffix, "<path without
// extension>-<suffix>.png". None without the argument.
std::optional<QString> snapshotPath(const std::optional<QString>& suffix);
std::optional<QString> snapshotPath(const QString& setting, const std::optional<QString>& suffix);
// Polls `condition` now and then every 0.25 s until it holds or the
// deadline passes, then calls `then` once.
void waitUntil(std::function<bool()> condition, const QDateTime& deadline, std::function<void()> then);

} // namespace DebugHooks
