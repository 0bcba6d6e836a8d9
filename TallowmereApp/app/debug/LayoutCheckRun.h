// "-debugLayoutCheck all" (or a comma-separated list of pages): walks the
// browsing window through its pages at each window size
// ("-debugLayoutCheckSizes 880x579,1140x740,1440x900") and each appearance
// ("-debugLayoutCheckThemes light,dark": the first as launched, the others
// switched to live, as the General pane does), runs the LayoutAudit over the
// window and the open popups at every stop, and logs each finding as
// "layout: <page> <W>x<H> <theme>: <what>"; with
// "-debugLayoutCheckPictures FOLDER" each stop is photographed into FOLDER
// as <page>-<W>x<H>-<theme>.png. One process walks every stop,
// so the check of all pages costs one launch; with "-debugLayoutCheckPart
// 2/3" it walks the second of three shares of the pages, so a check can walk
// them in processes side by side (the walk mostly waits for pages to rest).
// Ends with "layout check: N findings at M stops in S s" and quits when
// asked.
// Main thread.
#pragma once

#include <QSize>
#include <QStringList>
#include <functional>

class AppController;

namespace LayoutCheckRun {

// The pages walked by "all", in the names BrowsingWindowLink::browse takes;
// "<page>+filter" is the cleaner's page with its Sort & Filter popover open;
// "library+shelf" the library with files staged, "drawer+playing" the
// drawer with a clip in the inline player, "drawer+screenshot" the
// drawer previewing a screenshot, "momentStudio+clip" the studio with a
// clip staged and "momentStudio+reel" with two clips joined into a reel;
// "<page>+sheet:<name>", "+shortcuts", "+failure:<open|reveal>" and
// "+recoveryHub" (":denied": with the first chosen folder refused to the
// application), "+searchFilter" (":applied": with a date picked in it)
// open a sheet, the shortcuts sheet, a
// failed launch's message, the compact recovery hub or the search field's
// filter popover over the page.
QStringList allPages();
// "880x579,1140x740" → sizes; malformed pieces are left out.
QList<QSize> sizesFrom(const QString& text);
// "2/3" → the second of three runs of `pages` in a row, as even in waits as
// whole pages allow (a page that opens a sheet, popover or message over
// itself counts twice); every page when `part` is malformed or out of range.
QStringList shareOf(const QStringList& pages, const QString& part);

void start(AppController& controller, const QStringList& pages, const QList<QSize>& sizes, const QStringList& themes,
           std::function<void()> done);

} // namespace LayoutCheckRun
