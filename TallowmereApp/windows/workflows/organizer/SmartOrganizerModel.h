// The state and operations of the smart organizer screen: the three stages
// (choose a folder, review its plan, done), the plan with its ticks and the
// files the user keeps in place, the scan, reassign, organize and undo tasks,
// the run history and the common folders with their loose-file counts, the
// review's keys, drop rules, keyboard order and folder-name requests, and the
// repair of the paths other stores keep after files moved.
//
// Every state change happens on the GUI thread; scanning, moving, undoing,
// reading journals and listing folders run on the model's own pool and hand
// their results back through queued calls. A scan result counts only while
// its task was not cancelled and the folder and the recipe are still the
// ones it scanned; a reassign result only while the plan it started from is
// still the plan. The file work itself is the organizer engine's: it checks
// each file is the scanned one, refuses to replace anything, keeps a journal
// after every move and rolls back on failure, so a folder that vanishes
// mid-run loses nothing. The widgets (SmartOrganizerView) only draw this.
#pragma once

#include "components/PageUndoHistory.h"
#include "organize/OrganizerJournalEntry.h"
#include "organize/OrganizerPlan.h"
#include "organize/OrganizerUndoResult.h"
#include "workflows/organizer/OrganizeMethod.h"
#include "workflows/organizer/OrganizerRunReport.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class UserDefaults;

class SmartOrganizerModel : public QObject {
    Q_OBJECT
public:
    enum class StageKind { choose, review, done };
    struct Stage {
        StageKind kind = StageKind::choose;
        std::optional<OrganizerRunReport> report;  // for `done`
        bool operator==(const Stage&) const = default;
    };
    struct Notice {
        QString text;
        bool isProblem = false;
        bool operator==(const Notice&) const = default;
    };
    // Where dropped rows go: a destination folder of the plan, or "stays".
    struct DropTarget {
        bool isStay = false;
        QString folder;
        static DropTarget toFolder(const QString& name) { return {false, name}; }
        static DropTarget stay() { return {true, {}}; }
        bool operator==(const DropTarget&) const = default;
    };
    struct FolderNameRequest {
        enum class Purpose { rename, newFolder };
        QUuid id = QUuid::createUuid();
        Purpose purpose = Purpose::newFolder;
        QString oldName;          // rename: the folder being renamed
        QSet<QUuid> actionIDs;    // newFolder: the files to move
        QString initialName;
    };
    enum class Key { up, down, space, x, returnKey, commandReturn, commandA, other };
    using MovePairs = std::vector<std::pair<QString, QString>>;
    // Told of each move a run makes or its rollback puts back (worker thread).
    using MoveObserver = std::function<void(const QString& from, const QString& to)>;

    // The services the model calls; every one may be replaced in tests.
    struct Environment {
        // Worker threads.
        std::function<OrganizerPlan(const QString& folder, OrganizerRecipe recipe)> scan;
        std::function<OrganizerPlan(const OrganizerPlan&, const QSet<QUuid>&, const QString&)> reassign;
        std::function<OrganizerJournalEntry(const OrganizerPlan&, const MoveObserver&)> execute;
        std::function<OrganizerUndoResult(const QUuid&)> undo;
        std::function<QList<OrganizerJournalEntry>()> recentJournals;
        // The four common folders (path, display name), in table order.
        std::function<QList<std::pair<QString, QString>>()> commonFolderTable;
        // GUI thread.
        std::function<std::optional<QString>(const QString& name, const QString& root)> folderNameProblem;
        // The stores that keep paths follow what a run or an undo moved, in
        // one call as soon as it ends, whether the page is still there or not.
        std::function<void(const MovePairs&)> updateStoredPaths;
        std::function<double()> now;  // seconds since 1970
        UserDefaults* defaults = nullptr;  // null: the standard store
        std::function<void(const QString& path)> openFile;
        std::function<void(const QStringList& paths)> reveal;
        std::function<void(const QString& path)> quickLook;
    };
    // The shared engine, a scanner of its own, and the stores that follow
    // the file operation service's own moves.
    static Environment standardEnvironment();

    static inline const QString methodKey = QStringLiteral("smartOrganizer.method");
    static inline const QString debugFolderKey = QStringLiteral("debugOrganizerFolder");

    explicit SmartOrganizerModel(Environment environment, QObject* parent = nullptr);
    ~SmartOrganizerModel() override;

    // --- state
    const Stage& stage() const { return m_stage; }
    const std::optional<QString>& targetDirectory() const { return m_targetDirectory; }
    QString methodRaw() const;
    const std::optional<OrganizerPlan>& plan() const { return m_plan; }
    const QSet<QString>& existingFolders() const { return m_existingFolders; }
    const QSet<QString>& keptInPlace() const { return m_keptInPlace; }
    bool isScanning() const { return m_isScanning; }
    const std::optional<QString>& scanError() const { return m_scanError; }
    bool isWorking() const { return m_isWorking; }
    const QList<FolderClutterInfo>& commonFolders() const { return m_commonFolders; }
    bool isCountingFolders() const { return m_isCountingFolders; }
    const QList<OrganizerRunReport>& history() const { return m_history; }
    // The page's undo history: one entry "Organize" per run of `history()`,
    // the newest run last; undoing one undoes that run.
    PageUndoHistory& undoHistory() { return *m_undoHistory; }
    const std::optional<Notice>& notice() const { return m_notice; }
    const std::optional<QUuid>& focusedActionID() const { return m_focusedActionID; }
    const QSet<QString>& collapsedFolders() const { return m_collapsedFolders; }
    bool showsLeftAlone() const { return m_showsLeftAlone; }
    const std::optional<FolderNameRequest>& folderNameRequest() const { return m_folderNameRequest; }
    bool isConfirming() const { return m_isConfirming; }
    const QHash<QString, DropTarget>& dropHovers() const { return m_dropHovers; }
    // Tasks handed to the pool and not finished yet.
    int pendingTasks() const { return m_pending; }

    // --- derived
    QList<OrganizerAction> moving() const;
    QList<OrganizerAction> staying() const;
    // Their numbers, without copying them.
    int movingCount() const;
    int stayingCount() const;
    int renamedCount() const;
    // The folder's last component, or "the folder".
    QString folderNameForTexts() const;
    // Moving folder names in the file manager's order (numbers by value).
    QStringList movingFolderNames() const;
    // Moving actions by folder name, plan order inside.
    QHash<QString, QList<OrganizerAction>> grouped() const;
    // The rows the keyboard walks: moving groups (collapsed ones skipped),
    // then the staying rows.
    QList<OrganizerAction> visibleActions() const;
    std::optional<OrganizerAction> focusedAction() const;
    QString headerSubtitle() const;
    QString scanMessage() const;
    // "Folders" while an inner step back exists, else empty.
    QString backTitle() const;
    bool hasInnerBack() const;
    // The action bar's leading text and whether it is dimmed.
    QString actionSummary() const;
    bool actionSummaryIsDimmed() const;
    QString organizeTitle() const;
    bool organizeEnabled() const;
    // The run the action bar's Undo takes back (the newest), if any.
    std::optional<OrganizerRunReport> undoTarget() const;

    // --- operations
    void appear();                          // counts, history, debug folder
    void disappear();                       // cancels the scan
    void open(const QString& folder);
    void scan(const QString& folder);
    void setMethod(const QString& raw);     // the picker
    void organize();
    void undo(const OrganizerRunReport& report);
    void goToChooser();
    void refreshChooser();                  // reload common folders + history
    void setMoves(const QList<OrganizerAction>& actions, bool sort);
    void setMoves(const QList<QUuid>& ids, bool sort);
    void reassign(const QSet<QUuid>& ids, const QString& folder);
    bool dropFiles(const QStringList& items, const DropTarget& target);
    void setDropHover(bool hovering, const QString& spot, const DropTarget& target);
    void setFocusedActionID(const std::optional<QUuid>& id);
    void toggleCollapsed(const QString& folder);
    void setShowsLeftAlone(bool shows);
    void setConfirming(bool confirming);
    void requestRename(const QString& folder);
    void requestNewFolder(const QSet<QUuid>& ids);
    void cancelFolderNameRequest();
    // The sheet's validator and commit.
    std::optional<QString> validateFolderName(const QString& name) const;
    void commitFolderName(const QString& name);
    void dismissNotice();
    void quickLook(const OrganizerAction& action);
    // A folder dropped on the screen: opens it unless it is a file, a
    // package or missing (checked on the pool). Returns whether taken.
    bool handleDroppedPaths(const QStringList& paths);
    // The keys of the review stage; true when handled.
    bool handleKey(Key key);

    // --- row texts
    QString rowNote(const OrganizerAction& action) const;
    // The drop target a row hands dropped rows to.
    static DropTarget rowDropTarget(const OrganizerAction& action);
    // "2024/03 - March" → "2024 › 03 - March".
    static QString displayName(const QString& folder);
    static QString recipeRaw(const QString& raw);  // the method a raw value means ("kind" for others)

    // --- shared helpers
    static QSet<QString> existingFolderNames(const OrganizerPlan& plan);
    static void updateStoredPaths(const MovePairs& pairs, const std::function<void(const MovePairs&)>& stores);
    // The moves in the order they were made, each joined to the earlier moves
    // of the same item: a→b then b→a leaves nothing, a→b then b→c leaves a→c.
    static MovePairs joinMoves(const MovePairs& moves);
    static QString undoNotice(const OrganizerUndoResult& result, const QString& root, bool& isProblem);
    // The notice of a run that failed: nothing moved, or the moves that
    // could not be taken back and how to undo them.
    static QString runFailureNotice(const QString& error, int movesLeft);
    // "2 hours ago", "yesterday"…
    static QString relativeDate(double date, double now);

Q_SIGNALS:
    void changed();
    // The focus, the drop hovers or a collapse changed (rows redraw in place).
    void rowsChanged();
    // The window's inner back should follow hasInnerBack().
    void innerBackChanged(bool hasInnerBack);

private:
    template <class Work, class Apply> void runTask(Work work, Apply apply);
    OrganizerRecipe currentRecipe() const;
    void setPlanAnimated(OrganizerPlan plan);
    void reloadHistory();
    void refreshCommonFolders();
    void afterUndo(const QString& root);
    void syncInnerBack();
    void emitChanged();
    // The plan changed: the values derived from all its files are read again.
    void forgetDerived();

    Environment m_env;
    QThreadPool m_pool;
    Stage m_stage;
    std::optional<QString> m_targetDirectory;
    std::optional<OrganizerPlan> m_plan;
    QSet<QString> m_existingFolders;
    QSet<QString> m_keptInPlace;
    bool m_isScanning = false;
    std::optional<QString> m_scanError;
    bool m_isWorking = false;
    QList<FolderClutterInfo> m_commonFolders;
    bool m_isCountingFolders = true;
    QList<OrganizerRunReport> m_history;
    PageUndoHistory* m_undoHistory = new PageUndoHistory(this);
    std::optional<Notice> m_notice;
    std::optional<QUuid> m_focusedActionID;
    QSet<QString> m_collapsedFolders;
    bool m_showsLeftAlone = false;
    std::optional<FolderNameRequest> m_folderNameRequest;
    bool m_isConfirming = false;
    QHash<QString, DropTarget> m_dropHovers;
    std::shared_ptr<std::atomic<bool>> m_scanCancel;
    int m_pending = 0;
    bool m_lastInnerBack = false;
    mutable std::optional<int> m_renamedCount;
    mutable std::optional<QStringList> m_movingFolderNames;
};

inline size_t qHash(const SmartOrganizerModel::DropTarget& target, size_t seed = 0) {
    return target.isStay ? qHash(1, seed) : qHash(target.folder, qHash(0, seed));
}
