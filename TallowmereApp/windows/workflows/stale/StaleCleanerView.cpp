// See StaleCleanerView.h.
#include "workflows/stale/StaleCleanerView.h"

#include "components/PopoverPlacement.h"

#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/StringTable.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioViewModePicker.h"
#include "components/StudioWorkflowTopBar.h"
#include "Platform/UserDefaults.h"
#include "searchstate/SearchModel.h"
#include "workflows/stale/StaleCleanerItemsView.h"
#include "workflows/stale/StaleCleanerSheets.h"
#include "workflows/kit/WorkflowCanvas.h"
#include "workflows/kit/StaleItemInspectors.h"
#include "workflows/kit/WorkflowActionBar.h"
#include "components/WorkflowInspectorDrawer.h"
#include "components/WorkflowMoreMenu.h"
#include "workflows/kit/WorkflowPrimaryButton.h"
#include "workflows/kit/WorkflowSelectionSummary.h"
#include "workflows/kit/WorkflowStateView.h"
#include "workflows/kit/WorkflowToolbarButton.h"
#include "workflows/kit/WorkflowUndoButton.h"
#include "components/ElidedLabel.h"
#include "components/PlatformFlags.h"
#include "components/StudioAnimation.h"
#include "components/StudioFadeIn.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

using StringTable::formatted;
using StringTable::localized;

namespace {

// The Sort & Filter popover: a search row, the pickers of the tab and, on
// the downloads tab, the quick groups.
class FilterPopover : public QWidget {
public:
    // Qt::Popup closes the window on a click outside it, and WA_DeleteOnClose then deletes it, so
    // a popover is used for one opening and never shown again. The column has to exist before
    // rebuild() runs, because rebuild() starts by emptying it.
    FilterPopover(StaleCleanerModel& model, QWidget* parent) : QWidget(parent, Qt::Popup), m_model(model) {
        setAttribute(Qt::WA_DeleteOnClose);
        setFixedWidth(300);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(14, 14, 14, 14);
        m_column->setSpacing(12);
        rebuild();
    }
    // openFilterPopover() sets this flag to true. Clearing it in the destructor covers a click
    // outside, a quick group's close() and the filter button alike, since closing deletes the
    // popover.
    ~FilterPopover() override { m_model.setShowingFilterPopover(false); }

    // Adds a caption and a combo box for one filter. The cases are optionals so that nullopt can
    // stand for a choice such as "All Types". The box shows titles but answers with an index, so
    // its items and `cases` must keep the same order: picking the third title calls
    // choose(cases[2]).
    template <typename E>
    void picker(QVBoxLayout* into, const QString& label, const std::vector<std::optional<E>>& cases,
                std::optional<E> current, const std::function<QString(std::optional<E>)>& title,
                std::function<void(std::optional<E>)> choose) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        auto* name = new QLabel(localized(label));
        name->setFont(AppTypography::system(11, QFont::DemiBold));
        name->setStyleSheet(QStringLiteral("color:%1;").arg(ComponentPainter::color(SystemColors::secondary()).name()));
        block->addWidget(name);
        auto* box = new QComboBox;
        box->setFont(AppTypography::system(12));
        for (const auto& each : cases) box->addItem(title(each));
        // A current value that is not among the cases leaves the box on its first entry, which Qt
        // selects when an empty box gets its first item.
        for (std::size_t index = 0; index < cases.size(); ++index)
            if (cases[index] == current) box->setCurrentIndex(int(index));
        // activated comes from the user's choice and not from setCurrentIndex, so filling the box
        // never writes to the model. The cases are copied into the closure because the vector
        // passed in may be a temporary that is gone once the popover is built.
        QObject::connect(box, &QComboBox::activated, this, [cases, choose](int index) { choose(cases[std::size_t(index)]); });
        block->addWidget(box);
        into->addLayout(block);
    }

    // Empties the column and builds it again from the model's present state. The pickers do not
    // listen to the model, so this is how they come to show values changed elsewhere. It can run
    // from the click of a button it is about to remove, which is why widgets go through
    // deleteLater() and not delete.
    void rebuild() {
        // takeAt() gives up the layout item but leaves its widget alive, so both have to be freed.
        // The nesting followed here is as deep as the code below builds it: column, then title row
        // or grid, then a picker's block with its label and box. A deeper layout would need
        // another level, or its widgets would stay behind in the popover.
        while (QLayoutItem* item = m_column->takeAt(0)) {
            if (item->widget()) item->widget()->deleteLater();
            else if (item->layout()) {
                while (QLayoutItem* inner = item->layout()->takeAt(0)) {
                    if (inner->widget()) inner->widget()->deleteLater();
                    if (inner->layout())
                        while (QLayoutItem* deeper = inner->layout()->takeAt(0)) {
                            if (deeper->widget()) deeper->widget()->deleteLater();
                            delete deeper;
                        }
                    delete inner;
                }
            }
            delete item;
        }
        auto* titleRow = new QHBoxLayout;
        auto* heading = new QLabel(localized(QStringLiteral("Sort & Filter")));
        heading->setFont(AppTypography::system(13, QFont::DemiBold));
        titleRow->addWidget(heading);
        titleRow->addStretch(1);
        if (m_model.hasActiveFilters()) {
            auto* reset = new QPushButton(localized(QStringLiteral("Reset")));
            reset->setFlat(true);
            reset->setFont(AppTypography::system(11));
            reset->setStyleSheet(QStringLiteral("color:%1;border:none;").arg(ComponentPainter::color(SystemColors::accent()).name()));
            // Resetting changes the values behind the pickers, so the popover is rebuilt at once.
            // This also takes the Reset button away, as no filter is active any more.
            QObject::connect(reset, &QPushButton::clicked, this, [this] {
                m_model.resetFilters();
                rebuild();
            });
            titleRow->addWidget(reset);
        }
        m_column->addLayout(titleRow);
        auto* search = new QLineEdit(m_model.searchQuery());
        search->setPlaceholderText(localized(QStringLiteral("Filter by filename or reason…")));
        search->setClearButtonEnabled(true);
        search->setFont(AppTypography::system(12));
        // StaleCleanerView::refresh() finds the field by this name and uses the result without a
        // null check, so the name has to stay the same in both places and the field has to exist
        // on both tabs.
        search->setObjectName(QStringLiteral("staleCleanerSearch"));
        QObject::connect(search, &QLineEdit::textEdited, this, [this](const QString& text) { m_model.setSearchQuery(text); });
        m_column->addWidget(search);
        auto* grid = new QVBoxLayout;
        grid->setSpacing(10);
        // Wraps plain enum cases in optionals to fit picker(). These lists never hold nullopt, so
        // the callbacks that go with them may dereference the value. The Type and Reason lists do
        // start with nullopt, and their callbacks test for it or pass it on.
        const auto all = [](auto cases) {
            using E = typename decltype(cases)::value_type;
            std::vector<std::optional<E>> list;
            for (E each : cases) list.push_back(each);
            return list;
        };
        if (m_model.activeTab() == StaleCleanerTab::downloads) {
            // setSort() takes column and direction together. The present direction is passed back
            // in, so a new column keeps the ascending or descending order already chosen.
            picker<DownloadSortColumn>(grid, QStringLiteral("Sort By"), all(StaleCleaner::allCases<DownloadSortColumn>()), m_model.sortColumn(),
                                       [](auto value) { return StaleCleaner::title(*value); },
                                       [this](auto value) { m_model.setSort(*value, m_model.sortAscending()); });
            picker<DownloadAgeHorizon>(grid, QStringLiteral("Scope & Age"), all(StaleCleaner::allCases<DownloadAgeHorizon>()),
                                       m_model.downloadHorizon(), [](auto value) { return StaleCleaner::title(*value); },
                                       [this](auto value) { m_model.setDownloadHorizon(*value); });
            auto* ageNote = new QLabel(StaleCleaner::downloadAgeNote());
            ageNote->setObjectName(QStringLiteral("staleCleanerAgeNote"));
            ageNote->setWordWrap(true);
            ageNote->setFont(AppTypography::system(11));
            ageNote->setStyleSheet(QStringLiteral("color:%1;").arg(ComponentPainter::color(SystemColors::secondary()).name()));
            grid->addWidget(ageNote);
            // The leading nullopt is the "All Types" row and means no category filter. The real
            // categories are made from the numbers 0 to 4, so the loop's bound has to follow the
            // enum, as does the same loop in fillSelectMenu().
            std::vector<std::optional<DownloadStaleCategory>> categories{std::nullopt};
            for (int index = 0; index < 5; ++index) categories.push_back(DownloadStaleCategory(index));
            picker<DownloadStaleCategory>(grid, QStringLiteral("Type"), categories, m_model.selectedDownloadCategory(),
                                          [](auto value) {
                                              return value ? localized(DownloadClassification::toText(*value))
                                                           : localized(QStringLiteral("All Types"));
                                          },
                                          [this](auto value) { m_model.setSelectedDownloadCategory(value); });
            picker<DownloadSizeHorizon>(grid, QStringLiteral("File Size"), all(StaleCleaner::allCases<DownloadSizeHorizon>()),
                                        m_model.downloadSizeHorizon(), [](auto value) { return StaleCleaner::title(*value); },
                                        [this](auto value) { m_model.setDownloadSizeHorizon(*value); });
            picker<DownloadLastOpenedFilter>(grid, QStringLiteral("Last Opened"), all(StaleCleaner::allCases<DownloadLastOpenedFilter>()),
                                             m_model.downloadLastOpenedFilter(), [](auto value) { return StaleCleaner::title(*value); },
                                             [this](auto value) { m_model.setDownloadLastOpenedFilter(*value); });
            // Built like the categories: nullopt first for "Any Reason", then the enum values 0 to
            // 5. A reason added to the enum appears here once the bound is raised.
            std::vector<std::optional<DownloadFlagReason>> reasons{std::nullopt};
            for (int index = 0; index < 6; ++index) reasons.push_back(DownloadFlagReason(index));
            picker<DownloadFlagReason>(grid, QStringLiteral("Reason Flagged"), reasons, m_model.selectedDownloadFlagReason(),
                                       [](auto value) {
                                           return value ? localized(DownloadClassification::toText(*value))
                                                        : localized(QStringLiteral("Any Reason"));
                                       },
                                       [this](auto value) { m_model.setSelectedDownloadFlagReason(value); });
            m_column->addLayout(grid);
            // Quick groups within the current filters, those with members.
            for (DownloadQuickGroup group : StaleCleaner::allCases<DownloadQuickGroup>()) {
                // The group's items are copied, so the size shown, the check mark and the click
                // all refer to the same files even if the model's list changes while the popover
                // is open.
                const auto matched = m_model.quickGroupItems(group);
                if (matched.empty()) continue;
                std::int64_t bytes = 0;
                for (const auto& item : matched) bytes += item.size;
                const bool selected = ForgottenDownloadsEngine::isGroupSelected(matched, m_model.selectedDownloadIDs());
                const QString title = StringTable::asMenuText(StaleCleaner::title(group));
                auto* row = new QPushButton(QStringLiteral("%1%2    %3").arg(selected ? QStringLiteral("✓ ") : QString(), title,
                                                                             Formatters::byteCount(bytes)));
                row->setFlat(true);
                row->setFont(AppTypography::system(12));
                row->setStyleSheet(QStringLiteral("text-align:left;border:none;color:%1;")
                                       .arg(ComponentPainter::color(selected ? SystemColors::accent() : SystemColors::primary()).name()));
                // A click turns the whole group to the opposite of what the row showed: a ticked
                // group is deselected, and one that is unselected or partly selected, without a
                // tick, is selected in full. The popover then closes, which also deletes this row.
                QObject::connect(row, &QPushButton::clicked, this, [this, matched, selected] {
                    m_model.setGroupSelected(matched, !selected);
                    close();
                });
                m_column->addWidget(row);
            }
        } else {
            picker<ScreenshotSortColumn>(grid, QStringLiteral("Sort By"), all(StaleCleaner::allCases<ScreenshotSortColumn>()),
                                         m_model.screenshotSortColumn(), [](auto value) { return StaleCleaner::title(*value); },
                                         [this](auto value) { m_model.setScreenshotSortColumn(*value); });
            picker<ScreenshotAgeHorizon>(grid, QStringLiteral("Older Than"), all(StaleCleaner::allCases<ScreenshotAgeHorizon>()),
                                         m_model.screenshotHorizon(), [](auto value) { return StaleCleaner::title(*value); },
                                         [this](auto value) { m_model.setScreenshotHorizon(*value); });
            m_column->addLayout(grid);
        }
        // The popover is a window of its own, so no parent layout resizes it. Without this it
        // would keep the height of the tab or filter set it showed before.
        adjustSize();
    }

private:
    StaleCleanerModel& m_model;
    QVBoxLayout* m_column;
};

} // namespace

// m_model is a reference into the object m_owner holds, so m_owner must be declared before it in
// the class, because members are initialised in declaration order. The constructor sets up the
// empty column and the connections; the first refresh() at the end then builds the visible parts.
StaleCleanerView::StaleCleanerView(std::shared_ptr<StaleCleanerModel> model, SearchModel* search, UserDefaults& defaults,
                                   StudioPageCallbacks callbacks, bool showsSidebar, bool isFullScreen, QWidget* parent)
    : QWidget(parent), m_owner(std::move(model)), m_model(*m_owner), m_search(search), m_defaults(defaults), m_callbacks(std::move(callbacks)),
      m_showsSidebar(showsSidebar), m_isFullScreen(isFullScreen) {
    // The page takes keys itself in keyPressEvent(), so it has to accept focus from both Tab and a
    // click.
    setFocusPolicy(Qt::StrongFocus);
    auto* canvas = new WorkflowCanvas(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(canvas);
    m_column = new QVBoxLayout(canvas);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_model.onClose = m_callbacks.onClose;
    // Downloads pass their review sheet; screenshots get a question of
    // their own before they go, whose Return keeps them.
    QPointer<StaleCleanerView> page(this);
    // The model is shared and may outlive the page, and this callback is not removed in the
    // destructor. The QPointer turns a late call into nothing: with the page gone, no question is
    // asked and `proceed` is not run.
    m_model.setTrashQuestion([page](qint64 count, std::function<void()> proceed) {
        if (page) page->askBeforeTrashingScreenshots(count, std::move(proceed));
    });
    // Gathers changes into one refresh. If one action emits changed three times, the first queues
    // a refresh and the other two return at once. The delay also lets a button's click handler
    // finish before refresh() replaces that button. The flag is cleared before refresh(), so a
    // change made during the refresh queues another one and is not lost.
    connect(&m_model, &StaleCleanerModel::changed, this, [this] {
        if (m_refreshQueued) return;
        m_refreshQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            refresh();
        });
    });
    // List changes of an operation run from the picture of the list before it.
    connect(&m_model, &StaleCleanerModel::listChangeAhead, this, [this](StaleCleanerModel::ListMotion kind) {
        // m_items is null while a state screen such as the scanning one is up, and hidden items
        // have nothing on screen to fade from. In both cases the list changes without motion.
        if (!m_items || !m_items->isVisible()) return;
        const bool reduce = PlatformFlags::shared().reduceMotion();
        const MotionSpec motion = kind == StaleCleanerModel::ListMotion::spring
                                      ? StudioAnimation::panel(0.22, StudioAnimation::spring(0.22, 1.0).curve, reduce)
                                      : StudioAnimation::easeOutFor(0.08, 0.04, reduce);
        StudioFadeIn::fadeOutPicture(m_items, motion);
    });
    connect(&m_model, &StaleCleanerModel::trashReviewRequested, this, &StaleCleanerView::showReviewSheet);
    connect(&m_model, &StaleCleanerModel::ignoredSheetRequested, this, &StaleCleanerView::showIgnoredSheet);
    // Day counts and "Today" follow the clock while the page shows.
    m_minute.setInterval(60'000);
    // The timer is only set up here. showEvent() starts it and hideEvent() stops it, so a hidden
    // page causes no refreshes by the minute.
    connect(&m_minute, &QTimer::timeout, &m_model, &StaleCleanerModel::refreshNow);
    // Called directly and not through the queue, so that the page has its bar, content and action
    // bar before it is first shown.
    refresh();
}

// The model may live on with other owners, so the page takes back the close callback it put there
// and reports that it is gone. disappeared() is called here and not in hideEvent(): a page that is
// hidden and shown again calls appeared() each time, but disappeared() once.
StaleCleanerView::~StaleCleanerView() {
    m_model.onClose = nullptr;
    m_model.disappeared();
}

// Focus is taken on every showing, so the page's keys work without a click first.
void StaleCleanerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_minute.start();
    m_model.appeared();
    setFocus(Qt::OtherFocusReason);
}

void StaleCleanerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_minute.stop();
}

// Gives the preview just under half of the pane, within fixed limits: a pane of 400 works out at
// 192 and is raised to 240, 800 gives 384, and 1000 works out at 480 and is cut to 440.
double StaleCleanerView::columnsPreviewHeight(double paneHeight) {
    return std::clamp(paneHeight * 0.48, 240.0, 440.0);
}

// With a search model the size comes from there; without one it comes from the stored setting, or
// 240 if nothing is stored. The two getters below choose their source in the same way, so all
// three must be matched by the setters, which write to both places.
double StaleCleanerView::gridCardSize() const {
    if (m_search) return m_search->gridCardSize();
    return m_defaults.doubleValue(QStringLiteral("studioGridCardSize")).value_or(240);
}

// Without a search model, anything stored other than "studio", including nothing at all, counts as
// the Finder style.
bool StaleCleanerView::gridStudioCards() const {
    if (m_search) return m_search->gridCardStyle() == GridCardStyle::studio;
    return m_defaults.text(QStringLiteral("gridCardStyle")) == QStringLiteral("studio");
}

// As with the card style, a missing or unknown stored value falls to the other side, here Fit.
bool StaleCleanerView::gridFills() const {
    if (m_search) return m_search->gridImageAspectMode() == GridImageAspectMode::fill;
    return m_defaults.text(QStringLiteral("gridImageAspectMode")) == QStringLiteral("fill");
}

// Writes to the search model if there is one and to the stored settings in either case, so the
// size survives whichever source is read next. The items view takes its three grid settings in one
// call, so the two unchanged ones are read back and sent along. It is told directly, without
// waiting for a refresh of the page.
void StaleCleanerView::setGridCardSize(double side) {
    if (m_search) m_search->setGridCardSize(side);
    m_defaults.setDouble(QStringLiteral("studioGridCardSize"), side);
    if (m_items) m_items->setGridSettings(side, gridStudioCards(), gridFills());
}

void StaleCleanerView::setGridStudioCards(bool studio) {
    if (m_search) m_search->setGridCardStyle(studio ? GridCardStyle::studio : GridCardStyle::finder);
    m_defaults.setText(QStringLiteral("gridCardStyle"), studio ? QStringLiteral("studio") : QStringLiteral("finder"));
    if (m_items) m_items->setGridSettings(gridCardSize(), studio, gridFills());
}

void StaleCleanerView::setGridFills(bool fill) {
    if (m_search) m_search->setGridImageAspectMode(fill ? GridImageAspectMode::fill : GridImageAspectMode::fit);
    m_defaults.setText(QStringLiteral("gridImageAspectMode"), fill ? QStringLiteral("fill") : QStringLiteral("fit"));
    if (m_items) m_items->setGridSettings(gridCardSize(), gridStudioCards(), fill);
}

// Counts and sums what the current tab lists after filtering, not what is selected.
// rebuildTopBar() also puts this text in its key, so a change in the count or in the rounded size
// is enough to make the bar anew.
QString StaleCleanerView::subtitle() const {
    qint64 count = 0, bytes = 0;
    if (m_model.activeTab() == StaleCleanerTab::downloads) {
        count = qint64(m_model.visibleDownloadCount());
        for (std::size_t row = 0; row < m_model.visibleDownloadCount(); ++row) bytes += m_model.visibleDownload(row).size;
    } else {
        count = qint64(m_model.filteredScreenshots().size());
        for (const auto& item : m_model.filteredScreenshots()) bytes += item.size;
    }
    const QString items = count == 1 ? localized(QStringLiteral("1 item")) : QStringLiteral("%1 items").arg(count);
    return items + QStringLiteral(" · ") + Formatters::byteCount(bytes);
}

void StaleCleanerView::refresh() {
    // The tab on screen is the page Edit ▸ Undo and Ctrl+Z undo on.
    PageUndoHistory::attach(this, &m_model.undoHistory(m_model.activeTab()));
    // The first call relies on this order: the top bar goes in at index 0, the content at index 1
    // and the action bar at the end. Later calls swap each part in place or keep it when nothing
    // it shows has changed.
    rebuildTopBar();
    rebuildContent();
    rebuildActionBar();
    // A rebuild deletes the search field, so it would cut the user off in the middle of typing,
    // since each edit changes the model and leads back here. The cast relies on
    // openFilterPopover() storing nothing but a FilterPopover in m_popover.
    if (m_popover && m_popover->isVisible()) {
        // The popover follows the tab's state, keeping the search field's focus.
        if (!m_popover->findChild<QLineEdit*>(QStringLiteral("staleCleanerSearch"))->hasFocus())
            static_cast<FilterPopover*>(m_popover.data())->rebuild();
    }
}

// Works as a toggle: a call while a popover exists closes it and opens none.
void StaleCleanerView::openFilterPopover() {
    if (m_popover) {
        m_popover->close();
        return;
    }
    auto* popover = new FilterPopover(m_model, this);
    m_popover = popover;
    m_model.setShowingFilterPopover(true);
    // The button is looked up by name because rebuildTopBar() replaces it along with the bar. If
    // it is not found, the popover is placed against a strip 1 wide and 52 high near the page's
    // right edge: on a page 900 wide, the strip starts at x = 884.
    QWidget* anchor = m_topBar ? m_topBar->findChild<QWidget*>(QStringLiteral("staleCleanerFilterButton")) : nullptr;
    popover->adjustSize();
    if (anchor)
        PopoverPlacement::place(popover, QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()),
                                PopoverPlacement::Align::centre, 4);
    else
        PopoverPlacement::place(popover, QRect(mapToGlobal(QPoint(width() - 16, 0)), QSize(1, 52)),
                                PopoverPlacement::Align::trailing, 4);
    popover->show();
}

void StaleCleanerView::rebuildTopBar() {
    const bool downloads = m_model.activeTab() == StaleCleanerTab::downloads;
    // Made anew only when something it shows changed (a focus move does not).
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(downloads)
                            .arg(subtitle())
                            .arg(int(m_model.viewMode()))
                            .arg(m_model.activeFilterCount())
                            .arg(m_model.showsInspector())
                            .arg(m_showsSidebar)
                            .arg(m_isFullScreen);
    // The key has to name everything the bar shows. A new element that depends on other state must
    // be added to it, or the bar keeps its old look until something else changes. Returning early
    // also keeps the present buttons, and any menu or hover on them, alive.
    if (m_topBar && key == m_topBarKey) return;
    m_topBarKey = key;
    WorkflowTopBarContent content;
    content.showsSidebar = m_showsSidebar;
    content.isFullScreen = m_isFullScreen;
    content.onToggleSidebar = m_callbacks.onToggleSidebar;
    content.onClose = m_callbacks.onClose;
    content.icon = downloads ? QStringLiteral("arrow.down.circle") : QStringLiteral("camera.viewfinder");
    content.title = localized(downloads ? QStringLiteral("Forgotten Downloads") : QStringLiteral("Old Screenshots"));
    content.subtitle = subtitle();
    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new StudioRefreshButton(localized(QStringLiteral("Rescan (⌘R)")), [this] { m_model.rescanCurrentTab(true); }));
    // The picker offers three modes and gallery is not among them. A model set to gallery is shown
    // as grid here, without changing the model; rebuildContent() falls back to the grid for it
    // too.
    auto* picker = new StudioViewModePicker(m_model.viewMode() == StudioViewMode::gallery ? StudioViewMode::grid : m_model.viewMode(),
                                            {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns}, 30, 24, 11.5);
    connect(picker, &StudioViewModePicker::viewModeChosen, this, [this](StudioViewMode mode) { m_model.setViewMode(mode); });
    row->addWidget(picker);
    const int active = m_model.activeFilterCount();
    auto* filters = new WorkflowToolbarButton(
        {std::nullopt, QStringLiteral("line.3.horizontal.decrease.circle"), active > 0,
         active > 0 ? formatted(QStringLiteral("Sort & Filter · %lld active"), {qint64(active)})
                    : localized(QStringLiteral("Sort & Filter")),
         std::nullopt, [this] { openFilterPopover(); }});
    // openFilterPopover() looks for this name to place the popover under the button.
    filters->setObjectName(QStringLiteral("staleCleanerFilterButton"));
    filters->setAccessibleName(localized(QStringLiteral("Sort and Filter")));
    row->addWidget(filters);
    row->addWidget(new WorkflowMoreMenu(localized(QStringLiteral("More")), [this](QMenu& menu) { fillMoreMenu(menu); }));
    auto* inspector = new StudioInspectorToggleButton(m_model.showsInspector(), localized(QStringLiteral("Info (⇧⌘P)")));
    connect(inspector, &StudioInspectorToggleButton::presentedChanged, this,
            [this](bool shows) { m_model.setShowsInspector(shows); });
    row->addWidget(inspector);
    auto* bar = new StudioWorkflowTopBar(content, nullptr, trailing);
    if (m_topBar) {
        // replaceWidget() puts the new bar in the old one's place and hands back the old layout
        // item, which the caller must delete. The old bar itself is untouched by this, so it is
        // hidden at once and deleted when control is back in the event loop. The content and the
        // action bar are swapped in the same way.
        delete m_column->replaceWidget(m_topBar, bar);
        m_topBar->hide();
        m_topBar->deleteLater();
    } else {
        m_column->insertWidget(0, bar);
    }
    m_topBar = bar;
}

// Builds the menu from up to three groups, each with its own condition: kept files, grid settings
// and the shortcuts entry. A separator is added only when something stands above it, so the menu
// never opens with a line at the top.
void StaleCleanerView::fillMoreMenu(QMenu& menu) {
    if (m_model.activeTab() == StaleCleanerTab::downloads && !m_model.ignoredDownloads().empty())
        menu.addAction(QStringLiteral("Show Kept Files (%1)…").arg(qsizetype(m_model.ignoredDownloads().size())), this,
                       [this] { m_model.setShowingIgnoredSheet(true); });
    if (m_model.viewMode() == StudioViewMode::grid) {
        if (!menu.isEmpty()) menu.addSeparator();
        QMenu* style = menu.addMenu(localized(QStringLiteral("Card Style")));
        // An action group is exclusive by default, so checking one style unchecks the other. The
        // check marks are read from the current settings as the menu is filled, not kept up to
        // date afterwards.
        auto* styles = new QActionGroup(style);
        for (const auto& [title, studio] : {std::pair{QStringLiteral("Finder"), false}, std::pair{QStringLiteral("Studio"), true}}) {
            QAction* action = style->addAction(localized(title), this, [this, studio] { setGridStudioCards(studio); });
            action->setCheckable(true);
            action->setChecked(gridStudioCards() == studio);
            styles->addAction(action);
        }
        QMenu* aspect = menu.addMenu(localized(QStringLiteral("Thumbnails")));
        auto* aspects = new QActionGroup(aspect);
        for (const auto& [title, fill] : {std::pair{QStringLiteral("Fit"), false}, std::pair{QStringLiteral("Fill"), true}}) {
            QAction* action = aspect->addAction(localized(title), this, [this, fill] { setGridFills(fill); });
            action->setCheckable(true);
            action->setChecked(gridFills() == fill);
            aspects->addAction(action);
        }
    }
    if (m_search) {
        if (!menu.isEmpty()) menu.addSeparator();
        menu.addAction(localized(QStringLiteral("Keyboard Shortcuts")), this,
                       [this] { m_search->setIsShowingCheatSheet(!m_search->isShowingCheatSheet()); });
    }
}

namespace {

// The inspector of one item with the page's preview height and the privacy
// shield's masking and blur: `current` brought up to date when it is one of
// the same kind, else a new one.
template <typename Inspector>
QWidget* placed(QWidget* current, typename Inspector::Content content, const StaleCleanerModel& model,
                std::optional<double> previewHeight) {
    // The two naming closures ask the model each time they are called, so they follow a change in
    // masking. The blur is a plain value read now and changes only when new content is set. The
    // model has to outlive the inspector that keeps the closures.
    const StaleCleanerModel* shield = &model;
    content.previewHeight = previewHeight;
    content.shownName = [shield](const QString& name) { return shield->shownName(name); };
    content.shownPath = [shield](const QString& path) { return shield->shownPath(path); };
    content.blurPreview = model.shouldBlurPreviews();
    // qobject_cast gives null both for a null `current` and for an inspector of the other tab's
    // kind, so either leads to a new inspector. The new one has no parent yet; the caller has to
    // put it in a layout or drawer, or it leaks. Comparing the result with `current` tells the
    // caller which case it was.
    if (auto* same = qobject_cast<Inspector*>(current)) {
        same->setContent(std::move(content));
        return same;
    }
    return new Inspector(std::move(content));
}

} // namespace

// Returns null when the tab has no focused item, and callers take that as "show no inspector". The
// callbacks hold the item's id, path or a full copy, never a reference to the focused item, so a
// button acts on the file it was shown with even if the focus has since moved.
QWidget* StaleCleanerView::makeInspector(std::optional<double> previewHeight, QWidget* current) {
    StaleCleanerModel* model = &m_model;
    if (m_model.activeTab() == StaleCleanerTab::screenshots) {
        const auto item = m_model.focusedScreenshot();
        if (!item) return nullptr;
        ScreenshotItemInspector::Content content;
        content.item = *item;
        content.isSelected = m_model.selectedScreenshotIDs().contains(item->id);
        content.onToggleSelected = [model, id = item->id] { model->toggleScreenshotSelection(id); };
        content.onQuickLook = [model, path = item->path] { model->quickLookPath(path); };
        content.onWhitelist = [model, copy = *item] { model->whitelistScreenshot(copy); };
        return placed<ScreenshotItemInspector>(current, std::move(content), m_model, previewHeight);
    }
    const auto item = m_model.focusedDownload();
    if (!item) return nullptr;
    DownloadItemInspector::Content content;
    content.item = *item;
    content.isSelected = m_model.selectedDownloadIDs().contains(item->id);
    content.onToggleSelected = [model, id = item->id] { model->toggleDownloadSelection(id); };
    content.onQuickLook = [model, path = item->url] { model->quickLookPath(path); };
    content.onKeepIgnore = [model, copy = *item] { model->keepDownloads({copy}); };
    // Despite the callback's name, nothing is trashed straight away: a single download goes
    // through the same review sheet as a larger selection.
    content.onTrashNow = [model, copy = *item] { model->requestTrashReview({copy}); };
    return placed<DownloadItemInspector>(current, std::move(content), m_model, previewHeight);
}

// Works in two stages. First it decides whether a state screen (scanning, error, nothing to show)
// replaces the items. Then it compares a key of the wanted content with what is on screen: the
// same key updates the existing widgets in place and returns early, another key builds new ones in
// `next` and swaps them in at the end. Each way out has to start the fade-in if a fade-out was
// begun.
void StaleCleanerView::rebuildContent() {
    const bool downloads = m_model.activeTab() == StaleCleanerTab::downloads;
    // A new tab, the start or end of a scan and a scan error cross-fade the
    // main content.
    const QString phase = QStringLiteral("%1-%2-%3").arg(downloads).arg(m_model.isLoading()).arg(m_model.scanError().has_value());
    // The first build, a hidden page and an unchanged phase do not fade. When a downloads scan
    // ends without error, the phase goes from "1-1-0" to "1-0-0" and the fade runs; moving the
    // focus leaves the phase alone, so it does not flicker.
    const bool fades = m_content && isVisible() && !m_contentPhase.isEmpty() && phase != m_contentPhase;
    m_contentPhase = phase;
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec contentMotion = StudioAnimation::easeInOutFor(0.15, reduce);
    // The picture has to be taken before anything below changes or replaces m_content, or it would
    // show the new content fading out.
    if (fades) StudioFadeIn::fadeOutPicture(m_content, contentMotion);
    std::optional<WorkflowStateContent> state;
    // The order of these tests matters. While a scan runs, the list may be empty or an earlier
    // error may still be set, and neither should be reported as the result. An error likewise
    // comes before the empty lists, so a failed scan does not read as a clean folder.
    if (m_model.isLoading()) {
        state = WorkflowStateContent{WorkflowState::scanning(localized(downloads ? QStringLiteral("Looking through Downloads…")
                                                                                  : QStringLiteral("Looking for old screenshots…")))};
    } else if (m_model.scanError()) {
        state = WorkflowStateContent{WorkflowState::error(*m_model.scanError())};
        state->actionTitle = localized(QStringLiteral("Try Again"));
        state->action = [this] { m_model.rescanCurrentTab(true); };
    } else if (!downloads && m_model.filteredScreenshots().empty()) {
        state = WorkflowStateContent{WorkflowState::clean(localized(QStringLiteral("No Old Screenshots")),
                                                          localized(QStringLiteral("Your screenshots are recent or already organized.")))};
    } else if (downloads && m_model.visibleDownloadCount() == 0) {
        const int total = m_model.totalDirectoryDownloadsCount();
        // Filters are checked first, because with them on an empty list says nothing about the
        // folder. Only without filters does the total decide between an empty folder and one whose
        // files were not flagged.
        if (m_model.hasActiveFilters()) {
            state = WorkflowStateContent{WorkflowState::empty(localized(QStringLiteral("No Matching Downloads")),
                                                              localized(QStringLiteral("No files in Downloads match these filters.")))};
            state->actionTitle = localized(QStringLiteral("Reset Filters"));
            state->action = [this] { m_model.resetFilters(); };
        } else if (total < 1) {
            state = WorkflowStateContent{WorkflowState::clean(localized(QStringLiteral("No Forgotten Downloads")),
                                                              localized(QStringLiteral("Your Downloads folder is clean.")))};
        } else {
            state = WorkflowStateContent{WorkflowState::clean(
                localized(QStringLiteral("No Forgotten Downloads")),
                total == 1 ? localized(QStringLiteral("The 1 file in Downloads does not look stale or redundant."))
                           : formatted(QStringLiteral("None of the %lld files in Downloads look stale or redundant."), {qint64(total)}))};
            // One file reads as one file, like the message above it.
            state->actionTitle = total == 1 ? localized(QStringLiteral("Browse the 1 File"))
                                            : formatted(QStringLiteral("Browse All %lld Files"), {qint64(total)});
            // Widens the age scope to all files, so the same list then shows the ones that were
            // not flagged.
            state->action = [this] { m_model.setDownloadHorizon(DownloadAgeHorizon::all); };
        }
        // A file whose modification date alone is old is not old here: a
        // folder with files in it says so rather than leave them looking
        // overlooked.
        if (total >= 1) state->footnote = StaleCleaner::downloadAgeNote();
    }
    const StudioViewMode mode = m_model.viewMode();
    // All state screens share the key "state", so going from scanning to an empty result reuses
    // one view and only swaps its text. For the items the key holds mode and tab, so changing
    // either builds them anew, while a change in focus, selection or filters does not.
    const QString key = state ? QStringLiteral("state") : QStringLiteral("items-%1-%2").arg(int(mode)).arg(downloads);
    if (state && m_stateView && m_contentKey == key) {
        m_stateView->setContent(*state);
        if (fades) StudioFadeIn::run(m_content, contentMotion);
        return;
    }
    QWidget* next = nullptr;
    if (state) {
        m_stateView = new WorkflowStateView(*state);
        // These widgets belong to the content about to be deleted. Other methods test the pointers
        // before use, such as the grid setters and keyPressEvent(), so they must be null while a
        // state screen is up.
        m_items = nullptr;
        m_drawer = nullptr;
        m_columnsPane = nullptr;
        next = m_stateView;
    } else {
        // The items and the inspector beside them; the inspector is made
        // anew for the focused item on every change.
        if (m_contentKey != key || !m_content) {
            m_stateView = nullptr;
            auto* row = new QWidget;
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(0);
            const auto style = mode == StudioViewMode::list      ? StaleCleanerItemsView::Style::list
                               : mode == StudioViewMode::columns ? StaleCleanerItemsView::Style::columnList
                                                                 : StaleCleanerItemsView::Style::grid;
            m_items = new StaleCleanerItemsView(m_model, style);
            m_items->setGridSettings(gridCardSize(), gridStudioCards(), gridFills());
            // Hands the keyboard back to the page after a click on the items, since the arrow and
            // command keys are handled in the page's keyPressEvent().
            connect(m_items, &StaleCleanerItemsView::surfaceClicked, this, [this] { setFocus(Qt::MouseFocusReason); });
            if (style == StaleCleanerItemsView::Style::columnList) {
                m_items->setFixedWidth(downloads ? 264 : 240);
                line->addWidget(m_items);
                auto* divider = new QWidget;
                divider->setFixedWidth(1);
                divider->setAttribute(Qt::WA_StyledBackground);
                divider->setStyleSheet(
                    QStringLiteral("background:%1;").arg(ComponentPainter::color(SystemColors::separator()).name(QColor::HexArgb)));
                line->addWidget(divider);
                auto* pane = new QScrollArea;
                pane->setFrameShape(QFrame::NoFrame);
                pane->setWidgetResizable(true);
                pane->setObjectName(QStringLiteral("staleCleanerColumnsPane"));
                line->addWidget(pane, 1);
                m_columnsPane = pane;
                // The old inspector goes away with the old pane. With null here, makeInspector()
                // below builds one for the new pane and does not update the one about to be
                // deleted.
                m_paneInspector = nullptr;
                m_drawer = nullptr;
            } else {
                line->addWidget(m_items, 1);
                m_columnsPane = nullptr;
                m_drawer = new WorkflowInspectorDrawer(
                    m_defaults,
                    {localized(QStringLiteral("Info")), downloads ? QStringLiteral("arrow.down.circle") : QStringLiteral("camera.viewfinder"),
                     std::nullopt, true, [this] { m_model.setShowsInspector(!m_model.showsInspector()); }});
                line->addWidget(m_drawer);
            }
            next = row;
        }
        // The inspector for the focused item.
        if (m_columnsPane) {
            // A pane just made has no laid-out height yet, so at least 400 is assumed. Heights up
            // to 500 give the smallest preview, 240; a pane 700 high gives 336.
            auto* pane = static_cast<QScrollArea*>(m_columnsPane);
            QWidget* inspector = m_model.showsInspector()
                                     ? makeInspector(columnsPreviewHeight(std::max(pane->height(), 400)), m_paneInspector)
                                     : nullptr;
            // An inspector updated in place keeps its holder and so the scroll position. A new one
            // needs a new holder, and setWidget() deletes the previous holder with the inspector
            // in it. With no inspector an empty holder is set, which clears the pane of the last
            // item.
            if (!inspector || inspector != m_paneInspector) {
                auto* holder = new QWidget;
                auto* holderColumn = new QVBoxLayout(holder);
                holderColumn->setContentsMargins(16, 16, 16, 16);
                if (inspector) holderColumn->addWidget(inspector);
                pane->setWidget(holder);
                m_paneInspector = inspector;
            }
        }
        if (m_drawer) {
            // The drawer's body is offered to makeInspector() for reuse, so moving the focus from
            // one download to the next updates the inspector already there.
            QWidget* current = m_drawer->body();
            QWidget* inspector = m_model.showsInspector() ? makeInspector(std::nullopt, current) : nullptr;
            const bool showing = inspector != nullptr;
            // The drawer comes and goes by the trailing edge (fades under
            // reduce motion) with the inspector spring; a new drawer just shows.
            const bool animates = !next && isVisible() && showing != m_drawerShowing;
            const MotionSpec motion = StudioAnimation::panel(0.22, StudioAnimation::spring(0.22, 1.0).curve, reduce);
            // True while an earlier slide-out has not finished: the drawer is then still visible
            // although m_drawerShowing is already false. It has to be read before the slide is
            // stopped below.
            const bool leaving = m_drawerSlide && m_drawerSlide->state() == QAbstractAnimation::Running;
            if (showing) {
                // Item focused again while the drawer was leaving: the slide-out is stopped first,
                // so it does not work against the slide-in that follows.
                if (leaving) m_drawerSlide->stop();
                if (inspector != current) m_drawer->setBody(inspector);
                m_drawer->setVisible(true);
                // Slides in when the drawer was absent before or was caught on its way out. A
                // drawer that appears without motion, as in newly built content, gets its full
                // width directly. One that was already showing is left as it is.
                if (animates || leaving) StudioFadeIn::slideIn(m_drawer, m_drawer->sizeHint().width(), motion, reduce);
                else if (!m_drawerShowing) m_drawer->setFixedWidth(m_drawer->sizeHint().width());
            } else if (animates) {
                // The callback runs when the slide is over, and by then a change of tab or mode
                // may have deleted the drawer, so it is held weakly. The body is removed only at
                // that point, so the inspector stays visible while it slides away.
                QPointer<WorkflowInspectorDrawer> drawer = m_drawer;
                m_drawerSlide = StudioFadeIn::slideOut(m_drawer, motion, reduce, [drawer] {
                    if (!drawer) return;
                    drawer->setVisible(false);
                    drawer->setBody(nullptr);
                });
            } else if (!leaving) {
                // Reached when nothing is to be shown and no motion is wanted. A refresh that
                // arrives during a slide-out skips this and leaves the hiding to the callback
                // above; otherwise the drawer would vanish halfway.
                m_drawer->setVisible(false);
                m_drawer->setBody(nullptr);
            }
            m_drawerShowing = showing;
        }
        // No new row was made, so the items and inspector on screen stay in the layout and only
        // the fade is left to do.
        if (!next) {
            if (fades) StudioFadeIn::run(m_content, contentMotion);
            return;
        }
    }
    m_contentKey = key;
    if (m_content) {
        // The old content stays alive until the event loop deletes it, so it is hidden at once to
        // keep it from being drawn over the new.
        delete m_column->replaceWidget(m_content, next);
        m_content->hide();
        m_content->deleteLater();
    } else {
        // Index 1 puts the content right below the top bar, and the stretch of 1 gives it the
        // height the two bars leave over.
        m_column->insertWidget(1, next, 1);
    }
    m_content = next;
    if (fades) StudioFadeIn::run(m_content, contentMotion);
}

// Filled anew on each opening of the Select menu, so counts, sizes and check marks are those of
// the moment. Clearing first keeps the entries of the last opening from piling up.
void StaleCleanerView::fillSelectMenu(QMenu& menu) {
    menu.clear();
    StaleCleanerModel* model = &m_model;
    if (m_model.activeTab() == StaleCleanerTab::screenshots) {
        menu.addAction(formatted(QStringLiteral("Select All (%lld)"), {qint64(m_model.filteredScreenshots().size())}), this,
                       [model] { model->selectAllVisible(); });
        menu.addAction(localized(QStringLiteral("Select All Except Receipts")), this,
                       [model] { model->selectSafeEphemeralScreenshots(); });
        return;
    }
    menu.addAction(formatted(QStringLiteral("Select All (%lld)"), {qint64(m_model.visibleDownloadCount())}), this,
                   [model] { model->selectAllVisible(); });
    // Adds one group as a checkable entry with its title, file count and size. An empty group
    // stays in the menu but is disabled, unlike in the filter popover, where it is left out. The
    // lambda captures by reference and so must not be kept beyond this function; the action's own
    // closure holds copies.
    const auto toggle = [&](const QString& title, const std::vector<StaleDownloadItem>& items) {
        std::int64_t bytes = 0;
        for (const auto& item : items) bytes += item.size;
        const bool on = ForgottenDownloadsEngine::isGroupSelected(items, m_model.selectedDownloadIDs());
        QAction* action = menu.addAction(QStringLiteral("%1 · %2 · %3").arg(title).arg(qsizetype(items.size())).arg(Formatters::byteCount(bytes)));
        action->setCheckable(true);
        action->setChecked(on);
        action->setEnabled(!items.empty());
        // Qt has already flipped the action's check mark by the time triggered arrives, so the new
        // state is taken from the saved `on` and not from the action.
        connect(action, &QAction::triggered, this, [model, items, on] { model->setGroupSelected(items, !on); });
    };
    menu.addSection(localized(QStringLiteral("Suggestions")));
    for (DownloadQuickGroup group : StaleCleaner::allCases<DownloadQuickGroup>())
        toggle(StaleCleaner::title(group), m_model.quickGroupItems(group));
    menu.addSection(localized(QStringLiteral("File Type")));
    for (int index = 0; index < 5; ++index) {
        const auto category = DownloadStaleCategory(index);
        toggle(localized(DownloadClassification::toText(category)), m_model.categoryItems(category));
    }
}

// The left side has three forms: a summary with Deselect when something is selected, a Select menu
// when there are items but no selection, and a hint when the list is empty. The right side holds
// the size slider, Undo and the commands for the selection.
void StaleCleanerView::rebuildActionBar() {
    const bool downloads = m_model.activeTab() == StaleCleanerTab::downloads;
    // Counts only selected items that the current filters let through. The commands on this bar
    // for downloads use the same visible selection, so the number on the button matches the files
    // handed over.
    const auto [count, bytes] = m_model.visibleSelectionSummary();
    const std::size_t visible = m_model.visibleCount();
    // Made anew only when something it shows changed (a focus move does not).
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(downloads)
                            .arg(count)
                            .arg(bytes)
                            .arg(visible >= 1)
                            .arg(int(m_model.viewMode()))
                            .arg(gridCardSize())
                            .arg(qint64(m_model.undoHistory(m_model.activeTab()).size()))
                            .arg(m_model.isBusy());
    // As with the top bar, anything new the bar depends on has to go into the key. The number of
    // undo entries and the busy state are in it because they decide how Undo and the trash button
    // look.
    if (m_actionBar && key == m_actionBarKey) return;
    m_actionBarKey = key;
    auto* bar = new WorkflowActionBar;
    if (count >= 1) {
        // The summary and, beside it, Deselect.
        bar->leadingLabel()->hide();
        auto* summary = new QLabel(WorkflowSelectionSummary::text(count, bytes, localized(QStringLiteral("selected")),
                                                                  localized(QStringLiteral("selected"))));
        summary->setFont(AppTypography::system(12, QFont::Medium));
        summary->setStyleSheet(QStringLiteral("color:%1;").arg(ComponentPainter::color(SystemColors::primary()).name(QColor::HexArgb)));
        summary->setObjectName(QStringLiteral("staleCleanerSelectionSummary"));
        bar->addLeading(summary);
        auto* deselect = new QPushButton(localized(QStringLiteral("Deselect")));
        deselect->setFlat(true);
        // Clicking the button must not take the focus from the page, or the page's keys would stop
        // working. The Select button and the slider are set the same way.
        deselect->setFocusPolicy(Qt::NoFocus);
        connect(deselect, &QPushButton::clicked, this, [this] { m_model.deselectAllVisible(); });
        bar->addLeading(deselect);
    } else if (visible >= 1) {
        auto* select = new QPushButton(localized(QStringLiteral("Select")));
        select->setFocusPolicy(Qt::NoFocus);
        select->setFont(AppTypography::system(12));
        auto* menu = new QMenu(select);
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { fillSelectMenu(*menu); });
        select->setMenu(menu);
        bar->addLeading(select);
        // No text: the leading controls keep to the left.
        bar->leadingLabel()->hide();
    } else {
        bar->setLeadingText(localized(QStringLiteral("Trashed files can be put back with Undo")));
    }
    if (m_model.viewMode() == StudioViewMode::grid && visible >= 1 && count == 0) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(64, 240);
        // Set before valueChanged is connected, so building the bar does not write to the
        // settings. This matters for a size outside the range: a stored 300 puts the slider at 240
        // but stays 300 until the user moves it.
        slider->setValue(int(gridCardSize()));
        slider->setFixedWidth(96);
        slider->setToolTip(localized(QStringLiteral("Thumbnail size")));
        slider->setAccessibleName(localized(QStringLiteral("Thumbnail size")));
        slider->setFocusPolicy(Qt::NoFocus);
        connect(slider, &QSlider::valueChanged, this, [this](int value) { setGridCardSize(value); });
        bar->addTrailing(slider);
    }
    auto* undo = new WorkflowUndoButton(qint64(m_model.undoHistory(m_model.activeTab()).size()), m_model.isBusy(),
                                        [this] { m_model.undoLastAction(); });
    bar->addTrailing(undo);
    // Done after the button has been added to the bar, because showing a widget without a parent
    // would open it as a window of its own.
    undo->setVisible(undo->isShown());
    // Both commands fetch the selection when clicked, not when the bar is built. Trashing
    // downloads only asks for the review sheet, hence the three dots in the label.
    if (count >= 1 && downloads) {
        bar->addTrailing(new WorkflowToolbarButton({localized(QStringLiteral("Keep")), QStringLiteral("checkmark"), false,
                                                    localized(QStringLiteral("Keep these files and stop suggesting them (K)")),
                                                    std::nullopt, [this] { m_model.keepDownloads(m_model.visibleSelectedDownloads()); }}));
        bar->addTrailing(new WorkflowPrimaryButton({QStringLiteral("Move %1 to Trash…").arg(count), QStringLiteral("trash"), true,
                                                    m_model.isBusy(), std::nullopt,
                                                    [this] { m_model.requestTrashReview(m_model.visibleSelectedDownloads()); }}));
    } else if (count >= 1) {
        // Screenshots have no review sheet. The request goes to the model, which can put it to the
        // user through the question installed in the constructor.
        bar->addTrailing(new WorkflowPrimaryButton({QStringLiteral("Move %1 to Trash").arg(count), QStringLiteral("trash"), true,
                                                    m_model.isBusy(), std::nullopt, [this] { m_model.trashSelectedItems(); }}));
    }
    if (m_actionBar) {
        delete m_column->replaceWidget(m_actionBar, bar);
        m_actionBar->hide();
        m_actionBar->deleteLater();
    } else {
        m_column->addWidget(bar);
    }
    m_actionBar = bar;
}

// Asks without blocking: the method returns while the box is still open, and `proceed` runs later
// if the user agrees. While one question is up, another request is dropped and its `proceed` is
// never called.
void StaleCleanerView::askBeforeTrashingScreenshots(qint64 count, std::function<void()> proceed) {
    if (m_trashQuestion) return;
    const QString headline = count == 1 ? localized(QStringLiteral("Move 1 Screenshot to Trash?"))
                                        : formatted(QStringLiteral("Move %lld Screenshots to Trash?"), {count});
    // The headline in the body too: desktops draw no title on a sheet.
    auto* box = new QMessageBox(QMessageBox::Warning, headline, headline, QMessageBox::NoButton, this);
    box->setInformativeText(localized(QStringLiteral("You can put them back with Undo.")));
    QPushButton* move = box->addButton(localized(QStringLiteral("Move to Trash")), QMessageBox::DestructiveRole);
    // As the one button with the reject role, Cancel also answers Escape and the closing of the
    // box, so leaving it in any of these ways moves nothing.
    box->setDefaultButton(box->addButton(localized(QStringLiteral("Cancel")), QMessageBox::RejectRole));
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    m_trashQuestion = box;
    // finished arrives for each way of closing the box, and only a click on Move to Trash goes
    // ahead. The buttons are custom ones, so the clicked button is compared and not the result
    // code. The focus returns to the page in either case.
    connect(box, &QMessageBox::finished, this, [this, box, move, proceed = std::move(proceed)] {
        if (box->clickedButton() == move) proceed();
        setFocus(Qt::OtherFocusReason);
    });
    box->open();
}

// The model holds the request and the page only shows it. Nothing happens without a pending
// request or while a review is already open. The sheet gets its own copy of the items, so it does
// not depend on the request staying in the model.
void StaleCleanerView::showReviewSheet() {
    const auto& request = m_model.pendingTrashReview();
    if (!request || m_review) return;
    StaleCleanerModel* model = &m_model;
    // The sheet hands over the kept files first, then the ones to trash.
    auto* sheet = new DownloadTrashReviewSheet(
        request->items, [model](std::vector<StaleDownloadItem> items) { model->keepDownloads(items); },
        [model](std::vector<StaleDownloadItem> items) { model->confirmTrashReview({}, std::move(items)); }, this);
    sheet->setShownName([model](const QString& name) { return model->shownName(name); });
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_review = sheet;
    // Covers cancelling as well as confirming. A cancelled sheet leaves its request pending, and
    // it has to be cleared here; after a confirmation it may already be gone, hence the test.
    connect(sheet, &QDialog::finished, this, [model](int) {
        if (model->pendingTrashReview()) model->clearPendingTrashReview();
    });
    sheet->open();
}

// Opens the list of kept files, one sheet at a time. Restoring one file or all of them changes
// what may be suggested, so both callbacks scan the tab again; the restored path itself is not
// needed for that.
void StaleCleanerView::showIgnoredSheet() {
    if (m_ignoredSheet) return;
    StaleCleanerModel* model = &m_model;
    auto* sheet = new IgnoredDownloadsSheet(
        m_model.ignoredStore(), [model](const QString&) { model->rescanCurrentTab(false); },
        [model] { model->rescanCurrentTab(false); }, this);
    // Both have to be set before open(), because the sheet takes them when it is shown.
    sheet->shownName = [model](const QString& name) { return model->shownName(name); };
    sheet->shownPath = [model](const QString& path) { return model->shownPath(path); };
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_ignoredSheet = sheet;
    // Lowers the flag that the More menu raised, however the sheet was closed, so that the model
    // no longer counts it as showing.
    connect(sheet, &QDialog::finished, this, [model](int) { model->setShowingIgnoredSheet(false); });
    sheet->open();
}

// Returns true when the command belongs to this page, even if it had no effect, and false to let
// the caller look elsewhere. Undo during a running operation is such a case: it is ignored but
// still counts as taken.
bool StaleCleanerView::performMenuCommand(const QString& identifier) {
    if (identifier == QLatin1String("edit.undo")) {
        if (!m_model.isBusy()) m_model.undoLastAction();
        return true;
    }
    // As the page's own Delete: the selection or the focused item, the
    // downloads through their review sheet.
    if (identifier == QLatin1String("file.trash")) {
        m_model.trashSelectedOrFocused();
        return true;
    }
    return false;
}

bool StaleCleanerView::event(QEvent* event) {
    // The page's own Ctrl keys win over the window's menu shortcuts (the
    // Edit menu's Undo, Select All ...) while the page holds the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        // Qt sends ShortcutOverride to the focused widget before it tries shortcuts. Accepting it
        // makes the key arrive as an ordinary press in keyPressEvent().
        auto* press = static_cast<QKeyEvent*>(event);
        const auto modifiers = press->modifiers() & ~Qt::KeypadModifier;
        // Ctrl+Z is Edit ▸ Undo's, which undoes the tab's newest entry
        // wherever the focus is.
        static const QList<int> keys{Qt::Key_R, Qt::Key_A, Qt::Key_D, Qt::Key_I,
                                     Qt::Key_Y, Qt::Key_BracketLeft, Qt::Key_P, Qt::Key_Backspace, Qt::Key_Delete,
                                     Qt::Key_Return, Qt::Key_Enter};
        // Tests for Ctrl among the modifiers and not for Ctrl alone, so combinations such as
        // Ctrl+Shift+P are claimed too. Keys outside the list go on to the menus as usual.
        if ((modifiers & Qt::ControlModifier) && keys.contains(press->key())) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Ctrl+R is taken here and only without other modifiers; the rest goes to the model, which decides
// by tab state what a key means. What the model declines is passed to QWidget, which leaves the
// event to the parent widgets.
void StaleCleanerView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier) {
        m_model.rescanCurrentTab(true);
        return;
    }
    const bool handled =
        m_model.handleKey({event->key(), event->text(), event->modifiers(), event->isAutoRepeat()});
    if (!handled) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A handled key may have moved the focus to a row out of view, so the list scrolls to it. On a
    // state screen there is no items view, and without a focused row there is nothing to scroll
    // to.
    if (m_items) {
        if (const auto row = m_model.focusedRow()) m_items->scrollToRow(int(*row));
    }
}
