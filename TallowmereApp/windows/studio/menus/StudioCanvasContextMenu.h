// The menu of a right click on the empty background of the browsing
// window's result area (the result grid, the code list, the canvas's recent
// grid): New Folder, Paste, the view, sort and grouping choices and Select
// All, acting through the window model, the clipboard and the file manager.
// GUI thread; a paste copies off the GUI thread and reports with a toast.
//
// Paste copies each file under its own name and skips a name that is taken
// (nothing is overwritten or renumbered); every destination is announced to
// the watchers first, so the index sees the application's own writes as
// such. The applications section has no folder to paste into.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class QMenu;
class QMimeData;
class QObject;
class QThreadPool;
class QWidget;
class SearchModel;
class ToastManager;
struct StudioWindowContext;

namespace StudioCanvasContextMenu {

struct Services {
    ToastManager* toasts = nullptr;  // null: the shared one
    // What the clipboard holds; null: the application's clipboard.
    std::function<const QMimeData*()> clipboard;
    QThreadPool* pool = nullptr;  // where a paste copies; null: the global pool
    // Told when a paste has ended, with the number of items copied (tests wait for it).
    std::function<void(int copied)> pasted;
};

// Builds the menu (the caller shows it and owns it).
QMenu* build(StudioWindowContext& context, QWidget* parent);
QMenu* build(StudioWindowContext& context, QWidget* parent, const Services& services);

// The local files on the clipboard, in order; empty unless every URL there
// is a local file (text alone gives none).
QStringList clipboardFiles(const QMimeData* data);
// Where a paste goes: the model's effective folder, but none while the
// applications section is shown.
std::optional<QString> pasteFolder(const SearchModel& search);
// Any thread: copies each file into `folder` under its own name, skipping
// those that fail or whose name is taken; the number copied, or none when
// the folder does not exist.
std::optional<int> copyInto(const QStringList& files, const QString& folder);
// Copies `files` into the folder the window shows, off the GUI thread, then
// says "Pasted N items" and reloads the feed (or asks for a folder).
void pasteFiles(StudioWindowContext& context, const QStringList& files, const Services& services = {});

} // namespace StudioCanvasContextMenu
