// The "More Actions" menu at the end of the preview's pill: every further
// action on the previewed file, in groups (look and copy; open with; the
// file's own tools; information and collections; tags and file changes; the
// private collection and the Trash). The entries are the selection model's
// (SelectionActions, host `previewMore`), decided for a row from facts read
// beforehand, so the list can be checked without a window; `build` draws
// them with SelectionActionMenu, its entries calling the bar.
//
// Built anew every time the menu opens, so titles that follow state (staged,
// pinned, cloaked, tags) read it then. Sheet entries show only when someone
// presents their sheet; "Show Package Contents" is never offered, as
// applications here are desktop entries, not folders. GUI thread.
#pragma once

#include "Platform/MimeApplications.h"
#include "files/SelectionActions.h"
#include "components/ResultRow.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class PinnedFilesStore;
class PreviewActions;
class PrivacyShieldStore;
class QMenu;
class QWidget;
class StagingShelfStore;
class ToastManager;

namespace MoreActionsMenu {

// What the entries depend on beyond the row, read when the menu is built.
struct Facts {
    bool compact = false;
    bool folderCloaked = false;
    bool staged = false;
    bool pinned = false;
    // As ContextualFileActionResolver answers them for the row alone.
    bool canOpenInEditor = false;
    bool resolvedFolder = false;
    QSet<int> setTags;  // FinderTag cases the file carries
    QList<MimeApplications::Application> applications;
    std::optional<MimeApplications::Application> defaultApplication;
    // The sheets someone can present ("collection", "rename", ...).
    QSet<QString> sheets;
};

// The stores and openers the entries of this menu reach (the media and
// picture tools have theirs in PreviewMediaTools). Each null member means
// the application's own.
struct Services {
    StagingShelfStore* staging = nullptr;
    PinnedFilesStore* pins = nullptr;
    ToastManager* toasts = nullptr;
    // Pins the row in the floating reference panel.
    std::function<void(const ResultRow& row)> pinToScreen;
    // Opens a folder in the chosen code editor (called off the GUI thread).
    std::function<void(const QString& folder)> openInEditor;
};
// What a menu made now uses (tests put fakes here).
Services& defaultServices();

Facts factsFor(const ResultRow& row, bool compact, const PrivacyShieldStore& shield,
               const Services& services = defaultServices());

std::vector<SelectionAction> items(const ResultRow& row, const Facts& facts);

// The menu for the bar's row; its entries call `bar`.
QMenu* build(PreviewActions& bar, QWidget* parent);

// For the window checks that drive the menu with the pointer (only with the
// debug log of the browsing window on): writes where the bar's "More
// Actions" button sits in its window whenever that changes, and where each
// entry of an opened menu sits on the screen.
void logPlaces(PreviewActions& bar);

} // namespace MoreActionsMenu
