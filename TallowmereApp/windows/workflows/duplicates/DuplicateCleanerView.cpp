// The duplicate cleaner page: its frame, top bar, content by phase and
// action bar. Its workspace and its questions and keys are in
// DuplicateCleanerWorkspace.cpp and DuplicateCleanerKeys.cpp.
#include "workflows/duplicates/DuplicateCleanerView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "components/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "collections/DrawerHairline.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioFadeIn.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicateCleanerStates.h"
#include "workflows/duplicates/DuplicateComparisonCard.h"
#include "workflows/duplicates/DuplicateContactSheet.h"
#include "workflows/duplicates/DuplicateFilterPopover.h"
#include "duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/duplicates/DuplicateQueueColumn.h"
#include "duplicates/DuplicateTriageHelper.h"
#include "Platform/NotificationCenter.h"
#include "appcore/StudioNotifications.h"
#include "prefs/CoreNotifications.h"
#include "searchstate/StudioEnums.h"
#include "workflows/kit/WorkflowCanvas.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/kit/WorkflowUndoButton.h"

#include "Platform/AppPaths.h"
#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"
#include "files/AppWorkspace.h"
#include "components/FileManagerReveal.h"
#include "prefs/PrivacyShieldStore.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "previews/QuickLookCoordinator.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QThreadPool>
#include <QMenu>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using StringTable::formatted;
using StringTable::localized;

// Draws the duplicate cleaner from its model and sends clicks back to it. A click calls the model
// or its store, or opens a question; the model then emits changed, and one queued refresh()
// redraws the top bar, the content and the action bar from the model's state at that time. The top
// bar and the workspace are built anew by a refresh, a state screen is kept while another state
// follows it, and the action bar's buttons stay and are updated in place. The constructor must put
// the action bar into the column before its first refresh, because the other two parts are
// inserted above it.
DuplicateCleanerView::DuplicateCleanerView(DuplicateScanStore& store, DuplicateCleanerModel::Environment environment,
                                           StudioPageCallbacks callbacks, bool showsSidebar, bool isFullScreen,
                                           QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<DuplicateCleanerModel>(store, std::move(environment))),
      m_callbacks(std::move(callbacks)), m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen) {
    setFocusPolicy(Qt::StrongFocus);
    // The page's undo history is the store's: Edit ▸ Undo and Ctrl+Z take
    // its newest entry whichever widget of the page has the focus.
    PageUndoHistory::attach(this, &store.undoHistory());
    setAttribute(Qt::WA_StyledBackground, false);
    auto* canvas = new WorkflowCanvas(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(canvas);
    // The column ends up as top bar, content, action bar. The constructor adds just the action
    // bar; rebuildTopBar() then inserts at index 0 and rebuildContent() at index 1, which pushes
    // the action bar from 0 to 1 to 2. Another widget added ahead of the action bar would land
    // between the content and that bar.
    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_actionBar = new WorkflowActionBar(canvas);
    m_undo = new WorkflowUndoButton(0, false, [this] { m_model->undoLastAction(); });
    m_select = new QPushButton(localized(QStringLiteral("Select")));
    // The button takes no keyboard focus, so the page's own keys go on working after a click on
    // it.
    m_select->setFocusPolicy(Qt::NoFocus);
    m_select->setFont(AppTypography::system(12));
    m_select->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* selectMenu = new QMenu(m_select);
    // The entries are made when the menu opens, so the group count and the chosen group are those
    // of that moment, not of the last refresh.
    connect(selectMenu, &QMenu::aboutToShow, this, [this, selectMenu] { fillSelectMenu(*selectMenu); });
    m_select->setMenu(selectMenu);
    // The title is a starting value: rebuildActionBar() replaces it with one that fits the size of
    // the chosen group.
    m_keepAll = new WorkflowToolbarButton({localized(QStringLiteral("Keep Both")), QStringLiteral("checkmark"), false,
                                           localized(QStringLiteral("Leave every copy in this group untouched and remove it from the list")),
                                           std::nullopt, [this] {
                                               // The group is looked up at the click instead of
                                               // being captured, so the action applies to the group
                                               // selected then and does nothing when none is.
                                               if (const auto group = m_model->selectedGroup()) m_model->dismissGroup(*group);
                                           }});
    m_keepBest = WorkflowStateView::secondaryButton(localized(QStringLiteral("Keep Best 1 Only")), [this] {
        if (const auto group = m_model->selectedGroup()) m_model->store().resetToBestSingleKeeper(*group);
    });
    m_keepBest->setToolTip(localized(QStringLiteral("Reset selection to keep only the best single copy")));
    // The help text is left empty because it names the space to be gained, which
    // rebuildActionBar() fills in from the model.
    m_trashAll = new WorkflowToolbarButton({localized(QStringLiteral("Trash All Identical…")), QStringLiteral("trash"), false,
                                            QString(), std::nullopt, [this] { confirmCleanAll(); }});
    // This button acts at once on the chosen group, while Trash All Identical goes through
    // confirmCleanAll() first.
    m_trash = new WorkflowPrimaryButton({localized(QStringLiteral("Move to Trash")), QStringLiteral("trash"), true, true,
                                         QKeySequence(Qt::CTRL | Qt::Key_Backspace), [this] { m_model->trashSelected(); }});
    m_trash->setToolTip(localized(QStringLiteral("Keep the selected copies and move the extra copies to Trash (⌘⌫)")));
    m_actionBar->addLeading(m_select);
    m_actionBar->addLeading(m_keepAll);
    m_actionBar->addLeading(m_keepBest);
    m_actionBar->addTrailing(m_undo);
    m_actionBar->addTrailing(m_trashAll);
    m_actionBar->addTrailing(m_trash);
    m_column->addWidget(m_actionBar);
    connect(m_model.get(), &DuplicateCleanerModel::changed, this, [this] {
        // Many store signals arrive per action; draw once after them.
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the redraw, so that a change signalled during refresh() queues
            // another redraw instead of being dropped.
            m_refreshQueued = false;
            refresh();
        });
    });
    refresh();
}

// The queue takes 27 % of the page within fixed limits: a page 900 wide gives 243, one 800 wide
// gives 216 and is raised to 220, and one 1000 wide gives 270 and is cut to 260.
double DuplicateCleanerView::queueWidth(double width) {
    return std::clamp(width * 0.27, 220.0, 260.0);
}

void DuplicateCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opening starts no scan; it drops files that left the disk and repairs
    // the selection.
    if (!m_pruned) {
        // The flag makes this a step of the first showing, so a page that is hidden and shown
        // again skips it. Pruning comes before the repair of the selection, because the selection
        // has to fit the groups that are left.
        m_pruned = true;
        m_model->store().pruneMissingFilesOnDisk();
        m_model->ensureValidSelection();
    }
    // Runs at each showing, not just the first: the page itself must hold the focus for its
    // keyPressEvent() to receive the keys.
    setFocus(Qt::OtherFocusReason);
}

// Redraws all parts from the model. The preview window is synchronised after them, and the log is
// posted instead of called directly, because widgets made in this pass have no final position
// until the layout has run.
void DuplicateCleanerView::refresh() {
    rebuildTopBar();
    rebuildContent();
    rebuildActionBar();
    syncQuickLookIfVisible();
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPlaces(); });
}

// "-debugStudioLog YES": what the page shows and where its controls are (in
// window coordinates), for the end-to-end checks; written when it changes.
void DuplicateCleanerView::logPlaces() {
    if (!isVisible()) return;
    auto place = [this](const QString& name, QWidget* widget) -> QString {
        // A null widget or one hidden in its bar adds nothing to the line. A visible one adds its
        // name and centre, for example "; trash@640,712".
        if (!widget || !widget->isVisibleTo(window())) return {};
        const QPoint centre = widget->mapTo(window(), widget->rect().center());
        return QStringLiteral("; %1@%2,%3").arg(name).arg(centre.x()).arg(centre.y());
    };
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    QString line = QStringLiteral("phase %1 groups %2 selected %3 sheet %4")
                       .arg(int(m_model->phase()))
                       .arg(qint64(m_model->store().duplicateGroups().size()))
                       .arg(group ? group->id : QStringLiteral("none"))
                       .arg(m_compare && m_compare->isVisible() ? QStringLiteral("open") : QStringLiteral("none"));
    line += place(QStringLiteral("state action"), m_stateView ? m_stateView->actionButton() : nullptr);
    line += place(QStringLiteral("scan"), m_scanButton);
    line += place(QStringLiteral("compare"), m_compareButton);
    line += place(QStringLiteral("trash"), m_trash);
    line += place(QStringLiteral("undo"), m_undo);
    // The whole line is compared, so a button that moved counts as a change just as a new phase
    // does, while redraws that alter neither write nothing.
    if (line == m_loggedPlaces) return;
    m_loggedPlaces = line;
    AppLog::shared().write(QStringLiteral("debug: duplicates: ") + line);
}

void DuplicateCleanerView::rebuildTopBar() {
    DuplicateScanStore& store = m_model->store();
    WorkflowTopBarContent content;
    content.showsSidebar = m_showsSidebar;
    content.isFullScreen = m_isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
    content.onClose = m_callbacks.onClose;
    content.icon = QStringLiteral("square.2.layers.3d.top.filled");
    content.title = localized(QStringLiteral("Duplicate Cleaner"));
    content.subtitle = m_model->duplicatesSummary();
    content.isScanning = store.isScanning();
    content.scanMessage = store.scanProgressText().isEmpty() ? localized(QStringLiteral("Checking files…"))
                                                             : store.scanProgressText();
    const auto& derived = m_model->derived();
    QWidget* center = nullptr;
    // The picker appears when both kinds exist, or while a kind is chosen. With 3 identical groups
    // and no similar ones it is absent under "all", but it stays once a filter is set, or the bar
    // would offer no way back from an empty list.
    if ((derived.exactGroupsCount >= 1 && derived.perceptualGroupsCount >= 1) || m_model->filter() != DuplicateFilter::all) {
        auto* picker = new SegmentedPicker({localized(QStringLiteral("All")), localized(QStringLiteral("Identical")),
                                            localized(QStringLiteral("Similar"))});
        // The index is cast to and from DuplicateFilter, so the order of the three titles must
        // match the order of the enum's values.
        picker->setCurrentIndex(int(m_model->filter()));
        picker->setFixedWidth(210);
        connect(picker, &SegmentedPicker::chosen, this, [this](int index) { m_model->setFilter(DuplicateFilter(index)); });
        center = picker;
    }
    QWidget* trailing = nullptr;
    // During a scan the right side of the bar stays empty, so a second scan, the filters and the
    // bulk actions cannot be started from it.
    if (!store.isScanning()) {
        trailing = new QWidget;
        auto* row = new QHBoxLayout(trailing);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        if (store.lastScanDate()) {
            auto* scan = new StudioRefreshButton(localized(QStringLiteral("Scan for duplicates (⌘R)")),
                                                 [this] { m_model->startScan(); });
            m_scanButton = scan;
            row->addWidget(scan);
        }
        // Both buttons stay when the list is empty but something is hidden: with no visible group,
        // 3 tiny groups or 1 ignored key still need a control that brings them back.
        if (!derived.visibleGroups().empty() || derived.smallFilesCount > 0 || !store.ignoredGroupKeys().empty()) {
            // Sort & Filter: a toolbar button that opens the popover.
            const int active = m_model->activeFilterCount();
            auto* filters = new WorkflowToolbarButton(
                {std::nullopt,
                 // The active state shows in the segment fill (no filled variant
                 // of the symbol is bundled).
                 QStringLiteral("line.3.horizontal.decrease.circle"),
                 active > 0,
                 active > 0 ? formatted(QStringLiteral("Sort & Filter · %lld active"), {qint64(active)})
                            : localized(QStringLiteral("Sort & Filter")),
                 std::nullopt, {}});
            filters->setAccessibleName(localized(QStringLiteral("Sort and Filter")));
            // The action is set after construction because it needs the button itself, as the
            // anchor the popover opens at.
            filters->setAction([this, filters] {
                // The popover is made on first use and then reused. Its QPointer turns null if it
                // is destroyed, and the next click makes a new one.
                if (!m_popover) m_popover = new DuplicateFilterPopover(*m_model, this);
                m_popover->popUp(filters);
            });
            row->addWidget(filters);
            auto* more = new WorkflowMoreMenu(QStringLiteral("More duplicate options"), [this](QMenu& menu) {
                DuplicateScanStore& menuStore = m_model->store();
                const auto& snapshot = m_model->derived();
                // Also offered at a count of 0 while tiny groups are shown, because the same entry
                // hides them again.
                if (snapshot.smallFilesCount > 0 || m_model->showSmallFiles())
                    menu.addAction(DuplicateCleanerStates::tinyGroupsMenuTitle(*m_model), this,
                                   [this] { m_model->setShowSmallFiles(!m_model->showSmallFiles()); });
                if (const qint64 kept = qint64(menuStore.ignoredGroupKeys().size()); kept > 0)
                    menu.addAction(kept == 1 ? localized(QStringLiteral("Show 1 Kept-All Group Again"))
                                             : formatted(QStringLiteral("Show %lld Kept-All Groups Again"), {kept}),
                                   this, [this] {
                                       // The ignored keys are cleared before the scan is started,
                                       // so that the scan begins with none of them set.
                                       m_model->store().resetIgnoredGroups();
                                       m_model->startScan();
                                   });
                const auto selected = m_model->selectedGroup();
                // The separator's condition joins those of the two clone entries below, so it is
                // not added without at least one of them following.
                if ((selected && selected->kind == DuplicateGroup::MatchKind::exact) ||
                    snapshot.visibleExactReclaimable >= 1)
                    menu.addSeparator();
                if (selected && selected->kind == DuplicateGroup::MatchKind::exact)
                    menu.addAction(localized(QStringLiteral("Save Space for This Group (APFS Clone)…")), this,
                                   [this, group = *selected] { confirmClone(group); });
                if (snapshot.visibleExactReclaimable >= 1)
                    menu.addAction(localized(QStringLiteral("Save Space for All Identical (APFS Clone)…")), this,
                                   [this] { confirmClone(std::nullopt); });
                if (snapshot.visibleExactFilesToCleanCount > 0)
                    menu.addAction(localized(QStringLiteral("Move All Identical Copies to Trash…")), this,
                                   [this] { confirmCleanAll(); });
            });
            row->addWidget(more);
        }
    }
    auto* bar = new StudioWorkflowTopBar(content, center, trailing);
    if (m_topBar) {
        // replaceWidget() hands back the old layout item, which the caller owns, hence the delete.
        // It leaves the old widget alive, so that one is disposed of separately, once control is
        // back in the event loop.
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
}

// Chooses between a state screen and the workspace and swaps it into the middle of the column. The
// workspace is rebuilt at each call, while a state screen that follows another is updated in place
// and returns early, without a fade.
void DuplicateCleanerView::rebuildContent() {
    // A change of phase (scanning, error, clean, tiny only, workspace, …)
    // cross-fades the content; redraws within a phase do not.
    const int phase = int(m_model->phase());
    // On the first call there is no earlier phase to compare with, so the page opens without a
    // fade.
    const bool phaseChanged = m_contentPhase && *m_contentPhase != phase;
    m_contentPhase = phase;
    QWidget* next = nullptr;
    DuplicateCleanerStates::Hooks hooks;
    hooks.onChooseFolder = m_callbacks.onChooseFolder;
    hooks.turnOffPrivacyShield = [] { PrivacyShieldStore::shared().setIsActive(false); };
    hooks.showPrivacySettings = [] {
        NotificationCenter::defaultCenter().post(StudioNotifications::showSettingsTab,
                                                 {{CoreNotifications::objectKey, SettingsTabs::rawValue(SettingsTab::privacy)}});
    };
    const std::optional<DuplicateStateScreen> screen = DuplicateCleanerStates::screen(*m_model, hooks);
    if (screen) {
        QWidget* accessory = screen->accessoryTitle
                                 ? WorkflowStateView::secondaryButton(*screen->accessoryTitle, screen->accessoryAction)
                                 : nullptr;
        // The view is given new content when its state, footnote or action title differs. An
        // accessory forces this too: its button was newly made above and needs the view to take it
        // in.
        if (m_stateView) {
            if (!(m_stateView->content().state == screen->content.state) ||
                m_stateView->content().footnote != screen->content.footnote ||
                m_stateView->content().actionTitle != screen->content.actionTitle || accessory)
                m_stateView->setContent(screen->content, accessory);
            return;
        }
        m_stateView = new WorkflowStateView(screen->content, accessory);
        next = m_stateView;
        m_workspace = nullptr;
    } else {
        // makeWorkspace() reads the old m_workspace to carry the queue column's state over, so the
        // member may be replaced only after the call.
        next = makeWorkspace();
        m_stateView = nullptr;
        m_workspace = next;
    }
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    if (m_content) {
        // Has to run before the swap, while the old content is still in place and visible to be
        // pictured.
        if (phaseChanged && isVisible()) StudioFadeIn::fadeOutPicture(m_content, motion);
        delete m_column->replaceWidget(m_content, next);
        // Deletion waits for the event loop, so the old content is hidden now; otherwise it would
        // stay on screen over its successor until then.
        m_content->hide();
        m_content->deleteLater();
    } else {
        m_column->insertWidget(1, next, 1);
    }
    m_content = next;
    if (phaseChanged && isVisible()) {
        ++m_contentFades;
        StudioFadeIn::run(next, motion);
    }
}

void DuplicateCleanerView::fillSelectMenu(QMenu& menu) {
    // Clearing first keeps the entries of the previous opening from piling up. It also deletes
    // those actions, since the menu owns them.
    menu.clear();
    const auto& queue = m_model->derived().filteredGroups;
    menu.addSection(formatted(QStringLiteral("All Visible Groups (%lld)"), {qint64(queue.size())}));
    menu.addAction(localized(QStringLiteral("Keep Oldest in All Groups")), this,
                   [this] { m_model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::oldest); });
    menu.addAction(localized(QStringLiteral("Keep Newest in All Groups")), this,
                   [this] { m_model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::newest); });
    menu.addAction(localized(QStringLiteral("Keep Best Recommended in All Groups")), this,
                   [this] { m_model->keepInAllGroups(DuplicateCleanerModel::BulkKeeper::bestRecommended); });
    const auto group = m_model->selectedGroup();
    // A group of fewer than two files has nothing to choose between, so the menu then ends after
    // the entries for all groups.
    if (!group || group->files.size() < 2) return;
    menu.addSection(localized(QStringLiteral("This Group")));
    const qint64 files = qint64(group->files.size());
    menu.addAction(files == 2 ? localized(QStringLiteral("Keep Both Copies"))
                              : formatted(QStringLiteral("Keep All %lld Copies"), {files}),
                   this, [this, group = *group] { m_model->dismissGroup(group); });
    // With two copies this would mean the same as picking one of them, so it starts at three, as
    // the button in the action bar does.
    if (files >= 3)
        menu.addAction(localized(QStringLiteral("Keep Best 1 Only")), this,
                       [this, group = *group] { m_model->store().resetToBestSingleKeeper(group); });
}

// Brings the lasting buttons in line with the model. Visibility follows what there is to act on,
// and enabling follows whether an operation is running, so a button stays in its place while it is
// blocked.
void DuplicateCleanerView::rebuildActionBar() {
    DuplicateScanStore& store = m_model->store();
    const bool operating = m_model->isOperating();
    // Outside the workspace phase the selection is treated as absent, so a state screen shows no
    // buttons for a group that cannot be seen.
    const std::optional<DuplicateGroup> group = m_model->phase() == DuplicateCleanerModel::Phase::workspace
                                                    ? m_model->selectedGroup()
                                                    : std::nullopt;
    const auto& derived = m_model->derived();
    m_select->setVisible(!derived.filteredGroups.empty());
    m_select->setEnabled(!operating);
    // Without a group under review, a hint once a scan has completed.
    m_actionBar->setLeadingText(!group && store.lastScanDate()
                                    ? localized(QStringLiteral("Nothing goes to Trash until you choose"))
                                    : QString());
    m_actionBar->leadingLabel()->setVisible(!group);
    m_keepAll->setVisible(group.has_value());
    if (group) {
        // The content is copied, changed in one field and set again, which keeps the symbol, the
        // help text and the action given in the constructor.
        WorkflowToolbarButton::Content keepAll = m_keepAll->content();
        keepAll.title = group->files.size() == 2 ? localized(QStringLiteral("Keep Both"))
                                                 : formatted(QStringLiteral("Keep All %lld"), {qint64(group->files.size())});
        m_keepAll->setContent(keepAll);
    }
    m_keepAll->setEnabled(!operating);
    // Needs something to reset: a group of 4 with 2 keepers shows the button, the same group with
    // 1 keeper does not, and a pair does not either.
    m_keepBest->setVisible(group && group->files.size() >= 3 && store.keepers(*group).size() >= 2);
    m_undo->setCount(qint64(store.undoStack().size()));
    m_undo->setDisabled(operating);
    m_trashAll->setVisible(!store.isScanning() && derived.visibleExactFilesToCleanCount > 0);
    {
        WorkflowToolbarButton::Content trashAll = m_trashAll->content();
        trashAll.help = formatted(QStringLiteral("Move every identical extra copy to Trash (%@)"),
                                  {Formatters::byteCount(derived.visibleExactReclaimable)});
        m_trashAll->setContent(trashAll);
    }
    m_trashAll->setEnabled(!operating);
    m_trash->setVisible(group.has_value());
    if (group) {
        const std::vector<DuplicateItem> extra = store.filesToTrash(*group);
        const qint64 count = qint64(extra.size());
        const QString bytes = Formatters::byteCount(store.reclaimable(*group));
        WorkflowPrimaryButton::Content trash = m_trash->content();
        trash.title = count == 1 ? formatted(QStringLiteral("Move Copy to Trash · %@"), {bytes})
                                 : formatted(QStringLiteral("Move %lld to Trash · %@"), {count, bytes});
        // With every copy kept the count is 0 and the title reads "Move 0 to Trash", so the button
        // is disabled then, as well as during an operation or under an open question, popover or
        // comparison.
        trash.isDisabled = count == 0 || operating || hasBlockingModal();
        m_trash->setContent(trash);
    }
}
void DuplicateCleanerView::hideEvent(QHideEvent* event) {
    // Leaving the page closes the preview window it may have opened.
    if (QuickLookCoordinator::shared().isVisible()) QuickLookCoordinator::shared().closePanel();
    QWidget::hideEvent(event);
}

// The three pointers turn null when their widget is destroyed. The visibility test covers a window
// that is closed but not yet deleted, which must not go on blocking the page.
bool DuplicateCleanerView::hasBlockingModal() const {
    return (m_confirm && m_confirm->isVisible()) || (m_popover && m_popover->isVisible()) ||
           (m_compare && m_compare->isVisible());
}

