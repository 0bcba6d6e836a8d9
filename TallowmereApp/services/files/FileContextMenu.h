// The file context menu of every result cell: which files it acts on (the
// marked files when the clicked one is among at least two of them, else the
// clicked file), the facts its items depend on ("Open With" from the
// desktop's MIME associations, the pins), its items (the panel's list of
// SelectionActions) and the QMenu drawn from them whose items run
// FileMenuActions. Built anew for every right click; nothing is kept
// between clicks.
//
// GUI thread. `entries` is pure (the facts about the clicked file come in
// as a value), so the item list can be checked without a window.
#pragma once

#include "Platform/MimeApplications.h"
#include "index/Model.h"
#include "appcore/StudioNotifications.h"
#include "files/SelectionActions.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class FileMenuActions;
class QMenu;
class QWidget;

// What the menu needs to know: the first target (the clicked file when the
// menu acts on one) and the applications of the clicked file.
struct FileMenuFacts {
    bool isFolder = false;
    FileKind kind = FileKind::doc;
    QList<MimeApplications::Application> applications;  // those that open the clicked file
    std::optional<MimeApplications::Application> defaultApplication;
    bool allPinned = false;  // every target is pinned to Home
};

namespace FileContextMenu {

// The files the menu acts on, in order.
QStringList targets(const QString& clicked, const QStringList& selected);
// Whether the caller should select the clicked row before the menu shows
// (it is not one of at least two marked files).
bool selectsClickedFirst(const QString& clicked, const QStringList& selected);

// The facts from the disk and the desktop's associations.
// `targets` (none: the first target alone) decide `allPinned`.
FileMenuFacts factsFor(const QString& clicked, const QString& firstTarget, const QStringList& targets = {});
// The kind a file is shown as, judged by its name.
FileKind kindOf(const QString& path);

// The items, top to bottom, with the separators between groups.
std::vector<SelectionAction> entries(const QString& clicked, const QString& openTitle, const QStringList& selected,
                                   const FileMenuFacts& facts);

// A menu of `entries` whose items call `actions` with what was captured now.
QMenu* build(const std::vector<SelectionAction>& entries, const QString& clicked, const QStringList& targets,
             FileMenuActions& actions, QWidget* parent);

// The name posted (object: the panel's window) before a menu opens in the
// search panel, so that the panel stays up while it tracks.
inline const QString& searchPanelContextMenuWillOpen = StudioNotifications::searchPanelContextMenuWillOpen;

// A right click on a cell: selects the clicked row first through `onClick`
// unless it is one of several marked files, tells the search panel when the
// cell is in it, and shows the menu at `globalPosition`.
void popup(const QString& clicked, const QString& openTitle, const QStringList& selected,
           const std::function<void()>& onClick, FileMenuActions& actions, QWidget* parent,
           const QPoint& globalPosition);

} // namespace FileContextMenu
