// The duplicate cleaner page.
#include "workflows/duplicates/DuplicateCleanerView.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "tools/MediaDiffSheet.h"
#include "tools/SegmentedPicker.h"
#include "components/ElidedLabel.h"
#include "collections/DrawerHairline.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "studio/window/StudioFadeIn.h"
#include "workflows/duplicates/DuplicatePalette.h"
#include "workflows/duplicates/DuplicateCleanerStates.h"
#include "workflows/duplicates/DuplicateComparisonCard.h"
#include "workflows/duplicates/DuplicateContactSheet.h"
#include "workflows/duplicates/DuplicateFilterPopover.h"
#include "workflows/duplicates/DuplicateMediaKind.h"
#include "workflows/duplicates/DuplicatePreviewLoader.h"
#include "workflows/duplicates/DuplicateQueueColumn.h"
#include "workflows/duplicates/DuplicateTriageHelper.h"
#include "Platform/NotificationCenter.h"
#include "appcore/StudioNotifications.h"
#include "prefs/CoreNotifications.h"
#include "studio/model/StudioEnums.h"
#include "workflows/kit/WorkflowCanvas.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "workflows/kit/WorkflowMoreMenu.h"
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

DuplicateCleanerView::DuplicateCleanerView(DuplicateScanStore& store, DuplicateCleanerModel::Environment environment,
                                           StudioPageCallbacks callbacks, bool showsSidebar, bool isFullScreen,
                                           QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<DuplicateCleanerModel>(store, std::move(environment))),
      m_callbacks(std::move(callbacks)), m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_StyledBackground, false);
    auto* canvas = new WorkflowCanvas(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(canvas);
    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_actionBar = new WorkflowActionBar(canvas);
    m_undo = new WorkflowUndoButton(0, false, [this] { m_model->undoLastAction(); });
    m_select = new QPushButton(localized(QStringLiteral("Select")));
    m_select->setFocusPolicy(Qt::NoFocus);
    m_select->setFont(AppTypography::system(12));
    m_select->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* selectMenu = new QMenu(m_select);
    connect(selectMenu, &QMenu::aboutToShow, this, [this, selectMenu] { fillSelectMenu(*selectMenu); });
    m_select->setMenu(selectMenu);
    m_keepAll = new WorkflowToolbarButton({localized(QStringLiteral("Keep Both")), QStringLiteral("checkmark"), false,
                                           localized(QStringLiteral("Leave every copy in this group untouched and remove it from the list")),
                                           std::nullopt, [this] {
                                               if (const auto group = m_model->selectedGroup()) m_model->dismissGroup(*group);
                                           }});
    m_keepBest = WorkflowStateView::secondaryButton(localized(QStringLiteral("Keep Best 1 Only")), [this] {
        if (const auto group = m_model->selectedGroup()) m_model->store().resetToBestSingleKeeper(*group);
    });
    m_keepBest->setToolTip(localized(QStringLiteral("Reset selection to keep only the best single copy")));
    m_trashAll = new WorkflowToolbarButton({localized(QStringLiteral("Trash All Identical…")), QStringLiteral("trash"), false,
                                            QString(), std::nullopt, [this] { confirmCleanAll(); }});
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
            m_refreshQueued = false;
            refresh();
        });
    });
    refresh();
}

double DuplicateCleanerView::queueWidth(double width) {
    return std::clamp(width * 0.27, 220.0, 260.0);
}

void DuplicateCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Opening starts no scan; it drops files that left the disk and repairs
    // the selection.
    if (!m_pruned) {
        m_pruned = true;
        m_model->store().pruneMissingFilesOnDisk();
        m_model->ensureValidSelection();
    }
    setFocus(Qt::OtherFocusReason);
}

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
    if ((derived.exactGroupsCount >= 1 && derived.perceptualGroupsCount >= 1) || m_model->filter() != DuplicateFilter::all) {
        auto* picker = new SegmentedPicker({localized(QStringLiteral("All")), localized(QStringLiteral("Identical")),
                                            localized(QStringLiteral("Similar"))});
        picker->setCurrentIndex(int(m_model->filter()));
        picker->setFixedWidth(210);
        connect(picker, &SegmentedPicker::chosen, this, [this](int index) { m_model->setFilter(DuplicateFilter(index)); });
        center = picker;
    }
    QWidget* trailing = nullptr;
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
            filters->setAction([this, filters] {
                if (!m_popover) m_popover = new DuplicateFilterPopover(*m_model, this);
                m_popover->popUp(filters);
            });
            row->addWidget(filters);
            auto* more = new WorkflowMoreMenu(QStringLiteral("More duplicate options"), [this](QMenu& menu) {
                DuplicateScanStore& menuStore = m_model->store();
                const auto& snapshot = m_model->derived();
                if (snapshot.smallFilesCount > 0 || m_model->showSmallFiles()) {
                    const qint64 tiny = snapshot.smallFilesCount;
                    const QString text = m_model->showSmallFiles()
                                             ? localized(QStringLiteral("Hide Tiny Files (< 10 KB)"))
                                         : tiny == 1 ? localized(QStringLiteral("Show 1 Tiny File (< 10 KB)"))
                                                     : formatted(QStringLiteral("Show %lld Tiny Files (< 10 KB)"), {tiny});
                    menu.addAction(text, this, [this] { m_model->setShowSmallFiles(!m_model->showSmallFiles()); });
                }
                if (const qint64 kept = qint64(menuStore.ignoredGroupKeys().size()); kept > 0)
                    menu.addAction(kept == 1 ? localized(QStringLiteral("Show 1 Kept-All Group Again"))
                                             : formatted(QStringLiteral("Show %lld Kept-All Groups Again"), {kept}),
                                   this, [this] {
                                       m_model->store().resetIgnoredGroups();
                                       m_model->startScan();
                                   });
                const auto selected = m_model->selectedGroup();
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
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
}

void DuplicateCleanerView::rebuildContent() {
    // A change of phase (scanning, error, clean, tiny only, workspace, …)
    // cross-fades the content; redraws within a phase do not.
    const int phase = int(m_model->phase());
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
        next = makeWorkspace();
        m_stateView = nullptr;
        m_workspace = next;
    }
    const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
    if (m_content) {
        if (phaseChanged && isVisible()) StudioFadeIn::fadeOutPicture(m_content, motion);
        delete m_column->replaceWidget(m_content, next);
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

namespace {

// The two cards side by side, sized by the stage's two-up rule for the room
// they get: margins, gap, card width (content at most 900) and the preview
// height of a visual group.
class TwoUpArea : public QWidget {
public:
    TwoUpArea(bool visual, std::vector<QPointer<DuplicateComparisonCard>> cards, QHBoxLayout* row)
        : m_visual(visual), m_cards(std::move(cards)), m_row(row) {
        setLayout(row);
        row->setContentsMargins(0, 0, 0, 0);
        row->insertStretch(0, 0);
        row->addStretch(0);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // The rule takes the stage's whole width and height.
        const QWidget* stage = parentWidget() ? parentWidget() : this;
        const DuplicateComparisonCard::TwoUp geometry =
            DuplicateComparisonCard::twoUp(stage->width(), stage->height(), m_visual);
        m_row->setSpacing(int(geometry.gap));
        m_row->setContentsMargins(int(geometry.sideMargin), 16, int(geometry.sideMargin), 16);
        for (const auto& card : m_cards)
            if (card) {
                // At most the rule's width; never wider than the room (the
                // stage's own margins come off it).
                card->setMinimumWidth(0);
                card->setMaximumWidth(int(geometry.cardWidth));
                card->setPreviewHeight(
                    std::min(geometry.previewHeight, std::max(60.0, height() - 32 - DuplicateComparisonCard::chromeHeight)));
            }
    }

private:
    bool m_visual;
    std::vector<QPointer<DuplicateComparisonCard>> m_cards;
    QHBoxLayout* m_row;
};

// The stage header's box: 14 in from the sides below 500 wide, else 20;
// 12 from top and bottom.
class StageHeaderBox : public QWidget {
public:
    explicit StageHeaderBox(QHBoxLayout* row) { setLayout(row); }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int inset = width() < 500 ? 14 : 20;
        layout()->setContentsMargins(inset, 12, inset, 12);
    }
};

} // namespace

QWidget* DuplicateCleanerView::makeWorkspace() {
    auto* workspace = new QWidget;
    auto* row = new QHBoxLayout(workspace);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* queue = new DuplicateQueueColumn(*m_model);
    queue->setFixedWidth(int(queueWidth(width() > 0 ? width() : 900)));
    if (m_workspace)
        if (const auto* previous = m_workspace->findChild<DuplicateQueueColumn*>()) queue->carryOver(*previous);
    row->addWidget(queue);
    auto* stage = new QWidget;
    auto* column = new QVBoxLayout(stage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    if (group) {
        DuplicateScanStore& store = m_model->store();
        const std::set<std::int64_t> keepIDs = store.keepers(*group);
        probeDimensions(*group);
        const std::vector<DuplicateItem> ordered = m_model->orderedFiles(*group);
        const DuplicateItem keeper = store.activeKeeper(*group).value_or(group->files.front());
        const std::optional<DuplicateItem> candidate = m_model->comparisonCandidate(ordered, keepIDs);
        // The header: headline and subtitle, then Compare for a group of
        // pictures, videos and PDFs that has a copy marked for the Trash.
        auto* header = new QHBoxLayout;
        header->setSpacing(12);
        auto* titles = new QVBoxLayout;
        titles->setSpacing(2);
        titles->addWidget(new ElidedLabel(DuplicateTriageHelper::groupVerdictHeadline(*group),
                                          AppTypography::system(15, QFont::DemiBold), SystemColors::primary()));
        // The subtitle turns to the look-alike accent while a sharper copy is
        // marked for the Trash (it then carries the caution).
        const bool sharperGoing = DuplicateTriageHelper::higherResolutionTrashWarningItem(*group, keepIDs, m_dimensions).has_value();
        auto* subtitle = new ElidedLabel(DuplicateTriageHelper::groupVerdictSubtitle(*group, keepIDs, store.reclaimable(*group), m_dimensions),
                                         AppTypography::system(12, QFont::Normal, AppTypography::Design::standard, true),
                                         sharperGoing ? DuplicatePalette::similarAccent() : SystemColors::secondary(), 1.0,
                                         Qt::ElideNone);
        subtitle->setObjectName(QStringLiteral("stageSubtitle"));
        titles->addWidget(subtitle);
        header->addLayout(titles, 1);
        header->addSpacing(8);
        const bool visual = std::none_of(group->files.begin(), group->files.end(), [](const DuplicateItem& file) {
            return DuplicateMediaKinds::classify(file.path) == DuplicateMediaKind::other;
        });
        m_compareButton = nullptr;
        if (visual && candidate) {
            WorkflowToolbarButton::Content compare;
            compare.title = localized(QStringLiteral("Compare"));
            compare.systemImage = QStringLiteral("square.split.2x1");
            compare.help = localized(QStringLiteral("Compare kept copy with extra copy side by side or with a slider"));
            const QString pairGroup = group->id;
            const DuplicateItem pairKeeper = keeper;
            const DuplicateItem pairCandidate = *candidate;
            compare.action = [this, pairGroup, pairKeeper, pairCandidate] {
                openComparison(pairGroup, pairKeeper, pairCandidate);
            };
            auto* button = new WorkflowToolbarButton(compare);
            button->setObjectName(QStringLiteral("compareButton"));
            m_compareButton = button;
            header->addWidget(button, 0, Qt::AlignVCenter);
        }
        // The header sits 14 in from the sides on a narrow stage (20 on a
        // wider one) and 12 from top and bottom, over a hairline.
        auto* headerBox = new StageHeaderBox(header);
        headerBox->setObjectName(QStringLiteral("stageHeader"));
        column->addWidget(headerBox);
        column->addWidget(new DrawerHairline);
        const QString home = AppPaths::home();
        const std::map<std::int64_t, QString> folders =
            DuplicateTriageHelper::distinguishingFolderLocations(group->files, home);
        const QString groupID = group->id;
        const std::optional<std::int64_t> focused = m_model->focusedFileID();
        auto folderOf = [&](const DuplicateItem& file) {
            return folders.count(file.id) ? folders.at(file.id) : DuplicateTriageHelper::friendlyFolderLocation(file.path, home);
        };
        // The preview of a copy: from the cache at once, else the file is
        // checked and loaded on the pool while the owner shows a spinner.
        // Copies of a group that is not compared as pictures only get the
        // check.
        struct PreviewHooks {
            std::function<void(const DuplicatePreviewResult&)> show;
            std::function<void(bool)> loading;
            std::function<void()> missing;
        };
        // A preview that knows its picture's true size reports it, once per
        // load; a new size redraws the stage (tag, "(Sharper)", subtitle).
        QPointer<DuplicateCleanerView> self = this;
        auto loadPreview = [visual, self](const DuplicateItem& file, QObject* receiver, PreviewHooks hooks) {
            const std::int64_t id = file.id;
            auto shown = hooks.show;
            hooks.show = [shown, self, id](const DuplicatePreviewResult& result) {
                shown(result);
                if (self && result.pixelWidth && result.pixelHeight && *result.pixelWidth > 0 && *result.pixelHeight > 0)
                    self->noteDimensions(id, *result.pixelWidth, *result.pixelHeight);
            };
            const bool wanted = visual && DuplicateMediaKinds::classify(file.path) != DuplicateMediaKind::other;
            if (wanted)
                if (const auto cached = DuplicatePreviewLoader::cachedResult(file.path); cached && cached->image) {
                    hooks.show(*cached);
                    return;
                }
            if (wanted) hooks.loading(true);
            QPointer<QObject> target = receiver;
            const QString path = file.path;
            QThreadPool::globalInstance()->start([target, path, wanted, hooks] {
                const bool exists = QFileInfo::exists(path);
                const DuplicatePreviewResult result =
                    exists && wanted ? DuplicatePreviewLoader::load(path) : DuplicatePreviewResult{};
                // Posted to the application object and checked there: the widget may go meanwhile.
                QMetaObject::invokeMethod(QCoreApplication::instance(), [target, exists, wanted, result, hooks] {
                    if (!target) return;
                    if (!exists) hooks.missing();
                    else if (wanted) hooks.show(result);
                }, Qt::QueuedConnection);
            });
        };
        const bool blur = m_model->shouldBlurPreviews();
        if (group->files.size() == 2 && ordered.size() == 2) {
            auto* cards = new QHBoxLayout;
            cards->setSpacing(16);
            std::vector<QPointer<DuplicateComparisonCard>> placed;
            std::vector<DuplicateItem> shown{keeper};
            if (candidate) shown.push_back(*candidate);
            else
                for (const DuplicateItem& file : ordered)
                    if (file.id != keeper.id) {
                        shown.push_back(file);
                        break;
                    }
            for (const DuplicateItem& file : shown) {
                DuplicateComparisonCard::Content card;
                card.item = file;
                card.isKept = keepIDs.count(file.id) > 0;
                card.isFocused = focused == file.id;
                card.shownName = m_model->shownName(file.name());
                card.folderLabel = m_model->shownFolderLabel(folderOf(file));
                card.folderTooltip = m_model->displayFolderPath(file.path);
                card.isVisualGroup = visual;
                card.blurPreview = blur;
                card.dimensions = DuplicateTriageHelper::dimensionsText(file, m_dimensions);
                card.tag = card.isKept ? DuplicateTriageHelper::recommendationTag(file, *group, m_dimensions) : std::nullopt;
                card.hasHigherResolutionWarning =
                    !card.isKept && DuplicateTriageHelper::candidateHasHigherResolution(file, shown.front(), m_dimensions);
                const std::int64_t id = file.id;
                card.onKeep = [this, id, groupID] { m_model->keepOnlyFile(id, groupID); };
                card.onFocus = [this, id] { m_model->focusFile(id); };
                const QString path = file.path;
                card.onQuickLook = [path] {
                    QuickLookCoordinator::shared().setCurrent(path, std::nullopt);
                    QuickLookCoordinator::shared().showPanel(std::nullopt);
                };
                const bool isKept = card.isKept;
                auto quickLook = card.onQuickLook;
                card.fillMenu = [this, path, id, groupID, isKept, quickLook](QMenu& menu) {
                    menu.addAction(localized(QStringLiteral("Quick Look")), this, quickLook);
                    menu.addAction(localized(QStringLiteral("Open File")), this, [path] {
                        QThreadPool::globalInstance()->start([path] { AppWorkspace::system().openPlainly(path); });
                    });
                    menu.addAction(localized(QStringLiteral("Show in Finder")), this, [path] { FileManagerReveal::show({path}); });
                    menu.addAction(localized(QStringLiteral("Copy File Path")), this, [this, path] { copyPath(path); });
                    if (!isKept) {
                        menu.addSeparator();
                        menu.addAction(localized(QStringLiteral("Keep This Copy Safe")), this,
                                       [this, id, groupID] { m_model->keepOnlyFile(id, groupID); });
                    }
                };
                auto* shownCard = new DuplicateComparisonCard(card);
                QPointer<DuplicateComparisonCard> target = shownCard;
                loadPreview(file, shownCard,
                            {[target](const DuplicatePreviewResult& result) { if (target) target->setPreview(result); },
                             [target](bool loading) { if (target) target->setLoading(loading); },
                             [target] { if (target) target->setMissing(true); }});
                cards->addWidget(shownCard, 1, Qt::AlignTop);
                placed.push_back(shownCard);
            }
            auto* twoUp = new TwoUpArea(visual, std::move(placed), cards);
            column->addWidget(twoUp, 1);
        } else {
            // Every copy as a tile of the contact sheet.
            std::int64_t keptResolution = 0;
            for (const DuplicateItem& file : group->files)
                if (keepIDs.count(file.id))
                    keptResolution = std::max(keptResolution, DuplicateTriageHelper::pixelCount(file, m_dimensions));
            const std::optional<DuplicateItem> recommended = group->keeper();
            std::vector<DuplicateContactSheet::Tile> tiles;
            for (const DuplicateItem& file : ordered) {
                DuplicateContactSheet::Tile tile;
                tile.item = file;
                tile.isKept = keepIDs.count(file.id) > 0;
                tile.isFocused = focused == file.id;
                tile.isRecommended = recommended && recommended->id == file.id;
                const std::int64_t pixels = DuplicateTriageHelper::pixelCount(file, m_dimensions);
                tile.isSharperWarning = !tile.isKept && group->kind == DuplicateGroup::MatchKind::perceptual &&
                                        keptResolution > 0 && keptResolution < pixels;
                tile.canToggleOff = keepIDs.size() > 1;
                tile.shownName = m_model->shownName(file.name());
                tile.folderLabel = m_model->shownFolderLabel(folderOf(file));
                tile.folderTooltip = m_model->displayFolderPath(file.path);
                tile.blurPreview = blur;
                tile.dimensions = DuplicateTriageHelper::dimensionsText(file, m_dimensions);
                const DuplicateItem item = file;
                const DuplicateGroup owner = *group;
                tile.onToggle = [this, item, owner] { m_model->toggleTileKeeper(item, owner); };
                const std::int64_t id = file.id;
                tile.onFocus = [this, id] { m_model->focusFile(id); };
                const bool isKept = tile.isKept;
                const bool canToggleOff = tile.canToggleOff;
                const bool canSingleTrash = isKept ? group->files.size() >= 2 && keepIDs.size() > 1 : group->files.size() > 1;
                const bool compare = visual && file.id != keeper.id;
                const DuplicateItem primary = keeper;
                tile.onQuickLook = [path = item.path] {
                    QuickLookCoordinator::shared().setCurrent(path, std::nullopt);
                    QuickLookCoordinator::shared().showPanel(std::nullopt);
                };
                tile.fillMenu = [this, item, owner, isKept, canToggleOff, canSingleTrash, compare, primary,
                                 quickLook = tile.onQuickLook](QMenu& menu) {
                    menu.addAction(localized(QStringLiteral("Quick Look")), this, quickLook);
                    if (compare)
                        menu.addAction(localized(QStringLiteral("Compare with Kept")), this,
                                       [this, owner, primary, item] { openComparison(owner.id, primary, item); });
                    menu.addAction(localized(QStringLiteral("Open File")), this, [item] {
                        QThreadPool::globalInstance()->start([path = item.path] { AppWorkspace::system().openPlainly(path); });
                    });
                    menu.addAction(localized(QStringLiteral("Show in Finder")), this,
                                   [item] { FileManagerReveal::show({item.path}); });
                    menu.addAction(localized(QStringLiteral("Copy File Path")), this, [this, item] { copyPath(item.path); });
                    menu.addSeparator();
                    if (!isKept || canToggleOff)
                        menu.addAction(localized(QStringLiteral("Keep Only This Copy")), this,
                                       [this, item, owner] { m_model->keepOnlyFile(item.id, owner.id); });
                    if (isKept && canToggleOff)
                        menu.addAction(localized(QStringLiteral("Mark This Copy for Trash")), this,
                                       [this, item, owner] { m_model->toggleTileKeeper(item, owner); });
                    if (!isKept)
                        menu.addAction(localized(QStringLiteral("Keep This Copy Too")), this,
                                       [this, item, owner] { m_model->toggleTileKeeper(item, owner); });
                    if (canSingleTrash) {
                        QAction* trash = menu.addAction(localized(QStringLiteral("Move This Copy to Trash")), this,
                                                        [this, item, owner] { m_model->trashSingleFile(item, owner); });
                        trash->setEnabled(!m_model->isOperating());
                    }
                };
                tiles.push_back(std::move(tile));
            }
            auto* sheet = new DuplicateContactSheet(std::move(tiles), visual);
            sheet->setObjectName(QStringLiteral("contactSheet"));
            QPointer<DuplicateContactSheet> target = sheet;
            // A tile's preview loads once the tile comes into view.
            std::map<std::int64_t, DuplicateItem> byID;
            for (const DuplicateItem& file : ordered) byID.emplace(file.id, file);
            sheet->setOnTileMade([target, byID, loadPreview](std::int64_t id) {
                const auto found = byID.find(id);
                if (!target || found == byID.end()) return;
                loadPreview(found->second, target,
                            {[target, id](const DuplicatePreviewResult& result) { if (target) target->setPreview(id, result); },
                             [target, id](bool loading) { if (target) target->setLoading(id, loading); },
                             [target, id] { if (target) target->setMissing(id); }});
            });
            auto* scroll = new QScrollArea;
            scroll->setFrameShape(QFrame::NoFrame);
            scroll->setWidgetResizable(true);
            scroll->setWidget(sheet);
            // The stage's own background shows through.
            scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
            column->addWidget(scroll, 1);
        }
    } else {
        // The empty stage: its title by the kind filter, and a way back to
        // more groups when there is one.
        const DuplicateFilter filter = m_model->filter();
        WorkflowStateContent empty;
        empty.state = WorkflowState::clean(filter == DuplicateFilter::exact        ? localized(QStringLiteral("No Identical Duplicates Left"))
                                           : filter == DuplicateFilter::perceptual ? localized(QStringLiteral("No Look-Alike Photos Left"))
                                                                                   : localized(QStringLiteral("No Groups Match This Filter")),
                                           {});
        empty.symbol = QStringLiteral("doc.on.doc");
        const qint64 tiny = m_model->derived().smallFilesCount;
        if (filter != DuplicateFilter::all) {
            empty.actionTitle = localized(QStringLiteral("Show All Duplicates"));
            empty.action = [this] { m_model->setFilter(DuplicateFilter::all); };
        } else if (tiny >= 1 && !m_model->showSmallFiles()) {
            empty.actionTitle = tiny == 1 ? localized(QStringLiteral("Show 1 Tiny Group"))
                                          : formatted(QStringLiteral("Show %lld Tiny Groups"), {tiny});
            empty.action = [this] { m_model->setShowSmallFiles(true); };
        }
        auto* stateView = new WorkflowStateView(empty);
        stateView->setObjectName(QStringLiteral("emptyStage"));
        column->addWidget(stateView, 1);
    }
    row->addWidget(stage, 1);
    return workspace;
}

void DuplicateCleanerView::fillSelectMenu(QMenu& menu) {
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
    if (!group || group->files.size() < 2) return;
    menu.addSection(localized(QStringLiteral("This Group")));
    const qint64 files = qint64(group->files.size());
    menu.addAction(files == 2 ? localized(QStringLiteral("Keep Both Copies"))
                              : formatted(QStringLiteral("Keep All %lld Copies"), {files}),
                   this, [this, group = *group] { m_model->dismissGroup(group); });
    if (files >= 3)
        menu.addAction(localized(QStringLiteral("Keep Best 1 Only")), this,
                       [this, group = *group] { m_model->store().resetToBestSingleKeeper(group); });
}

void DuplicateCleanerView::rebuildActionBar() {
    DuplicateScanStore& store = m_model->store();
    const bool operating = m_model->isOperating();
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
        WorkflowToolbarButton::Content keepAll = m_keepAll->content();
        keepAll.title = group->files.size() == 2 ? localized(QStringLiteral("Keep Both"))
                                                 : formatted(QStringLiteral("Keep All %lld"), {qint64(group->files.size())});
        m_keepAll->setContent(keepAll);
    }
    m_keepAll->setEnabled(!operating);
    m_keepBest->setVisible(group && group->files.size() >= 3 && store.keepers(*group).size() >= 2);
    m_undo->setCount(qint64(store.undoStack().size()));
    m_undo->setDisabled(operating);
    m_trashAll->setVisible(!store.isScanning() && derived.visibleExactReclaimable >= 1);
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
        trash.isDisabled = count == 0 || operating || hasBlockingModal();
        m_trash->setContent(trash);
    }
}

// An open preview window follows the focused copy; it closes when no group
// is left or the copy lies in a cloaked folder.
void DuplicateCleanerView::syncQuickLookIfVisible() {
    QuickLookCoordinator& preview = QuickLookCoordinator::shared();
    if (!preview.isVisible()) return;
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    if (!group || !isVisible()) return preview.closePanel();
    const QString path = m_model->focusedFile(*group).path;
    if (m_model->isCloakedPath(path)) return preview.closePanel();
    preview.updateIfVisible(path, std::nullopt);
}

void DuplicateCleanerView::probeDimensions(const DuplicateGroup& group) {
    if (group.id == m_probedGroup) return;
    m_probedGroup = group.id;
    // A new selection cancels the probe of the last one; what it measured stays.
    if (m_probeCancel) m_probeCancel->store(true);
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_probeCancel = cancel;
    QPointer<DuplicateCleanerView> self = this;
    const std::vector<DuplicateItem> items = group.files;
    const DuplicateTriageHelper::Dimensions known = m_dimensions;
    QThreadPool::globalInstance()->start([self, items, known, cancel] {
        DuplicateTriageHelper::Dimensions measured = DuplicatePreviewLoader::probeGroupDimensions(items, known, cancel.get());
        if (cancel->load() || measured.empty()) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [self, cancel, measured] {
            if (!self || cancel->load()) return;
            for (const auto& [id, size] : measured) self->m_dimensions[id] = size;
            self->refresh();
        }, Qt::QueuedConnection);
    });
}

void DuplicateCleanerView::noteDimensions(std::int64_t itemID, int width, int height) {
    const std::pair<int, int> size{width, height};
    const auto known = m_dimensions.find(itemID);
    if (known != m_dimensions.end() && known->second == size) return;
    m_dimensions[itemID] = size;
    // Several previews may answer at once: one redraw for them.
    if (m_dimensionsRefreshPending) return;
    m_dimensionsRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_dimensionsRefreshPending = false;
        refresh();
    });
}

void DuplicateCleanerView::copyPath(const QString& path) {
    // The path goes out unmasked; the shield only adds its markers.
    const bool shield = PrivacyShieldStore::shared().isActive();
    SafeClipboard::copy(path, shield, nullptr, &PrivacyShieldStore::shared());
    m_model->show({shield ? localized(QStringLiteral("Copied path to clipboard (transient)"))
                          : localized(QStringLiteral("Copied path to clipboard")),
                   QStringLiteral("doc.on.doc"), std::nullopt, {}});
}

void DuplicateCleanerView::hideEvent(QHideEvent* event) {
    // Leaving the page closes the preview window it may have opened.
    if (QuickLookCoordinator::shared().isVisible()) QuickLookCoordinator::shared().closePanel();
    QWidget::hideEvent(event);
}

bool DuplicateCleanerView::hasBlockingModal() const {
    return (m_confirm && m_confirm->isVisible()) || (m_popover && m_popover->isVisible()) ||
           (m_compare && m_compare->isVisible());
}

void DuplicateCleanerView::openComparison(const QString& groupID, const DuplicateItem& keeper,
                                          const DuplicateItem& candidate) {
    if (hasBlockingModal()) return;
    const std::int64_t candidateID = candidate.id;
    QPointer<DuplicateCleanerModel> model = m_model.get();
    MediaDiffSheet* sheet = openMediaDiff(this, keeper, candidate, localized(QStringLiteral("Keeping")),
                                          localized(QStringLiteral("Extra Copy")), [model, candidateID, groupID] {
                                              if (model) model->keepOnlyFile(candidateID, groupID);
                                          });
    m_compare = sheet;
    // Closing the comparison gives the keyboard back to the page.
    connect(sheet, &QDialog::finished, this, [this] {
        setFocus(Qt::OtherFocusReason);
        if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPlaces(); });
    });
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPlaces(); });
}

namespace {
// The question's headline in bold over its message: desktops draw no title
// bar text on a window-modal question, so the title alone would be lost.
void headlineInBody(QMessageBox* box) {
    const QString message = box->text();
    box->setText(QStringLiteral("<b>%1</b>").arg(box->windowTitle().toHtmlEscaped()));
    box->setTextFormat(Qt::RichText);
    box->setInformativeText(message);
}
} // namespace

void DuplicateCleanerView::confirmCleanAll() {
    const auto& snapshot = m_model->derived();
    const qint64 count = snapshot.visibleExactFilesToCleanCount;
    if (count == 0 || m_model->isOperating()) return;
    auto* box = new QMessageBox(QMessageBox::Warning,
                                count == 1 ? localized(QStringLiteral("Move 1 Identical Copy to Trash?"))
                                           : formatted(QStringLiteral("Move %lld Identical Copies to Trash?"), {count}),
                                formatted(QStringLiteral("Frees %@ when you empty Trash. Only 100% identical extra copies are "
                                                         "moved. Look-alike photos stay untouched so you can review them "
                                                         "yourself. You can undo this anytime."),
                                          {Formatters::byteCount(snapshot.visibleExactReclaimable)}),
                                QMessageBox::NoButton, this);
    QPushButton* move = box->addButton(count == 1 ? localized(QStringLiteral("Move 1 File to Trash"))
                                                  : formatted(QStringLiteral("Move %lld Files to Trash"), {count}),
                                       QMessageBox::DestructiveRole);
    box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    headlineInBody(box);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm = box;
    connect(box, &QMessageBox::finished, this, [this, box, move] {
        if (box->clickedButton() == move) m_model->cleanAllExactDuplicates();
        setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

void DuplicateCleanerView::confirmClone(std::optional<DuplicateGroup> group) {
    if (m_model->isOperating()) return;
    auto* box = new QMessageBox(QMessageBox::Question, localized(QStringLiteral("Save Space Without Deleting Files?")),
                                localized(QStringLiteral("Keeps all file names and locations on your Mac while merging "
                                                         "identical data on APFS drives so they only take up space "
                                                         "once. Files stay completely independent if edited later.")),
                                QMessageBox::NoButton, this);
    QPushButton* share = box->addButton(localized(QStringLiteral("Share Disk Space (APFS Clones)")),
                                        QMessageBox::AcceptRole);
    box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole);
    headlineInBody(box);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_confirm = box;
    connect(box, &QMessageBox::finished, this, [this, box, share, group] {
        if (box->clickedButton() == share) {
            if (group) m_model->consolidateGroupWithClones(*group);
            else m_model->consolidateExactWithClones();
        }
        setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

bool DuplicateCleanerView::event(QEvent* event) {
    // The page's keys win over the window's shortcuts while it has focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up || key->key() == Qt::Key_Down ||
             key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace)) {
            event->accept();
            return true;
        }
        // Copy and reveal act on the focused copy while a group is chosen.
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->modifiers() == Qt::ControlModifier && (key->key() == Qt::Key_C || isReturn) && !hasBlockingModal() &&
            m_model->selectedGroup()) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void DuplicateCleanerView::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Escape never waits: it closes the comparison, then the preview
    // window, and only then leaves the page.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        if (m_compare && m_compare->isVisible()) m_compare->close();
        else if (QuickLookCoordinator::shared().isVisible()) QuickLookCoordinator::shared().closePanel();
        else if (m_callbacks.onClose) m_callbacks.onClose();
        return;
    }
    // A confirmation, the comparison or the popover owns the keyboard while it is up.
    if (hasBlockingModal()) return QWidget::keyPressEvent(event);
    const std::optional<DuplicateGroup> selected = m_model->selectedGroup();
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (modifiers == Qt::ControlModifier && isReturn) {
        if (!selected) return QWidget::keyPressEvent(event);
        FileManagerReveal::show({m_model->focusedFile(*selected).path});
        return;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_C) {
        if (!selected) return QWidget::keyPressEvent(event);
        copyPath(m_model->focusedFile(*selected).path);
        return;
    }
    if (modifiers == Qt::NoModifier && event->key() == Qt::Key_Space) {
        if (!selected) return QWidget::keyPressEvent(event);
        QuickLookCoordinator::shared().toggle(m_model->focusedFile(*selected).path, std::nullopt);
        return;
    }
    if (modifiers == Qt::NoModifier && isReturn) {
        if (!selected) return QWidget::keyPressEvent(event);
        // Opening starts a program: off the GUI thread.
        const QString path = m_model->focusedFile(*selected).path;
        QThreadPool::globalInstance()->start([path] { AppWorkspace::system().openPlainly(path); });
        return;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_R) {
        m_model->startScan();
        return;
    }
    if (modifiers == Qt::ControlModifier && event->key() == Qt::Key_Z) {
        m_model->undoLastAction();
        return;
    }
    if (modifiers != Qt::NoModifier) return QWidget::keyPressEvent(event);
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    switch (event->key()) {
    case Qt::Key_Up: m_model->moveSelection(-1); return;
    case Qt::Key_Down: m_model->moveSelection(1); return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!group) return;
        const std::vector<DuplicateItem> ordered = m_model->orderedFiles(*group);
        const DuplicateItem focused = m_model->focusedFile(*group);
        int index = 0;
        for (int i = 0; i < int(ordered.size()); ++i)
            if (ordered[std::size_t(i)].id == focused.id) index = i;
        index = std::clamp(index + (event->key() == Qt::Key_Left ? -1 : 1), 0, int(ordered.size()) - 1);
        m_model->focusFile(ordered[std::size_t(index)].id);
        return;
    }
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_model->phase() == DuplicateCleanerModel::Phase::workspace) m_model->trashSelected();
        return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}
