// The private collection screen's state and operations: the unlock through
// the owner's login password (PAM, as the core's collection asks it), the
// filtered list with its selection, moving files in (a panel's choice or a
// drop), restoring one item or every item, deleting one for good, and the
// lock when the screen is left, the screen saver starts or the machine goes
// to sleep. The collection's own work (moves, registry, unlock) belongs to
// SecretVaultManager and runs here on pool threads, one operation's files one
// after another; results land on the GUI thread, where collections are told
// where moved files went and the outcome is shown as a toast. The widgets of
// the screen only draw this model. GUI thread.
#pragma once

#include "prefs/VaultItem.h"

#include <QObject>
#include <QThreadPool>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMimeData;
class SecretVaultManager;
class VaultLockSignals;

class SecretVaultScreenModel : public QObject {
    Q_OBJECT
public:
    using MovePairs = std::vector<std::pair<QString, QString>>;
    // What the screen reaches outside itself; unset members take the live
    // services (the shared collection, collections store, toasts, file
    // manager and file dialogs).
    struct Hooks {
        SecretVaultManager* vault = nullptr;
        std::function<void(const MovePairs&)> updateCollectionPaths;
        // `failure` gives the toast the error style.
        std::function<void(const QString& message, bool failure)> toast;
        std::function<void(const QString& path)> reveal;
        // The "Add Files…" panel: the chosen files, empty when cancelled.
        std::function<QStringList()> chooseFilesToAdd;
        // The destination panel for an item of unknown origin; none when
        // cancelled.
        std::function<std::optional<QString>(const QString& fileName)> chooseRestoreFolder;
        // Shows a file in the shared preview window (no result row).
        std::function<void(const QString& path)> quickLook;
    };

    // Over the live services.
    explicit SecretVaultScreenModel(QObject* parent = nullptr);
    explicit SecretVaultScreenModel(Hooks hooks, QObject* parent = nullptr);
    // Waits for the file work it started (the collection outlives it).
    ~SecretVaultScreenModel() override;

    // --- state
    bool isUnlocked() const { return m_isUnlocked; }
    bool isAuthenticating() const { return m_isAuthenticating; }
    const std::optional<QString>& authError() const { return m_authError; }
    // A move in or a restore is running (one count per operation, so the
    // first to end does not clear it for the others).
    bool isProcessing() const { return m_processing > 0; }
    const QList<VaultItem>& items() const { return m_items; }
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    // The items whose name or original path holds the search text
    // (case-insensitive); only an empty text shows them all.
    QList<VaultItem> filteredItems() const;
    std::optional<QUuid> selectedID() const { return m_selected; }
    void select(const std::optional<QUuid>& id);
    // Up and Down in the list: clamps at the ends.
    void moveSelection(int step);
    std::optional<VaultItem> selectedItem() const;
    // The item the screen acts on: the picked one while the filter lists
    // it, else the first listed; none only for an empty list.
    std::optional<VaultItem> activeItem() const;
    // The row under the pointer: entering claims it, leaving clears it only
    // while it still names that row.
    const std::optional<QUuid>& hoveredItemID() const { return m_hovered; }
    void rowHoverEntered(const QUuid& id);
    void rowHoverExited(const QUuid& id);
    // The inspector drawer is wanted (on at first).
    bool showsInspector() const { return m_showsInspector; }
    void setShowsInspector(bool shows);
    // Where the item's file lies inside the collection; none while locked.
    std::optional<QString> fileURL(const VaultItem& item) const;
    // The file last shown in the preview window (cleared by a lock).
    const std::optional<QString>& quickLookURL() const { return m_quickLookURL; }
    // Shows `url` in the preview window; none only clears the binding.
    void showInQuickLook(const std::optional<QString>& url);
    // Space: the active item's file, asked of the collection again; false
    // when there is none (locked, empty list).
    bool quickLookActiveItem();

    // --- operations
    // Asks for the password off the GUI thread; a second call while one
    // runs is ignored.
    void unlock();
    // Locks the collection and empties the screen (the Lock button, Ctrl+L).
    void lockVault();
    // The screen saver, a session lock or sleep: locks an unlocked screen.
    void lockSignalArrived();
    // Follows `lockSignals` for as long as both live.
    void watch(VaultLockSignals& lockSignals);
    // The screen came into view: an open collection is shown at once.
    void screenShown();
    // The user left the screen: the collection always locks (a prompt
    // still open comes back cancelled).
    void screenRemoved();
    // Reads the list afresh off the GUI thread; the selection stays on its
    // item while it is listed, else moves to the newest, or none.
    void refreshItems();
    void chooseFileToVault();
    // Takes only drags of local files; false refuses the drop.
    bool handleDrop(const QMimeData* data);
    void moveIntoVault(const QStringList& paths);
    void restoreItem(const VaultItem& item);
    void performRestore(const VaultItem& item, const std::optional<QString>& destinationDirectory);
    void restoreAllItems();
    void deleteItem(const VaultItem& item);

    // The toast text after moving files in.
    static QString movedText(int moved, const QStringList& failedNames);
    static QString restoredAllText(int restored);

Q_SIGNALS:
    void changed();
    // Only the hovered row changed.
    void hoverChanged();
    // An operation has applied its result (tests wait for it).
    void operationFinished();
    // The list was read afresh.
    void itemsRefreshed();

private:
    SecretVaultManager& vault() const;
    void showToast(const QString& message, bool failure);
    void beginProcessing();
    void endProcessing();
    void repairSelection();

    Hooks m_hooks;
    // Listing, moves, restores and deletions; the unlock runs elsewhere, as
    // its password prompt needs the GUI thread this model's end waits on.
    QThreadPool m_pool;
    bool m_isUnlocked = false;
    bool m_isAuthenticating = false;
    std::optional<QString> m_authError;
    int m_processing = 0;
    QList<VaultItem> m_items;
    QString m_searchText;
    std::optional<QUuid> m_selected;
    std::optional<QUuid> m_hovered;
    bool m_showsInspector = true;
    std::optional<QString> m_quickLookURL;
    // Moves on with every lock, so an operation that ends after one shows no
    // toast and reveals nothing.
    quint64 m_lockGeneration = 0;
};
