// The duplicate cleaner page's workspace: the queue beside the stage of the
// chosen group (two cards or the contact sheet), the comparison sheet, the
// measured picture sizes and the preview window that follows the focus.
#include "workflows/duplicates/DuplicateCleanerView.h"

#include "appcore/GuiThread.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/Formatters.h"
#include "components/LayoutPass.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioWorkflowTopBar.h"
#include "duplicates/MediaCompareSheet.h"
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

#include <QDialog>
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

namespace {

// The two cards side by side, sized by the stage's two-up rule for the room
// they get: margins, gap, card width (content at most 900) and the preview
// height of a visual group.
class TwoUpArea : public QWidget {
public:
    // Takes over the row that already holds the cards: setLayout() makes them children of this
    // area. The stretches at both ends centre the pair when the cards reach their maximum width
    // before the room is used up. The cards are held as QPointers because their parent, not this
    // list, owns them.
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
        // The size is read from the parent, since this area is lower than the stage by the header
        // and its hairline. Without a parent the area measures itself.
        const DuplicateComparisonCard::TwoUp geometry =
            DuplicateComparisonCard::twoUp(stage->width(), stage->height(), m_visual);
        m_row->setSpacing(int(geometry.gap));
        m_row->setContentsMargins(int(geometry.sideMargin), 16, int(geometry.sideMargin), 16);
        for (const auto& card : m_cards)
            if (card) {
                // At most the rule's width; never wider than the room (the
                // stage's own margins come off it).
                card->setMinimumWidth(0);
                // The row shares out the width evenly and this limit caps it, so cards can be
                // narrower than the rule's width on a tight stage but not wider.
                card->setMaximumWidth(int(geometry.cardWidth));
                // The rule's preview height is cut to what really fits: the area's height less the
                // 16 + 16 margins and the card's other parts. The floor of 60 applies to that
                // remainder, so a very low window still asks for a preview of up to 60 instead of
                // a negative height.
                card->setPreviewHeight(
                    std::min(geometry.previewHeight, std::max(60.0, height() - 32 - DuplicateComparisonCard::chromeHeight)));
            }
        // Fitted after the layout's pass for this resize.
        LayoutPass::redo(this);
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
        // A box 499 wide gets 14, one 500 wide gets 20. The early return below ends the work when
        // the inset already fits, so the layout pass asked for at the end does not repeat itself
        // without need.
        const int inset = width() < 500 ? 14 : 20;
        if (layout()->contentsMargins().left() == inset) return;
        layout()->setContentsMargins(inset, 12, inset, 12);
        // Inset after the layout's pass for this resize.
        LayoutPass::redo(this);
    }
};

} // namespace

// Builds the queue and the stage afresh from the model and returns them without a parent;
// rebuildContent() puts the result into the column and drops the old one. Values shown here are
// snapshots, which holds because a change in the model leads to another build. The stage is one of
// three: two cards for a pair, the contact sheet for other groups, or a message when no group is
// selected.
QWidget* DuplicateCleanerView::makeWorkspace() {
    auto* workspace = new QWidget;
    auto* row = new QHBoxLayout(workspace);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* queue = new DuplicateQueueColumn(*m_model);
    // The first build runs from the constructor, where the page may have no useful width yet. A
    // width of 0 is taken as 900, which gives a column of 243.
    queue->setFixedWidth(int(queueWidth(width() > 0 ? width() : 900)));
    // m_workspace still points to the workspace being replaced, so the new column can take over
    // the state of the old one before that goes.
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
        // Cheap to call at each build, because it returns at once for a group already probed.
        // Sizes that arrive later cause another build, so the texts below work with what is known
        // now.
        probeDimensions(*group);
        const std::vector<DuplicateItem> ordered = m_model->orderedFiles(*group);
        // The fallback to the first file relies on the group having at least one.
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
        // One file of another kind is enough to make the whole group non-visual: two pictures and
        // a text file get neither the Compare button nor previews.
        const bool visual = std::none_of(group->files.begin(), group->files.end(), [](const DuplicateItem& file) {
            return DuplicateMediaKinds::classify(file.path) == DuplicateMediaKind::other;
        });
        // Cleared at each build, because the old button lives on until its deferred deletion and a
        // group without a candidate must not report it.
        m_compareButton = nullptr;
        if (visual && candidate) {
            WorkflowToolbarButton::Content compare;
            compare.title = localized(QStringLiteral("Compare"));
            compare.systemImage = QStringLiteral("square.split.2x1");
            compare.help = localized(QStringLiteral("Compare kept copy with extra copy side by side or with a slider"));
            // The pair is copied for the action, since the locals of this method are gone by the
            // time of a click. The comparison thus opens for the two files the header was built
            // with.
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
        // Captures the locals by reference, so it may be called during this build but must not be
        // stored in a callback. A file without a distinguishing folder in the map falls back to
        // its own friendly location.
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
        // Captures by value, unlike folderOf, because the contact sheet keeps a copy and calls it
        // after this method has returned. The receiver decides whether a late answer still counts:
        // once it is destroyed, the result is dropped.
        auto loadPreview = [visual, self](const DuplicateItem& file, QObject* receiver, PreviewHooks hooks) {
            const std::int64_t id = file.id;
            // The original callback is saved first, because the wrapper replaces hooks.show and
            // would otherwise call itself.
            auto shown = hooks.show;
            hooks.show = [shown, self, id](const DuplicatePreviewResult& result) {
                shown(result);
                // Both sizes must be present and positive, so an unknown or zero size does not
                // enter the page's table. The page is checked too, as it can be gone when the
                // answer comes.
                if (self && result.pixelWidth && result.pixelHeight && *result.pixelWidth > 0 && *result.pixelHeight > 0)
                    self->noteDimensions(id, *result.pixelWidth, *result.pixelHeight);
            };
            const bool wanted = visual && DuplicateMediaKinds::classify(file.path) != DuplicateMediaKind::other;
            // A cached picture is shown within this call, without spinner or pool, so rebuilding
            // the stage does not flicker. The file's existence is not checked on this path.
            if (wanted)
                if (const auto cached = DuplicatePreviewLoader::cachedResult(file.path); cached && cached->image) {
                    hooks.show(*cached);
                    return;
                }
            if (wanted) hooks.loading(true);
            QPointer<QObject> target = receiver;
            const QString path = file.path;
            // The job gets copies of plain values and touches no widget. Checking and loading a
            // file can be slow, which is why neither is done on the GUI thread.
            QThreadPool::globalInstance()->start([target, path, wanted, hooks] {
                const bool exists = QFileInfo::exists(path);
                const DuplicatePreviewResult result =
                    exists && wanted ? DuplicatePreviewLoader::load(path) : DuplicatePreviewResult{};
                // Posted to the application object and checked there: the widget may go meanwhile.
                GuiThread::post([target, exists, wanted, result, hooks] {
                    if (!target) return;
                    // A missing file is reported for all kinds. One that exists but has no wanted
                    // preview calls nothing, so its owner stays as it was built.
                    if (!exists) hooks.missing();
                    else if (wanted) hooks.show(result);
                });
            });
        };
        const bool blur = m_model->shouldBlurPreviews();
        // Both counts are tested, since the ordered list comes from the model and the cards need
        // exactly two files to place.
        if (group->files.size() == 2 && ordered.size() == 2) {
            auto* cards = new QHBoxLayout;
            cards->setSpacing(16);
            std::vector<QPointer<DuplicateComparisonCard>> placed;
            // The keeper comes first, and the warning below relies on that by reading
            // shown.front(). Without a candidate the second card is the first other file, so a
            // pair still shows two cards: with files 1 and 2 and keeper 1, the loop skips 1 and
            // adds 2.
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
                // The tag is for kept copies and the warning for the others, so a card does not
                // carry both.
                card.tag = card.isKept ? DuplicateTriageHelper::recommendationTag(file, *group, m_dimensions) : std::nullopt;
                card.hasHigherResolutionWarning =
                    !card.isKept && DuplicateTriageHelper::candidateHasHigherResolution(file, shown.front(), m_dimensions);
                const std::int64_t id = file.id;
                // Passes identifiers instead of the file and group themselves, so the model
                // resolves them against its current list at the click.
                card.onKeep = [this, id, groupID] { m_model->keepOnlyFile(id, groupID); };
                card.onFocus = [this, id] { m_model->focusFile(id); };
                const QString path = file.path;
                card.onQuickLook = [path] {
                    QuickLookCoordinator::shared().setCurrent(path, std::nullopt);
                    QuickLookCoordinator::shared().showPanel(std::nullopt);
                };
                const bool isKept = card.isKept;
                auto quickLook = card.onQuickLook;
                // The menu keeps the kept state of this build. Keeping another copy changes the
                // model and rebuilds the cards, which gives them a new menu.
                card.fillMenu = [this, path, id, groupID, isKept, quickLook](QMenu& menu) {
                    menu.addAction(localized(QStringLiteral("Quick Look")), this, quickLook);
                    menu.addAction(localized(QStringLiteral("Open File")), this, [path] {
                        // Opening goes through the pool, so that a slow start of the other program
                        // does not hold up the window.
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
                // The callbacks hold a guarded pointer, because the card can be replaced by a
                // redraw before its preview is ready.
                QPointer<DuplicateComparisonCard> target = shownCard;
                loadPreview(file, shownCard,
                            {[target](const DuplicatePreviewResult& result) { if (target) target->setPreview(result); },
                             [target](bool loading) { if (target) target->setLoading(loading); },
                             [target] { if (target) target->setMissing(true); }});
                cards->addWidget(shownCard, 1, Qt::AlignTop);
                placed.push_back(shownCard);
            }
            // Made after the loop, when the row holds both cards, because its constructor puts one
            // stretch before and one after what is there.
            auto* twoUp = new TwoUpArea(visual, std::move(placed), cards);
            column->addWidget(twoUp, 1);
        } else {
            // Every copy as a tile of the contact sheet.
            std::int64_t keptResolution = 0;
            // Finds the sharpest of the kept copies, the measure for the warnings below. It stays
            // 0 when none of them yields a pixel count.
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
                // Warns when a copy not kept has more pixels than the best kept one. With 4000 ×
                // 3000 kept (12,000,000), a copy of 6000 × 4000 (24,000,000) is marked and an
                // equal one is not. A kept resolution of 0 gives no basis for comparison, and
                // identical files need no warning.
                tile.isSharperWarning = !tile.isKept && group->kind == DuplicateGroup::MatchKind::perceptual &&
                                        keptResolution > 0 && keptResolution < pixels;
                // The last keeper cannot be switched off, so a group does not lose all its kept
                // copies through a tile.
                tile.canToggleOff = keepIDs.size() > 1;
                tile.shownName = m_model->shownName(file.name());
                tile.folderLabel = m_model->shownFolderLabel(folderOf(file));
                tile.folderTooltip = m_model->displayFolderPath(file.path);
                tile.blurPreview = blur;
                tile.dimensions = DuplicateTriageHelper::dimensionsText(file, m_dimensions);
                // Whole copies are taken here because toggling and trashing hand the file and its
                // group to the model, and the actions outlive the loop variables.
                const DuplicateItem item = file;
                const DuplicateGroup owner = *group;
                tile.onToggle = [this, item, owner] { m_model->toggleTileKeeper(item, owner); };
                const std::int64_t id = file.id;
                tile.onFocus = [this, id] { m_model->focusFile(id); };
                const bool isKept = tile.isKept;
                const bool canToggleOff = tile.canToggleOff;
                // A kept copy may go only while another is kept. In a group of 3 with 1 keeper,
                // the two extra copies get the entry and the keeper does not; with 2 keepers all
                // three do.
                const bool canSingleTrash = isKept ? group->files.size() >= 2 && keepIDs.size() > 1 : group->files.size() > 1;
                // The keeper is left out, as it would be compared with itself.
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
                    // Missing for the sole keeper, where it would change nothing. The next two
                    // entries exclude each other: a tile offers to mark its copy or to keep it
                    // too, not both.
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
                        // Read when the menu is filled, so the entry is greyed out if an operation
                        // is running at that moment.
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
            // The callback below gets its own copy of this table, as tiles can be made long after
            // this method has returned.
            for (const DuplicateItem& file : ordered) byID.emplace(file.id, file);
            sheet->setOnTileMade([target, byID, loadPreview](std::int64_t id) {
                const auto found = byID.find(id);
                // An identifier that is not in the table, or a sheet already destroyed, ends the
                // request quietly.
                if (!target || found == byID.end()) return;
                loadPreview(found->second, target,
                            {[target, id](const DuplicatePreviewResult& result) { if (target) target->setPreview(id, result); },
                             [target, id](bool loading) { if (target) target->setLoading(id, loading); },
                             [target, id] { if (target) target->setMissing(id); }});
            });
            auto* scroll = new QScrollArea;
            // A click inside leaves the keyboard with the page (arrows, Space).
            scroll->setFocusPolicy(Qt::NoFocus);
            scroll->setFrameShape(QFrame::NoFrame);
            // The sheet follows the width of the view and scrolls when it is taller. The scroll
            // area owns it from setWidget() on.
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
        // The kind filter is dealt with first: under "Identical" with 4 tiny groups hidden, the
        // button shows all kinds again. The tiny groups are offered once the filter is "all", and
        // without either reason there is no button.
        if (filter != DuplicateFilter::all) {
            empty.actionTitle = localized(QStringLiteral("Show All Duplicates"));
            empty.action = [this] { m_model->setFilter(DuplicateFilter::all); };
        } else if (tiny >= 1 && !m_model->showSmallFiles()) {
            empty.actionTitle = DuplicateCleanerStates::showTinyGroupsTitle(tiny);
            empty.action = [this] { m_model->setShowSmallFiles(true); };
        }
        auto* stateView = new WorkflowStateView(empty);
        stateView->setObjectName(QStringLiteral("emptyStage"));
        column->addWidget(stateView, 1);
    }
    // The queue has a fixed width, so the stretch gives the stage all the remaining room.
    row->addWidget(stage, 1);
    return workspace;
}


// An open preview window follows the focused copy; it closes when no group
// is left or the copy lies in a cloaked folder.
void DuplicateCleanerView::syncQuickLookIfVisible() {
    QuickLookCoordinator& preview = QuickLookCoordinator::shared();
    if (!preview.isVisible()) return;
    const std::optional<DuplicateGroup> group = m_model->selectedGroup();
    // Comes before the focused file is asked for, since that needs a group. A hidden page closes
    // the window too, so a refresh behind another page does not change what the preview shows.
    if (!group || !isVisible()) return preview.closePanel();
    const QString path = m_model->focusedFile(*group).path;
    // Tested before the update, so that a cloaked file's path does not reach the preview window.
    if (m_model->isCloakedPath(path)) return preview.closePanel();
    preview.updateIfVisible(path, std::nullopt);
}

void DuplicateCleanerView::probeDimensions(const DuplicateGroup& group) {
    // Ends the cycle of probe, refresh and rebuild: the result calls refresh(), which builds the
    // stage and comes here again for the same group.
    if (group.id == m_probedGroup) return;
    m_probedGroup = group.id;
    // A new selection cancels the probe of the last one; what it measured stays.
    if (m_probeCancel) m_probeCancel->store(true);
    // Each probe gets its own flag. Resetting a shared one would bring the cancelled probe back to
    // life. The shared pointer in the job keeps the flag alive for the raw pointer passed to the
    // loader.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_probeCancel = cancel;
    QPointer<DuplicateCleanerView> self = this;
    const std::vector<DuplicateItem> items = group.files;
    // The worker gets copies of the files and the known sizes, because m_dimensions goes on
    // changing on the GUI thread.
    const DuplicateTriageHelper::Dimensions known = m_dimensions;
    QThreadPool::globalInstance()->start([self, items, known, cancel] {
        DuplicateTriageHelper::Dimensions measured = DuplicatePreviewLoader::probeGroupDimensions(items, known, cancel.get());
        if (cancel->load() || measured.empty()) return;
        GuiThread::post([self, cancel, measured] {
            // Checked a second time, because the selection can change, or the page go, between the
            // posting and this call. Sizes are merged into the table, so those of other groups
            // stay.
            if (!self || cancel->load()) return;
            for (const auto& [id, size] : measured) self->m_dimensions[id] = size;
            self->refresh();
        });
    });
}

void DuplicateCleanerView::noteDimensions(std::int64_t itemID, int width, int height) {
    const std::pair<int, int> size{width, height};
    const auto known = m_dimensions.find(itemID);
    // An unchanged size must not redraw. A rebuilt stage shows cached previews at once and they
    // report their sizes here again, so without this test each redraw would ask for the next.
    if (known != m_dimensions.end() && known->second == size) return;
    m_dimensions[itemID] = size;
    // Several previews may answer at once: one redraw for them.
    if (m_dimensionsRefreshPending) return;
    m_dimensionsRefreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // The redraw is put off because this can be called in the middle of makeWorkspace(), where
        // a nested refresh() would replace the stage under construction. The flag is cleared
        // first, so a new size reported during the redraw gets one of its own.
        m_dimensionsRefreshPending = false;
        refresh();
    });
}

void DuplicateCleanerView::copyPath(const QString& path) {
    // The path goes out unmasked; the shield only adds its markers.
    const bool shield = PrivacyShieldStore::shared().isActive();
    SafeClipboard::copy(path, shield, nullptr, &PrivacyShieldStore::shared());
    // The message follows the same reading of the shield that was passed to the copy, so both
    // agree.
    m_model->show({shield ? localized(QStringLiteral("Copied path to clipboard (transient)"))
                          : localized(QStringLiteral("Copied path to clipboard")),
                   QStringLiteral("doc.on.doc"), std::nullopt, {}});
}


void DuplicateCleanerView::openComparison(const QString& groupID, const DuplicateItem& keeper,
                                          const DuplicateItem& candidate) {
    // Just one question, popover or comparison may be up at a time; a request made meanwhile is
    // ignored.
    if (hasBlockingModal()) return;
    const std::int64_t candidateID = candidate.id;
    // The sheet's action holds a guarded pointer to the model and the identifiers of copy and
    // group, so it does nothing once the page and its model are gone.
    QPointer<DuplicateCleanerModel> model = m_model.get();
    MediaCompareSheet::Request request;
    request.parent = this;
    request.first = keeper;
    request.second = candidate;
    request.firstLabel = localized(QStringLiteral("Keeping"));
    request.secondLabel = localized(QStringLiteral("Extra Copy"));
    request.keepSecond = [model, candidateID, groupID] {
        if (model) model->keepOnlyFile(candidateID, groupID);
    };
    QDialog* sheet = MediaCompareSheet::open(request);
    // Without a sheet there is nothing to track, and m_compare keeps its earlier value.
    if (!sheet) return;
    m_compare = sheet;
    // Closing the comparison gives the keyboard back to the page.
    connect(sheet, &QDialog::finished, this, [this] {
        setFocus(Qt::OtherFocusReason);
        if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPlaces(); });
    });
    // Posted, so that the line is written after the sheet had a chance to appear and can say
    // "open"; closing posts another one in the same way.
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logPlaces(); });
}
