// SmartOrganizerModel: see SmartOrganizerModel.h.
#include "workflows/organizer/SmartOrganizerModel.h"

#include "Platform/UserDefaults.h"
#include "appcore/AppLog.h"
#include "appcore/GuiThread.h"
#include "files/FileOperationManager.h"
#include "components/StringTable.h"
#include "organize/OrganizerError.h"
#include "organize/OrganizerPlanEditor.h"
#include "organize/OrganizerProtectedItems.h"
#include "organize/SmartOrganizerEngine.h"
#include "organize/SmartOrganizerScanner.h"
#include "tags/NaturalOrder.h"
#include "workflows/organizer/OrganizerCopy.h"
#include "workflows/organizer/OrganizerMethodMemory.h"
#include "Platform/AppPaths.h"
#include "Platform/PathText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRunnable>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>
#include <exception>

using StringTable::formatted;
using PathText::lastComponent;
using StringTable::localized;

namespace {

// Hands what moved to the stores on the GUI thread, ahead of the result the
// page gets and whether or not the page is still there to get it.
void followSoon(SmartOrganizerModel::MovePairs pairs, std::function<void(const SmartOrganizerModel::MovePairs&)> follow)
{
    // The posted call owns the pairs and the callback and holds nothing of the model, so it can
    // still run after the model is destroyed.
    if (pairs.empty() || !follow) return;
    GuiThread::post([pairs = std::move(pairs), follow = std::move(follow)] {
        SmartOrganizerModel::updateStoredPaths(pairs, follow);
    });
}

// The last component without making a file-info (one per planned file adds up).
QStringView lastName(QStringView path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // "/a/b.txt/" gives "b.txt", a bare "b.txt" comes back whole and "/" gives an empty view. The
    // view points into the caller's string and must not outlive it.
    return slash < 0 ? path : path.mid(slash + 1);
}

QString describe(const std::exception& error) { return QString::fromUtf8(error.what()); }

// A folder path in one form, so "/a/b/" and "/a/b" name the same folder.
QString cleanedPath(const QString& path)
{
    if (path.isEmpty()) return path;
    return QDir::cleanPath(path);
}

} // namespace

// Ties the model to the real scanner, engine and stores. The scan, reassign, execute, undo,
// journal and folder table calls are made from pool threads, so they must not touch widgets; the
// stored paths are updated on the GUI thread. The quickLook, openFile and reveal hooks are not set
// here.
SmartOrganizerModel::Environment SmartOrganizerModel::standardEnvironment()
{
    Environment env;
    // Each scan copies the callable, and the shared pointer keeps one scanner behind all the
    // copies. A scan whose result is no longer wanted may still be running when the next one
    // starts, so two pool threads can be in the scanner at once.
    auto scanner = std::make_shared<SmartOrganizerScanner>();
    env.scan = [scanner](const QString& folder, OrganizerRecipe recipe) { return scanner->scan(folder, recipe); };
    env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
        return OrganizerPlanEditor::reassign(plan, ids, folder);
    };
    env.execute = [](const OrganizerPlan& plan, const MoveObserver& moved) {
        return SmartOrganizerEngine::shared().execute(plan, moved);
    };
    env.undo = [](const QUuid& id) { return SmartOrganizerEngine::shared().undo(id); };
    env.recentJournals = [] { return SmartOrganizerEngine::shared().recentJournals(); };
    env.commonFolderTable = [] {
        const QString home = AppPaths::home();
        const std::pair<QStandardPaths::StandardLocation, const char*> rows[] = {
            {QStandardPaths::DesktopLocation, "Desktop"},
            {QStandardPaths::DownloadLocation, "Downloads"},
            {QStandardPaths::DocumentsLocation, "Documents"},
            {QStandardPaths::PicturesLocation, "Pictures"},
        };
        QList<std::pair<QString, QString>> table;
        for (const auto& [location, component] : rows) {
            QString folder = QStandardPaths::writableLocation(location);
            // XDG falls back to the home folder itself for an unset folder.
            if (folder.isEmpty() || QDir::cleanPath(folder) == QDir::cleanPath(home))
                folder = home + QLatin1Char('/') + QLatin1String(component);
            // The label is translated while the path stays as the system gives it, so the two may
            // differ in their last word.
            table.push_back({folder, localized(QString::fromLatin1(component))});
        }
        return table;
    };
    env.folderNameProblem = [](const QString& name, const QString& root) {
        return OrganizerPlanEditor::folderNameProblem(name, root);
    };
    env.updateStoredPaths = [](const MovePairs& pairs) { FileOperationManager::shared().followMoves(pairs); };
    env.now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    return env;
}

SmartOrganizerModel::SmartOrganizerModel(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment))
{
    // Up to four tasks run side by side and may finish in another order than they were started, so
    // scan() and reassign() check on arrival that their result still fits.
    m_pool.setMaxThreadCount(4);
    // These three get a fallback, so an environment may leave them out. The hooks for the
    // journals, the folder table, Quick Look, opening, revealing and stored paths are tested where
    // they are used and may stay empty.
    if (!m_env.now) m_env.now = [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; };
    if (!m_env.folderNameProblem)
        m_env.folderNameProblem = [](const QString& name, const QString& root) {
            return OrganizerPlanEditor::folderNameProblem(name, root);
        };
    if (!m_env.reassign)
        m_env.reassign = [](const OrganizerPlan& plan, const QSet<QUuid>& ids, const QString& folder) {
            return OrganizerPlanEditor::reassign(plan, ids, folder);
        };
}

SmartOrganizerModel::~SmartOrganizerModel()
{
    if (m_scanCancel) m_scanCancel->store(true);
    // Results queued for this object are dropped with it; the work itself
    // (a run or an undo in particular) is let finish so no move is cut short.
    m_pool.waitForDone();
}

// Runs `work` on the pool and hands its result to `apply` on the GUI thread,
// unless the model is gone by then.
template <class Work, class Apply> void SmartOrganizerModel::runTask(Work work, Apply apply)
{
    // Raised here and lowered when the result lands on the GUI thread, so it counts the tasks
    // whose results are still to come.
    ++m_pending;
    QPointer<SmartOrganizerModel> self(this);
    // The worker may use the raw `target` because the destructor waits for the pool before the
    // object goes. `work` runs off the GUI thread and should touch only what it captured; a
    // failure has to come back inside its result, since nothing here catches an exception and
    // `apply` would not run.
    m_pool.start([self, work = std::move(work), apply = std::move(apply), target = this]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            target,
            [self, apply = std::move(apply), result = std::move(result)]() mutable {
                if (!self) return;
                --self->m_pending;
                apply(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

static UserDefaults& defaultsOf(UserDefaults* defaults) { return defaults ? *defaults : UserDefaults::standard(); }

QString SmartOrganizerModel::methodRaw() const
{
    // The text is returned as stored, even when it names no known method; currentRecipe() and
    // recipeRaw() are where unknown text turns into the kind method.
    return defaultsOf(m_env.defaults).text(methodKey).value_or(QStringLiteral("kind"));
}

OrganizerRecipe SmartOrganizerModel::currentRecipe() const
{
    const auto method = OrganizeMethods::fromRawValue(methodRaw());
    return OrganizeMethods::recipe(method.value_or(OrganizeMethod::kind));
}

QString SmartOrganizerModel::recipeRaw(const QString& raw)
{
    return OrganizeMethods::rawValue(OrganizeMethods::fromRawValue(raw).value_or(OrganizeMethod::kind));
}

// The usual end of a state change: listeners hear of the change first, then the back button
// follows if the stage or the working flag flipped it.
void SmartOrganizerModel::emitChanged()
{
    Q_EMIT changed();
    syncInnerBack();
}

// --- derived

void SmartOrganizerModel::forgetDerived()
{
    // Both values are worked out from the plan's ticked actions. Each place that sets or clears
    // m_plan calls this right after; without it the page would go on showing the numbers and
    // folders of the earlier plan.
    m_renamedCount.reset();
    m_movingFolderNames.reset();
}

QList<OrganizerAction> SmartOrganizerModel::moving() const
{
    QList<OrganizerAction> list;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions)
            if (action.isSelected) list.push_back(action);
    return list;
}

QList<OrganizerAction> SmartOrganizerModel::staying() const
{
    QList<OrganizerAction> list;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions)
            if (!action.isSelected) list.push_back(action);
    return list;
}

// Counts in place, as moving() would copy each ticked action just to learn how many there are.
int SmartOrganizerModel::movingCount() const
{
    int count = 0;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions) count += action.isSelected ? 1 : 0;
    return count;
}

int SmartOrganizerModel::stayingCount() const { return m_plan ? int(m_plan->actions.size()) - movingCount() : 0; }

int SmartOrganizerModel::renamedCount() const
{
    // Every file's two names are read: kept until the plan changes.
    if (m_renamedCount) return *m_renamedCount;
    // Only the last components are compared, because a move changes the folder part anyway.
    // /d/a.txt going to /d/Docs/a.txt does not count; going to /d/Docs/a 2.txt does.
    int count = 0;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions)
            if (action.isSelected && lastName(action.targetURL) != lastName(action.sourceURL)) ++count;
    m_renamedCount = count;
    return count;
}

QString SmartOrganizerModel::folderNameForTexts() const
{
    if (!m_targetDirectory) return localized(QStringLiteral("the folder"));
    return lastComponent(*m_targetDirectory);
}

QStringList SmartOrganizerModel::movingFolderNames() const
{
    if (m_movingFolderNames) return *m_movingFolderNames;
    QStringList names;
    QSet<QString> seen;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions)
            if (action.isSelected && !seen.contains(action.folderName)) {
            seen.insert(action.folderName);
            names.push_back(action.folderName);
        }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        // Two different names can compare as equal in natural order. The plain comparison then
        // decides, so the groups don't change places between two sorts.
        const int order = NaturalOrder::compare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
    m_movingFolderNames = names;
    return names;
}

QHash<QString, QList<OrganizerAction>> SmartOrganizerModel::grouped() const
{
    // The keys are the same folder names movingFolderNames() lists, and within a group the files
    // keep the plan's order. Unticked files are in no group.
    QHash<QString, QList<OrganizerAction>> groups;
    if (m_plan)
        for (const OrganizerAction& action : m_plan->actions)
            if (action.isSelected) groups[action.folderName].push_back(action);
    return groups;
}

QList<OrganizerAction> SmartOrganizerModel::visibleActions() const
{
    // This is the order the arrow keys walk: the open groups by name, then the files that stay.
    // Files in a collapsed group are skipped, so the focus can't step onto a row that is folded
    // away.
    QList<OrganizerAction> list;
    const auto groups = grouped();
    for (const QString& name : movingFolderNames())
        if (!m_collapsedFolders.contains(name)) list += groups.value(name);
    list += staying();
    return list;
}

std::optional<OrganizerAction> SmartOrganizerModel::focusedAction() const
{
    // The focus is kept as an id and looked up each time, so it survives edits that replace the
    // plan. An id the plan doesn't hold gives no action.
    if (!m_focusedActionID || !m_plan) return std::nullopt;
    for (const OrganizerAction& action : m_plan->actions)
        if (action.id == *m_focusedActionID) return action;
    return std::nullopt;
}

QString SmartOrganizerModel::headerSubtitle() const
{
    switch (m_stage.kind) {
    case StageKind::choose: return localized(QStringLiteral("Sort a messy folder into clear subfolders"));
    case StageKind::review:
        if (!m_plan) return folderNameForTexts();
        // The number covers the whole plan, ticked or not, so it holds still while the user ticks
        // rows; until the plan lands the folder's name stands alone.
        return folderNameForTexts() + QStringLiteral(" \u00B7 ") + OrganizerCopy::filesToSort(int(m_plan->actions.size()));
    case StageKind::done: return m_stage.report ? lastComponent(m_stage.report->root) : QString();
    }
    return {};
}

QString SmartOrganizerModel::scanMessage() const
{
    // Working is asked first, since a run or an undo may be under way while the same message spot
    // is used for scans.
    if (m_isWorking) return localized(QStringLiteral("Moving files…"));
    return formatted(QStringLiteral("Looking through %@…"), {folderNameForTexts()});
}

// While files are being moved or put back there is no way back to the chooser, so the page stays
// until the result has landed.
bool SmartOrganizerModel::hasInnerBack() const { return m_stage.kind != StageKind::choose && !m_isWorking; }

QString SmartOrganizerModel::backTitle() const { return hasInnerBack() ? localized(QStringLiteral("Folders")) : QString(); }

QString SmartOrganizerModel::actionSummary() const
{
    switch (m_stage.kind) {
    case StageKind::choose: return localized(QStringLiteral("Nothing moves until you approve it"));
    case StageKind::review:
        if (!m_plan || m_plan->actions.isEmpty()) return {};
        return OrganizerCopy::actionSummary(movingCount(), stayingCount());
    case StageKind::done:
        if (!m_stage.report) return {};
        return localized(QStringLiteral("Moved ")) + OrganizerCopy::files(m_stage.report->fileCount) +
               localized(QStringLiteral(" into ")) + OrganizerCopy::folders(int(m_stage.report->folders.size()));
    }
    return {};
}

bool SmartOrganizerModel::actionSummaryIsDimmed() const
{
    return m_stage.kind == StageKind::review && movingCount() == 0;
}

QString SmartOrganizerModel::organizeTitle() const
{
    const int count = movingCount();
    return count > 0 ? localized(QStringLiteral("Organize ")) + OrganizerCopy::files(count)
                     : localized(QStringLiteral("Organize"));
}

// A new scan clears the plan and so brings the count to 0; the two flags also keep the button off
// while a run or an undo is going.
bool SmartOrganizerModel::organizeEnabled() const { return movingCount() > 0 && !m_isWorking && !m_isScanning; }

std::optional<OrganizerRunReport> SmartOrganizerModel::undoTarget() const
{
    if (m_history.isEmpty()) return std::nullopt;
    // The history is newest first (reloadHistory() walks it backwards to push the oldest first),
    // so the front is the latest run.
    return m_history.front();
}

// --- lifecycle

void SmartOrganizerModel::appear()
{
    refreshCommonFolders();
    reloadHistory();
    if (const auto folder = defaultsOf(m_env.defaults).text(debugFolderKey); folder && !folder->isEmpty())
        open(*folder);
    m_lastInnerBack = !hasInnerBack();  // force the first report
    syncInnerBack();
}

void SmartOrganizerModel::disappear()
{
    // Only the scan's result is given up. A run or an undo goes on, and its result is still
    // applied while the model lives.
    if (m_scanCancel) m_scanCancel->store(true);
    m_scanCancel.reset();
}

void SmartOrganizerModel::syncInnerBack()
{
    const bool inner = hasInnerBack();
    if (inner == m_lastInnerBack) return;
    // Stored before the signal goes out, so a listener that leads back here finds nothing new to
    // report and the calls don't loop.
    m_lastInnerBack = inner;
    Q_EMIT innerBackChanged(inner);
}

// --- opening and scanning

void SmartOrganizerModel::open(const QString& folder)
{
    const QString path = cleanedPath(folder);
    // Opening the same folder again keeps the files the user unticked and the groups they folded.
    // Both sets mean nothing in another folder, so they start empty there.
    if (!m_targetDirectory || *m_targetDirectory != path) {
        m_keptInPlace.clear();
        m_collapsedFolders.clear();
    }
    m_targetDirectory = path;
    UserDefaults& defaults = defaultsOf(m_env.defaults);
    // The method last used for this folder is put into the defaults before scan() runs, because
    // scan() reads its recipe from there. A folder with nothing remembered is scanned with the
    // method already set.
    if (const auto method = OrganizerMethodMemory(defaults).method(path))
        defaults.setText(methodKey, OrganizeMethods::rawValue(*method));
    m_notice.reset();
    m_stage = Stage{StageKind::review, std::nullopt};
    scan(path);
}

// Drops the plan at once, reads the folder on the pool and puts the new plan in place when it
// lands. The page is told twice: now, to show the scan, and again with the plan or the error.
void SmartOrganizerModel::scan(const QString& folder)
{
    // The flag doesn't stop the worker, which doesn't read it. It makes the earlier scan's result
    // be dropped when it arrives.
    if (m_scanCancel) m_scanCancel->store(true);
    m_isScanning = true;
    m_scanError.reset();
    m_plan.reset();
    forgetDerived();
    // The focused id belongs to the plan just cleared.
    m_focusedActionID.reset();
    const OrganizerRecipe recipe = currentRecipe();
    const QSet<QString> kept = m_keptInPlace;
    // Each scan has a flag of its own, so giving up an earlier scan leaves this one alone. The
    // task shares ownership and can read the flag after m_scanCancel has moved on.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_scanCancel = cancel;
    struct Result {
        std::optional<OrganizerPlan> plan;
        QSet<QString> existing;
        std::optional<QString> error;
    };
    auto scanFn = m_env.scan;
    runTask(
        [scanFn, folder, recipe, kept]() {
            Result result;
            try {
                OrganizerPlan plan = scanFn(folder, recipe);
                // The ticks that come with the scan are overwritten: a file is unticked exactly
                // when its path is in `kept`. That carries the user's choices over a rescan or a
                // change of method, by path and not by action id.
                for (OrganizerAction& action : plan.actions) action.isSelected = !kept.contains(action.sourceURL);
                // Asks the disk about each target folder, so it is done here on the worker and not
                // when the rows are drawn.
                result.existing = existingFolderNames(plan);
                result.plan = std::move(plan);
            } catch (const std::exception& error) {
                result.error = describe(error);
            }
            return result;
        },
        [this, folder, recipe, cancel](Result result) {
            if (cancel->load()) return;
            // The flag and the folder are tested ahead of the error, so a late failure from a
            // folder the user has left isn't shown for the current one.
            if (!m_targetDirectory || *m_targetDirectory != folder) return;
            if (result.error) {
                m_scanError = result.error;
                m_isScanning = false;
                emitChanged();
                return;
            }
            if (currentRecipe() != recipe) return;
            m_plan = std::move(result.plan);
            forgetDerived();
            m_existingFolders = std::move(result.existing);
            m_isScanning = false;
            emitChanged();
        });
    emitChanged();
}

void SmartOrganizerModel::setMethod(const QString& raw)
{
    if (raw == methodRaw()) return;
    UserDefaults& defaults = defaultsOf(m_env.defaults);
    // Stored first, since the scan below reads the method back from the defaults. Text that names
    // no method is stored too, but is neither remembered for the folder nor scanned with.
    defaults.setText(methodKey, raw);
    if (m_targetDirectory) {
        if (const auto method = OrganizeMethods::fromRawValue(raw)) {
            OrganizerMethodMemory(defaults).remember(*method, *m_targetDirectory, m_env.now());
            if (m_stage.kind == StageKind::review) {
                // Only the review has a plan to rebuild; in the other stages the choice waits for
                // the next scan. scan() reports the change itself, hence the return.
                scan(*m_targetDirectory);
                return;
            }
        }
    }
    emitChanged();
}

void SmartOrganizerModel::goToChooser()
{
    // Without this a scan still running would land later and set a plan while the chooser is
    // showing.
    if (m_scanCancel) m_scanCancel->store(true);
    m_scanCancel.reset();
    m_isScanning = false;
    // The target folder and the unticked files are left as they are, so opening the same folder
    // again brings the choices back.
    m_stage = Stage{StageKind::choose, std::nullopt};
    m_plan.reset();
    forgetDerived();
    m_isConfirming = false;
    m_folderNameRequest.reset();
    refreshCommonFolders();
    reloadHistory();
    emitChanged();
}

void SmartOrganizerModel::refreshChooser()
{
    refreshCommonFolders();
    reloadHistory();
}

// --- plan edits

void SmartOrganizerModel::setPlanAnimated(OrganizerPlan plan)
{
    // The order counts: listeners read the counts and folder names during the signal, so the kept
    // values have to be gone before it.
    m_plan = std::move(plan);
    forgetDerived();
    emitChanged();
}

void SmartOrganizerModel::setMoves(const QList<OrganizerAction>& actions, bool sort)
{
    // Only the ids are taken over, so the caller may pass older copies of the actions, or the
    // plan's own list, which is replaced further down.
    QList<QUuid> ids;
    for (const OrganizerAction& action : actions) ids.push_back(action.id);
    setMoves(ids, sort);
}

void SmartOrganizerModel::setMoves(const QList<QUuid>& ids, bool sort)
{
    if (!m_plan || ids.isEmpty()) return;
    const QSet<QUuid> chosen(ids.begin(), ids.end());
    // The edit is made on a copy that then replaces the plan in one step. Ids the plan doesn't
    // hold change nothing.
    OrganizerPlan plan = *m_plan;
    for (OrganizerAction& action : plan.actions) {
        if (!chosen.contains(action.id)) continue;
        action.isSelected = sort;
        // The set of kept paths follows each tick, because scan() sets the ticks of a new plan
        // from it alone.
        if (sort) m_keptInPlace.remove(action.sourceURL);
        else m_keptInPlace.insert(action.sourceURL);
    }
    setPlanAnimated(std::move(plan));
}

void SmartOrganizerModel::reassign(const QSet<QUuid>& ids, const QString& folder)
{
    if (!m_plan || ids.isEmpty()) return;
    struct Result {
        QHash<QUuid, OrganizerAction> changed;
        QSet<QString> existing;
    };
    // The worker gets a snapshot, as the user may go on ticking rows while the new targets are
    // worked out.
    const OrganizerPlan captured = *m_plan;
    auto reassignFn = m_env.reassign;
    runTask(
        [reassignFn, captured, ids, folder]() {
            Result result;
            const OrganizerPlan next = reassignFn(captured, ids, folder);
            // Only the files asked for are brought back; the rest of the reassigned snapshot may
            // already be out of date.
            for (const OrganizerAction& action : next.actions)
                if (ids.contains(action.id)) result.changed.insert(action.id, action);
            result.existing = existingFolderNames(next);
            return result;
        },
        [this, planID = captured.id](Result result) {
            // Edits keep the plan's id, so a tick made meanwhile doesn't stop the result. A plan
            // with another id means these targets belong to something no longer shown.
            if (!m_plan || m_plan->id != planID) return;
            OrganizerPlan plan = *m_plan;
            for (OrganizerAction& action : plan.actions) {
                const auto entry = result.changed.constFind(action.id);
                if (entry == result.changed.constEnd()) continue;
                // The new folder and target are merged into the plan as it is now, not swapped in
                // with the snapshot, so ticks changed on other rows in the meantime survive.
                action.folderName = entry->folderName;
                action.targetURL = entry->targetURL;
                // Giving a file a folder also means it shall move, so it is ticked and leaves the
                // kept set; otherwise the next scan would untick it again.
                action.isSelected = true;
                m_keptInPlace.remove(entry->sourceURL);
            }
            m_existingFolders = std::move(result.existing);
            setPlanAnimated(std::move(plan));
        });
}

bool SmartOrganizerModel::dropFiles(const QStringList& items, const DropTarget& target)
{
    const bool hadHovers = !m_dropHovers.isEmpty();
    // The drag is over whether or not the drop is taken, so the marks of all spots go before the
    // items are looked at.
    m_dropHovers.clear();
    if (hadHovers) Q_EMIT rowsChanged();
    QSet<QUuid> dropped;
    for (const QString& item : items) {
        // The items are action ids written as text. Text that is no id gives a null one and is
        // passed over, so a drop of something else ends in false.
        const QUuid id(item.trimmed());
        if (!id.isNull()) dropped.insert(id);
    }
    if (!m_plan || dropped.isEmpty()) return false;
    QList<OrganizerAction> actions;
    for (const OrganizerAction& action : m_plan->actions)
        if (dropped.contains(action.id)) actions.push_back(action);
    if (target.isStay) {
        // Only ticked files change by being dropped on the files that stay. If none of them was
        // ticked the drop is refused.
        QList<QUuid> movingIDs;
        for (const OrganizerAction& action : actions)
            if (action.isSelected) movingIDs.push_back(action.id);
        if (movingIDs.isEmpty()) return false;
        setMoves(movingIDs, false);
        return true;
    }
    // Files already on their way to this folder are left out. An unticked file planned for the
    // same folder is not, since dropping it there is what ticks it.
    QSet<QUuid> rest;
    for (const OrganizerAction& action : actions)
        if (!(action.isSelected && action.folderName == target.folder)) rest.insert(action.id);
    if (rest.isEmpty()) return false;
    reassign(rest, target.folder);
    return true;
}

void SmartOrganizerModel::setDropHover(bool hovering, const QString& spot, const DropTarget& target)
{
    // Each spot has its own entry, so when the pointer enters the next spot before the last one
    // reports leaving, the late leave removes only its own mark.
    if (hovering) m_dropHovers.insert(spot, target);
    else m_dropHovers.remove(spot);
    Q_EMIT rowsChanged();
}

void SmartOrganizerModel::setFocusedActionID(const std::optional<QUuid>& id)
{
    if (m_focusedActionID == id) return;
    m_focusedActionID = id;
    Q_EMIT rowsChanged();
}

void SmartOrganizerModel::toggleCollapsed(const QString& folder)
{
    if (m_collapsedFolders.contains(folder)) m_collapsedFolders.remove(folder);
    else m_collapsedFolders.insert(folder);
    emitChanged();
}

void SmartOrganizerModel::setShowsLeftAlone(bool shows)
{
    if (m_showsLeftAlone == shows) return;
    m_showsLeftAlone = shows;
    emitChanged();
}

void SmartOrganizerModel::setConfirming(bool confirming)
{
    if (m_isConfirming == confirming) return;
    m_isConfirming = confirming;
    emitChanged();
}

// Only records what is being asked. The request stays until commitFolderName() or
// cancelFolderNameRequest() ends it, or the user goes back to the chooser.
void SmartOrganizerModel::requestRename(const QString& folder)
{
    FolderNameRequest request;
    request.purpose = FolderNameRequest::Purpose::rename;
    request.oldName = folder;
    request.initialName = folder;
    m_folderNameRequest = request;
    emitChanged();
}

void SmartOrganizerModel::requestNewFolder(const QSet<QUuid>& ids)
{
    FolderNameRequest request;
    request.purpose = FolderNameRequest::Purpose::newFolder;
    // These are the files the new folder is for; commitFolderName() hands them to reassign() with
    // the name.
    request.actionIDs = ids;
    m_folderNameRequest = request;
    emitChanged();
}

void SmartOrganizerModel::cancelFolderNameRequest()
{
    if (!m_folderNameRequest) return;
    m_folderNameRequest.reset();
    emitChanged();
}

// Returns the text of what is wrong with the name, or nothing when there is no objection. It needs
// an open folder, because the name is judged against that folder's path.
std::optional<QString> SmartOrganizerModel::validateFolderName(const QString& name) const
{
    if (!m_targetDirectory) return localized(QStringLiteral("Choose a folder first."));
    return m_env.folderNameProblem(name, *m_targetDirectory);
}

void SmartOrganizerModel::commitFolderName(const QString& name)
{
    if (!m_folderNameRequest) return;
    // Copied out before the request is cleared, as the purpose, the ids and the old name are
    // needed below.
    const FolderNameRequest request = *m_folderNameRequest;
    m_folderNameRequest.reset();
    if (request.purpose == FolderNameRequest::Purpose::newFolder) {
        reassign(request.actionIDs, name);
    } else if (m_plan) {
        // No folder on disk is renamed here. Files planned for the old name are planned for the
        // new one, and the disk changes when the plan is run.
        QSet<QUuid> ids;
        for (const OrganizerAction& action : m_plan->actions)
            if (action.folderName == request.oldName) ids.insert(action.id);
        // Folded groups are remembered by name, so the mark has to move along or the renamed group
        // would spring open.
        if (m_collapsedFolders.remove(request.oldName)) m_collapsedFolders.insert(name);
        reassign(ids, name);
    }
    emitChanged();
}

void SmartOrganizerModel::dismissNotice()
{
    if (!m_notice) return;
    m_notice.reset();
    emitChanged();
}

void SmartOrganizerModel::quickLook(const OrganizerAction& action)
{
    // The focus moves first, so the file being previewed is also the one the keys act on next.
    setFocusedActionID(action.id);
    if (m_env.quickLook) m_env.quickLook(action.sourceURL);
}

bool SmartOrganizerModel::handleDroppedPaths(const QStringList& paths)
{
    if (paths.isEmpty()) return false;
    // Only the first path counts. True means the drop was taken up, not that the folder will open:
    // whether it is a folder the organizer may sort is found out on the pool, and anything else is
    // passed over without a notice.
    const QString first = paths.front();
    runTask(
        [first]() {
            const QFileInfo info(first);
            return info.exists() && info.isDir() && !OrganizerProtectedItems::isProtectedOrPackage(first)
                       ? std::optional<QString>(first)
                       : std::optional<QString>();
        },
        [this](std::optional<QString> folder) {
            if (folder) open(*folder);
        });
    return true;
}

// --- keys

bool SmartOrganizerModel::handleKey(Key key)
{
    // True means the key was used up. In the review each known key is, even with nothing focused,
    // so it doesn't go on to act elsewhere.
    if (m_stage.kind != StageKind::review || !m_plan) return false;
    const auto focused = focusedAction();
    switch (key) {
    case Key::up:
    case Key::down: {
        const QList<OrganizerAction> visible = visibleActions();
        if (visible.isEmpty()) return true;
        qsizetype index = -1;
        if (m_focusedActionID)
            for (qsizetype i = 0; i < visible.size(); ++i)
                if (visible[i].id == *m_focusedActionID) index = i;
        // With no focus, or with the focused row folded away, either arrow goes to the first row.
        // Otherwise the step stops at the ends: on row 4 of 0 to 4, down gives 5 and is held at 4.
        if (index < 0) index = 0;
        else index = std::clamp<qsizetype>(index + (key == Key::down ? 1 : -1), 0, visible.size() - 1);
        setFocusedActionID(visible[index].id);
        return true;
    }
    case Key::space:
        if (focused) quickLook(*focused);
        return true;
    case Key::x:
        if (focused) setMoves(QList<QUuid>{focused->id}, !focused->isSelected);
        return true;
    case Key::returnKey:
        if (focused && m_env.openFile) m_env.openFile(focused->sourceURL);
        return true;
    case Key::commandReturn:
        if (focused && m_env.reveal) m_env.reveal({focused->sourceURL});
        return true;
    // Ticks all files and is no toggle: a second press leaves them ticked.
    case Key::commandA: setMoves(m_plan->actions, true); return true;
    case Key::other: return false;
    }
    return false;
}

// --- run, undo

void SmartOrganizerModel::organize()
{
    // The flag is shared with undo(), so a second click, or a run during an undo, does nothing.
    if (!m_plan || m_plan->selectedActions().isEmpty() || m_isWorking) return;
    m_isWorking = true;
    m_isConfirming = false;
    m_notice.reset();
    const auto method = OrganizeMethods::fromRawValue(methodRaw()).value_or(OrganizeMethod::kind);
    // Remembered under the plan's own folder at the moment the user approves, so opening that
    // folder again starts with this method.
    OrganizerMethodMemory(defaultsOf(m_env.defaults)).remember(method, m_plan->rootDirectory, m_env.now());
    struct Result {
        std::optional<OrganizerJournalEntry> journal;
        QString error;
        int movesLeft = 0;  // moves of the failed run that could not be taken back
    };
    auto executeFn = m_env.execute;
    runTask(
        [executeFn, follow = m_env.updateStoredPaths, plan = *m_plan]() {
            Result result;
            // What is where now: the moves made, less those the rollback of
            // a failed run put back.
            MovePairs moved;
            // Called from the engine on the worker for each move, in order; `moved` lives on that
            // thread until execute is done with it.
            const MoveObserver observe = [&moved](const QString& from, const QString& to) { moved.emplace_back(from, to); };
            try {
                result.journal = executeFn(plan, observe);
            } catch (const OrganizerError& error) {
                // This handler has to stand ahead of the general one, which would also take an
                // OrganizerError and lose the number of moves left.
                result.error = describe(error);
                result.movesLeft = error.movesLeft();
            } catch (const std::exception& error) {
                result.error = describe(error);
            }
            // Reached after a failed run as well, because files that couldn't go back are
            // somewhere new and the stores must follow them.
            followSoon(joinMoves(moved), follow);
            return result;
        },
        [this](Result result) {
            m_isWorking = false;
            if (!result.journal) {
                m_notice = Notice{runFailureNotice(result.error, result.movesLeft), true};
                // A run that left moves behind is in the history, with its undo.
                if (result.movesLeft != 0) reloadHistory();
                // The folder may no longer match the plan after a failed run, so it is read again.
                // scan() leaves the notice standing, where open() would clear it, and it reports
                // the change itself.
                if (m_targetDirectory) scan(*m_targetDirectory);
                else emitChanged();
                return;
            }
            // The kept paths were choices for the run that has just ended; the next review of this
            // folder starts with its files ticked.
            m_keptInPlace.clear();
            const OrganizerRunReport report(*result.journal);
            m_stage = Stage{StageKind::done, report};
            // The run's end in the log, as the cleanup pages log theirs:
            // the files on disk settle before the page does.
            AppLog::shared().write(QStringLiteral("organizer: run ended: %1 moved in %2")
                                       .arg(OrganizerCopy::files(report.fileCount), report.root));
            reloadHistory();
            emitChanged();
        });
    emitChanged();
}

QString SmartOrganizerModel::runFailureNotice(const QString& error, int movesLeft)
{
    // With 0 moves left the run was taken back whole. With 1 the singular ending is used, with 3
    // the plural one, and both point to Undo.
    if (movesLeft == 0) return localized(QStringLiteral("Nothing was moved. ")) + error;
    return localized(QStringLiteral("Stopped. ")) + error + u' ' + OrganizerCopy::files(movesLeft) +
           localized(movesLeft == 1 ? QStringLiteral(" couldn’t go back and stays moved; Undo puts it back.")
                                    : QStringLiteral(" couldn’t go back and stay moved; Undo puts them back."));
}

QString SmartOrganizerModel::undoNotice(const OrganizerUndoResult& result, const QString& root, bool& isProblem)
{
    using OrganizerCopy::files;
    // One failed file is enough to make it a problem, even if others went back. Just the first
    // reason is shown, however many there are.
    if (result.failedCount != 0) {
        isProblem = true;
        const QString reason = result.failureReasons.isEmpty()
                                   ? localized(QStringLiteral("they were moved or replaced"))
                                   : result.failureReasons.front();
        return localized(QStringLiteral("Put back ")) + files(result.restoredCount) + QStringLiteral(". ") +
               files(result.failedCount) + localized(QStringLiteral(" couldn’t go back: ")) + reason +
               localized(QStringLiteral(". Try Undo again later."));
    }
    isProblem = false;
    return localized(QStringLiteral("Undone. ")) + files(result.restoredCount) +
           localized(result.restoredCount == 1 ? QStringLiteral(" is back in ") : QStringLiteral(" are back in ")) +
           lastComponent(root) + QStringLiteral(".");
}

void SmartOrganizerModel::undo(const OrganizerRunReport& report)
{
    if (m_isWorking) return;
    // Blocks a second undo and a run until the result lands; each of the two ways out below clears
    // it first.
    m_isWorking = true;
    struct Result {
        std::optional<OrganizerUndoResult> result;
        QString error;
    };
    auto undoFn = m_env.undo;
    runTask(
        [undoFn, follow = m_env.updateStoredPaths, id = report.id]() {
            Result result;
            try {
                result.result = undoFn(id);
            } catch (const std::exception& error) {
                result.error = describe(error);
            }
            // Whole or partial, every file put back (one an earlier undo cut
            // short put back too) is followed.
            if (result.result) {
                MovePairs pairs;
                // The pairs point backwards here: the file leaves the place it was moved to and
                // returns to its original path.
                for (const auto& pair : result.result->restoredPairs) pairs.emplace_back(pair.currentPath, pair.originalPath);
                followSoon(std::move(pairs), follow);
            }
            return result;
        },
        [this, report](Result result) {
            m_isWorking = false;
            // No result means the undo threw. An undo that put back only some files does have a
            // result and is told apart by its failed count in undoNotice().
            if (!result.result) {
                m_notice = Notice{localized(QStringLiteral("Couldn’t undo. ")) + result.error, true};
                AppLog::shared().write(QStringLiteral("organizer: undo ended: ") + m_notice->text);
                reloadHistory();
                emitChanged();
                return;
            }
            bool problem = false;
            const QString text = undoNotice(*result.result, report.root, problem);
            m_notice = Notice{text, problem};
            // Logged once every file is back and the run's folders are gone.
            AppLog::shared().write(QStringLiteral("organizer: undo ended: ") + text);
            afterUndo(report.root);
        });
    emitChanged();
}

void SmartOrganizerModel::afterUndo(const QString& root)
{
    reloadHistory();
    refreshCommonFolders();
    switch (m_stage.kind) {
    // The done stage shows a run that has just been undone, so it gives way to the chooser.
    case StageKind::done: m_stage = Stage{StageKind::choose, std::nullopt}; break;
    case StageKind::choose: break;
    case StageKind::review:
        // The files are back in the folder under review, so its plan is out of date. The journal
        // may write the path with a closing slash, hence the comparison in one form. scan()
        // reports the change itself.
        if (m_targetDirectory && cleanedPath(*m_targetDirectory) == cleanedPath(root)) {
            scan(*m_targetDirectory);
            return;
        }
        break;
    }
    emitChanged();
}

// --- history and common folders

void SmartOrganizerModel::reloadHistory()
{
    if (!m_env.recentJournals) return;
    auto journalsFn = m_env.recentJournals;
    runTask(
        [journalsFn]() {
            QList<OrganizerRunReport> reports;
            // Runs that moved nothing have nothing to undo, so they get no place in the history.
            for (const OrganizerJournalEntry& journal : journalsFn())
                if (!journal.movedPairs.isEmpty()) reports.push_back(OrganizerRunReport(journal));
            return reports;
        },
        [this](QList<OrganizerRunReport> reports) {
            m_history = std::move(reports);
            // The runs are the page's entries, oldest first.
            m_undoHistory->clear();
            for (auto run = m_history.crbegin(); run != m_history.crend(); ++run) {
                PageUndoHistory::Entry entry;
                entry.action = localized(QStringLiteral("Organize"));
                // Each entry holds its own copy of the report, so it doesn't depend on m_history,
                // which the next reload replaces. While a run, an undo or a scan is going the
                // entry does nothing.
                entry.undo = [this, report = *run] {
                    if (!m_isWorking && !m_isScanning) undo(report);
                };
                m_undoHistory->push(std::move(entry));
            }
            emitChanged();
        });
}

void SmartOrganizerModel::refreshCommonFolders()
{
    if (!m_env.commonFolderTable) return;
    auto tableFn = m_env.commonFolderTable;
    runTask(
        [tableFn]() {
            QList<FolderClutterInfo> folders;
            for (const auto& [path, name] : tableFn()) {
                QDir dir(path);
                if (!dir.exists() || !dir.isReadable()) continue;
                // Hidden entries are not listed, as the filter doesn't ask for them; QDir::System
                // adds such things as links whose target is gone.
                const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
                // A folder that can't be read also lists as empty, so an empty one is asked about
                // again before it is offered with a count of 0.
                if (entries.isEmpty() && !QFileInfo(path).isReadable()) continue;
                int loose = 0;
                for (const QFileInfo& entry : entries)
                    if (!OrganizerProtectedItems::isProtectedOrPackage(entry.absoluteFilePath())) ++loose;
                folders.push_back(FolderClutterInfo{path, name, loose});
            }
            return folders;
        },
        [this](QList<FolderClutterInfo> folders) {
            m_commonFolders = std::move(folders);
            m_isCountingFolders = false;
            emitChanged();
        });
}

// --- row texts

QString SmartOrganizerModel::displayName(const QString& folder)
{
    QString shown = folder;
    // "Docs/2024" is shown as "Docs › 2024". The replacing is done in a copy, since the plan and
    // the drop targets need the name with its slash.
    return shown.replace(QLatin1Char('/'), QStringLiteral(" \u203A "));
}

SmartOrganizerModel::DropTarget SmartOrganizerModel::rowDropTarget(const OrganizerAction& action)
{
    // Dropping on a row counts as dropping on the group the row is in.
    return action.isSelected ? DropTarget::toFolder(action.folderName) : DropTarget::stay();
}

QString SmartOrganizerModel::rowNote(const OrganizerAction& action) const
{
    // One note at most, and the first case that fits wins: a file that stays, then a changed name,
    // then the files that go along. A renamed file with companions therefore speaks only of its
    // name.
    if (!action.isSelected) return formatted(QStringLiteral("Was going to %@"), {displayName(action.folderName)});
    const QString newName = lastComponent(action.targetURL);
    if (newName != lastComponent(action.sourceURL))
        return formatted(QStringLiteral("Saved as “%@” so it doesn’t replace a file already there"), {newName});
    if (action.sidecarURLs.isEmpty()) return {};
    const QString first = lastComponent(action.sidecarURLs.front());
    if (action.sidecarURLs.size() == 1) return formatted(QStringLiteral("“%@” goes with it"), {first});
    // With 3 companions this names the first and says 2 more.
    return formatted(QStringLiteral("“%@” and %lld more go with it"), {first, qint64(action.sidecarURLs.size() - 1)});
}

// --- shared helpers

QSet<QString> SmartOrganizerModel::existingFolderNames(const OrganizerPlan& plan)
{
    // A plain file with a planned folder's name doesn't count. The disk is read once for each
    // name, so callers run this on the pool.
    QSet<QString> names;
    for (const QString& name : plan.targetFolderNames())
        if (QFileInfo(plan.rootDirectory + QLatin1Char('/') + name).isDir()) names.insert(name);
    return names;
}

void SmartOrganizerModel::updateStoredPaths(const MovePairs& pairs, const std::function<void(const MovePairs&)>& stores)
{
    if (pairs.empty() || !stores) return;
    stores(pairs);
}

// Turns a run's single moves into one pair for each item, from where it began to where it is now.
// A to B and then B to C becomes A to C; A to B and then B to A leaves nothing.
SmartOrganizerModel::MovePairs SmartOrganizerModel::joinMoves(const MovePairs& moves)
{
    // Each item's entry is found by where it is now, so a run of many
    // thousand moves joins in one pass.
    MovePairs trail;
    // Runs in step with `trail`, one flag for each entry. Entries are marked and not taken out,
    // because the positions kept in entryAt would shift.
    std::vector<bool> putBack;
    QHash<QString, size_t> entryAt;
    for (const auto& [from, to] : moves) {
        const auto it = entryAt.find(from);
        if (it == entryAt.end()) {
            entryAt.insert(to, trail.size());
            trail.emplace_back(from, to);
            putBack.push_back(false);
            continue;
        }
        // Read before the erase, which ends the iterator. The old place is then free, so another
        // item moved from there later starts an entry of its own.
        const size_t entry = *it;
        entryAt.erase(it);
        if (trail[entry].first == to) {
            putBack[entry] = true;
        } else {
            // The start stays as it was and only the end moves on; the entry is filed under the
            // new place so the next move can find it.
            trail[entry].second = to;
            entryAt.insert(to, entry);
        }
    }
    MovePairs joined;
    joined.reserve(trail.size());
    for (size_t i = 0; i < trail.size(); ++i) {
        if (!putBack[i]) joined.push_back(std::move(trail[i]));
    }
    return joined;
}

// Both times are in seconds since 1970. The age is cut down to whole units: 90 seconds is 1
// minute, 7199 seconds is 1 hour.
QString SmartOrganizerModel::relativeDate(double date, double now)
{
    const double seconds = now - date;
    if (seconds < 0) return localized(QStringLiteral("in the future"));
    if (seconds < 60) return localized(QStringLiteral("now"));
    const auto count = [](double value) { return qint64(std::floor(value)); };
    if (seconds < 3600) {
        const qint64 minutes = count(seconds / 60);
        return minutes == 1 ? localized(QStringLiteral("1 minute ago"))
                            : formatted(QStringLiteral("%lld minutes ago"), {minutes});
    }
    if (seconds < 86400) {
        const qint64 hours = count(seconds / 3600);
        return hours == 1 ? localized(QStringLiteral("1 hour ago")) : formatted(QStringLiteral("%lld hours ago"), {hours});
    }
    // Days are spans of 24 hours, not calendar days: a run from 23 hours ago still reads in hours,
    // and "yesterday" covers 24 up to 48 hours.
    const qint64 days = count(seconds / 86400);
    if (days == 1) return localized(QStringLiteral("yesterday"));
    if (days < 7) return formatted(QStringLiteral("%lld days ago"), {days});
    if (days < 30) {
        // 13 days is 1 week and 29 days is 4. From 30 days on a month counts as 30 days, so 59
        // days still reads "last month" and 364 days gives 12 months.
        const qint64 weeks = days / 7;
        return weeks == 1 ? localized(QStringLiteral("last week")) : formatted(QStringLiteral("%lld weeks ago"), {weeks});
    }
    if (days < 365) {
        const qint64 months = days / 30;
        return months == 1 ? localized(QStringLiteral("last month"))
                           : formatted(QStringLiteral("%lld months ago"), {months});
    }
    const qint64 years = days / 365;
    return years == 1 ? localized(QStringLiteral("last year")) : formatted(QStringLiteral("%lld years ago"), {years});
}
