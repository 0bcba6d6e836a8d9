#include "studio/origins/OriginsPage.h"

#include "studio/canvas/HomeOriginFolderCard.h"
#include "components/ActivitySpinner.h"
#include "components/DesignTokens.h"
#include "components/Formatters.h"
#include "components/PlatformFlags.h"
#include "components/StatusStateView.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "components/FileManagerReveal.h"
#include "prefs/clipboard/SafeClipboard.h"
#include "origins/OriginsStore.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "components/StudioInspectorButtons.h"
#include "components/StudioAnimation.h"
#include "components/StudioViewModePicker.h"
#include "components/StudioFadeIn.h"
#include "components/StudioWorkflowTopBar.h"
#include "studio/window/StudioCentreView.h"
#include "previews/QuickLookCoordinator.h"
#include "studio/window/StudioWindowContext.h"
#include "studio/origins/OriginsDrillDownView.h"
#include "studio/origins/OriginsScreenState.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString filesText(qint64 count)
{
    return count == 1 ? say("1 file") : StringTable::formatted(QStringLiteral("%lld files"), {count});
}

QString trimmedLower(const QString& text)
{
    QString query = text;
    while (!query.isEmpty() && (query.front() == u' ' || query.front() == u'\t')) query.remove(0, 1);
    while (!query.isEmpty() && (query.back() == u' ' || query.back() == u'\t')) query.chop(1);
    return query.toLower();
}

struct SortEntry {
    const char* label;
    StudioSortOrder order;
};
const SortEntry sortEntries[] = {{"Date (Newest)", StudioSortOrder::dateDesc}, {"Date (Oldest)", StudioSortOrder::dateAsc},
                                 {nullptr, StudioSortOrder::relevance},        {"Name (A–Z)", StudioSortOrder::nameAsc},
                                 {"Name (Z–A)", StudioSortOrder::nameDesc},    {nullptr, StudioSortOrder::relevance},
                                 {"Size (Largest)", StudioSortOrder::sizeDesc}, {"Size (Smallest)", StudioSortOrder::sizeAsc}};

QString sortLabel(StudioSortOrder order)
{
    for (const SortEntry& entry : sortEntries)
        if (entry.label && entry.order == order) return say(entry.label);
    return say("Relevance");
}

} // namespace

OriginsPage::OriginsPage(StudioWindowContext& context, OriginsStore& store, PrivacyShieldStore& shield,
                         std::function<QStringList()> roots, QWidget* parent)
    : QWidget(parent), m_context(context), m_search(context.search), m_store(store), m_shield(shield),
      m_roots(std::move(roots)), m_state(new OriginsScreenState(context.search, store, shield, this))
{
    setObjectName(QStringLiteral("originsPage"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(say("Origins"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The top bar's two slots: the filter in the middle, the controls trailing.
    m_column = column;
    m_center = new QWidget(this);
    auto* centre = new QHBoxLayout(m_center);
    centre->setContentsMargins(0, 0, 0, 0);
    m_trailing = new QWidget(this);
    auto* head = new QHBoxLayout(m_trailing);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    m_title = new QLabel(this);
    m_title->hide();
    m_title->setTextFormat(Qt::PlainText);
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() + 2);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_subtitle = new QLabel(this);
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->hide();
    m_filter = new QLineEdit;
    m_filter->setClearButtonEnabled(true);
    m_filter->setMinimumWidth(120);
    m_filter->setMaximumWidth(200);
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_updatingFilter) return;
        if (m_state->selectedSource) {
            m_state->drillFilterText = text;
            m_state->syncWorkflowRows();
            rebuildFiles();
        } else {
            m_state->overviewFilterText = text;
            rebuildOverview();
        }
        updateHeader();
    });
    m_filter->setFixedHeight(28);
    centre->addWidget(m_filter);
    m_sort = new QToolButton;
    m_sort->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_sort);
    menu->addSection(say("Sort Files"));
    for (const SortEntry& entry : sortEntries) {
        if (!entry.label) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(say(entry.label));
        action->setCheckable(true);
        const StudioSortOrder order = entry.order;
        connect(action, &QAction::triggered, this, [this, order] {
            if (m_search.sortOrder() != order) m_search.setSortOrder(order);
            m_state->syncWorkflowRows();
            rebuildFiles();
            updateHeader();
        });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const QString current = sortLabel(m_search.sortOrder());
        for (QAction* action : menu->actions())
            if (action->isCheckable()) action->setChecked(action->text() == current);
    });
    m_sort->setMenu(menu);
    m_viewMode = new StudioViewModePicker(
        m_search.viewMode(), {StudioViewMode::grid, StudioViewMode::list, StudioViewMode::columns, StudioViewMode::gallery},
        30, 24, 11.5);
    connect(m_viewMode, &StudioViewModePicker::viewModeChosen, this, [this](StudioViewMode mode) {
        if (m_search.viewMode() != mode) m_search.setViewMode(mode);
    });
    head->addWidget(m_viewMode);
    head->addWidget(m_sort);
    m_previewToggle = new StudioInspectorToggleButton(m_search.showsPreview(), say("Preview pane (⇧⌘P)"));
    connect(m_previewToggle, &StudioInspectorToggleButton::presentedChanged, this,
            [this](bool shown) { m_search.setShowsPreview(shown); });
    head->addWidget(m_previewToggle);
    m_refresh = new StudioRefreshButton(say("Refresh Origins (⌘R)"), [this] { m_state->refreshOrigins(m_roots()); });
    head->addWidget(m_refresh);
    m_cancelScan = new QToolButton;
    m_cancelScan->setAutoRaise(true);
    m_cancelScan->setFixedSize(36, 32);
    m_cancelScan->setToolTip(say("Cancel scanning origins"));
    m_cancelScan->setAccessibleName(say("Cancel scanning origins"));
    auto* spinnerRow = new QHBoxLayout(m_cancelScan);
    spinnerRow->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new ActivitySpinner(ActivitySpinner::Size::small);
    spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    spinnerRow->addWidget(spinner, 0, Qt::AlignCenter);
    connect(m_cancelScan, &QToolButton::clicked, this, [this] { m_store.cancelScan(); });
    head->addWidget(m_cancelScan);

    m_pages = new QStackedLayout;
    column->addLayout(m_pages, 1);

    m_loading = new QWidget;
    auto* loading = new QVBoxLayout(m_loading);
    loading->addStretch(1);
    loading->addWidget(new ActivitySpinner(ActivitySpinner::Size::regular), 0, Qt::AlignHCenter);
    auto* loadingText = new QLabel(say("Discovering file origins across web, messaging, and apps…"));
    loadingText->setAlignment(Qt::AlignHCenter);
    loading->addSpacing(12);
    loading->addWidget(loadingText);
    loading->addStretch(1);
    m_pages->addWidget(m_loading);

    m_emptyHolder = new QWidget;
    m_emptyLayout = new QVBoxLayout(m_emptyHolder);
    m_pages->addWidget(m_emptyHolder);

    m_noMatch = new QLabel;
    m_noMatch->setTextFormat(Qt::PlainText);
    m_noMatch->setAlignment(Qt::AlignCenter);
    m_noMatch->setContentsMargins(40, 40, 40, 40);
    m_pages->addWidget(m_noMatch);

    m_overviewScroll = new QScrollArea;
    m_overviewScroll->setWidgetResizable(true);
    m_overviewScroll->setFrameShape(QFrame::NoFrame);
    m_overviewScroll->viewport()->setAutoFillBackground(false);
    m_pages->addWidget(m_overviewScroll);

    m_drill = new OriginsDrillDownView(m_context, *m_state, m_shield);
    connect(m_drill, &OriginsDrillDownView::filtersCleared, this, [this] { updateHeader(); });
    for (QWidget* target : m_drill->keyTargets()) target->installEventFilter(this);
    m_pages->addWidget(m_drill);
    toast = [](const QString& message, const QString& icon) { ToastManager::shared().show(message, icon); };

    connect(&m_store, &OriginsStore::clustersChanged, this, [this] {
        if (m_state->selectedSource) m_state->refreshLiveItems();
        else openRequestedSource();
        rebuild();
    });
    connect(&m_store, &OriginsStore::isScanningChanged, this, &OriginsPage::rebuild);
    connect(&m_store, &OriginsStore::stateChanged, this, &OriginsPage::updateHeader);
    connect(&m_shield, &PrivacyShieldStore::isActiveChanged, this, [this] {
        if (m_state->selectedSource) m_state->refreshLiveItems();
        rebuild();
    });
    connect(m_state, &OriginsScreenState::liveItemsChanged, this, [this] {
        rebuildFiles();
        updateHeader();
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        updateHeader();
        update();
    });
    connect(&m_search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        if (field == F::viewMode) {
            m_viewMode->setViewMode(m_search.viewMode());
            // The folder limits the rows only in the columns.
            if (m_state->selectedSource) m_state->syncWorkflowRows();
            updateHeader();
        } else if (field == F::showsPreview) {
            m_previewToggle->setPresented(m_search.showsPreview());
        } else if (field == F::showsSidebar || field == F::isFullScreen) {
            rebuildTopBar();
        } else if (field == F::sortOrder && m_state->selectedSource) {
            m_state->syncWorkflowRows();
            rebuildFiles();
            updateHeader();
        }
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) applicationActivated();
    });
    // "-debugStudioLog YES": what the page shows and where its cards are,
    // for the end-to-end checks that click them; written when it changes.
    if (DebugLogSwitches::studioRows()) {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            if (!isVisible()) return;
            QStringList cards;
            for (HomeOriginFolderCard* card : m_cards)
                if (card->isVisible()) {
                    const QPoint centre = card->mapToGlobal(card->rect().center());
                    cards << QStringLiteral("%1@%2,%3").arg(card->property("sourceID").toString()).arg(centre.x()).arg(centre.y());
                }
            const QString line =
                QStringLiteral("debug: origins: page=%1 source=%2 rows=%3 content=%4 cards: %5")
                    .arg(m_page, m_state->selectedSource ? m_state->selectedSource->id : QStringLiteral("-"))
                    .arg(m_state->selectedSource ? qint64(m_state->activeVisibleRows().size()) : 0)
                    .arg(m_state->selectedSource ? m_drill->contentName() : QStringLiteral("-"), cards.join(QStringLiteral("; ")));
            if (line == m_lastLog) return;
            m_lastLog = line;
            AppLog::shared().write(line);
        });
        timer->start(400);
    }
    rebuild();
}

void OriginsPage::syncInnerBack()
{
    if (!m_state->selectedSource) {
        m_search.workflowInnerBack = nullptr;
        return;
    }
    // The window's back button: first the filter, then out of the source.
    QPointer<OriginsPage> self(this);
    m_search.workflowInnerBack = [self] {
        if (!self) return;
        if (!self->m_state->drillFilterText.isEmpty()) {
            self->m_state->drillFilterText.clear();
            self->m_state->syncWorkflowRows();
            self->rebuildFiles();
            self->updateHeader();
            return;
        }
        self->m_state->backToOrigins();
        self->rebuild();
        self->syncInnerBack();
    };
}

void OriginsPage::openRequestedSource()
{
    // A source the section names before its cluster exists opens with the
    // first change of the store that brings it.
    if (m_state->selectedSource) return;
    const std::optional<QString> name = m_search.navSection().sourceName();
    if (m_search.navSection().kind() != StudioNavSection::Kind::sources || !name || name->isEmpty()) return;
    for (const DiscoveredSourceCluster& cluster : m_store.clusters())
        if (cluster.source.id.compare(*name, Qt::CaseInsensitive) == 0 ||
            cluster.source.title.contains(*name, Qt::CaseInsensitive)) {
            m_state->selectedSource = cluster.source;
            m_state->drillFilterText.clear();
            m_state->selectedFolder.reset();
            m_state->refreshLiveItems();
            syncInnerBack();
            return;
        }
}

void OriginsPage::applicationActivated()
{
    m_store.pruneMissingFiles();
    m_store.refreshIfNeeded(m_roots(), m_shield.isActive());
}

void OriginsPage::quickLookRow(const ResultRow& row)
{
    if (row.url.isEmpty()) return;
    QuickLookCoordinator& coordinator = QuickLookCoordinator::shared();
    coordinator.setCurrent(row.url, row);
    coordinator.showPanel(row);
}

OriginsPage::~OriginsPage() = default;

QString OriginsPage::sourcesText(int count)
{
    return count == 1 ? say("1 source") : StringTable::formatted(QStringLiteral("%lld sources"), {qint64(count)});
}

void OriginsPage::setSection(const StudioNavSection& section)
{
    const std::optional<QString> name = section.sourceName();
    if (!name || name->isEmpty()) {
        if (m_state->selectedSource) {
            m_state->selectedSource.reset();
            m_state->drillFilterText.clear();
            m_state->selectedFolder.reset();
            m_state->clearLiveItems();
        }
        rebuild();
        syncInnerBack();
        return;
    }
    const QList<DiscoveredSourceCluster>& clusters = m_store.clusters();
    const DiscoveredSourceCluster* found = nullptr;
    for (const DiscoveredSourceCluster& cluster : clusters)
        if (cluster.source.id.compare(*name, Qt::CaseInsensitive) == 0) {
            found = &cluster;
            break;
        }
    if (!found)
        for (const DiscoveredSourceCluster& cluster : clusters)
            if (cluster.source.title.contains(*name, Qt::CaseInsensitive)) {
                found = &cluster;
                break;
            }
    if (found && (!m_state->selectedSource || m_state->selectedSource->id != found->source.id)) {
        m_state->selectedSource = found->source;
        m_state->drillFilterText.clear();
        m_state->selectedFolder.reset();
        m_state->refreshLiveItems();
    }
    rebuild();
    syncInnerBack();
}

void OriginsPage::openSource(const DiscoveredSource& source)
{
    m_state->selectedSource = source;
    m_state->drillFilterText.clear();
    m_state->selectedFolder.reset();
    m_search.setNavSection(StudioNavSection::sources(source.id));
    m_state->refreshLiveItems();
    rebuild();
    syncInnerBack();
}

QList<DiscoveredSourceCluster> OriginsPage::displayedClusters() const
{
    const QString query = trimmedLower(m_state->overviewFilterText);
    if (query.isEmpty()) return m_store.clusters();
    QList<DiscoveredSourceCluster> shown;
    for (const DiscoveredSourceCluster& cluster : m_store.clusters())
        if (cluster.source.title.contains(query, Qt::CaseInsensitive) ||
            cluster.source.subtitle.contains(query, Qt::CaseInsensitive) ||
            cluster.source.id.contains(query, Qt::CaseInsensitive))
            shown << cluster;
    return shown;
}

QString OriginsPage::pageName() const { return m_page; }

QStringList OriginsPage::sectionTitles() const { return m_sectionTitles; }

QString OriginsPage::subtitleText() const { return m_subtitle->text(); }

void OriginsPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_store.pruneMissingFiles();
    syncInnerBack();
    m_store.refreshIfNeeded(m_roots(), m_shield.isActive());
    // The page takes the keyboard as it opens, so its keys (Ctrl+R, the row
    // keys, Escape) work without a click first; a control of its own keeps it.
    if (QWidget* focus = QApplication::focusWidget(); !focus || !isAncestorOf(focus)) setFocus(Qt::OtherFocusReason);
}

void OriginsPage::rebuild()
{
    const QString before = m_page;
    const bool drill = m_state->selectedSource.has_value();
    if (m_store.isScanning() && m_store.clusters().isEmpty()) m_page = QStringLiteral("loading");
    else if (drill) m_page = QStringLiteral("drill");
    else if (m_state->totalFileCount() == 0 && !m_store.isScanning()) m_page = QStringLiteral("empty");
    else if (displayedClusters().isEmpty()) m_page = QStringLiteral("nomatch");
    else m_page = QStringLiteral("overview");

    if (m_page == QLatin1String("empty")) {
        while (QLayoutItem* item = m_emptyLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        StatusState empty;
        empty.isProminentAction = true;
        empty.action = [this] { m_state->refreshOrigins(m_roots()); };
        const QString message = say("Files from web browsers, messaging apps (AirDrop, Slack, Messages), and local "
                                   "applications will appear here automatically, dynamically clustered by origin.");
        if (m_store.scanFailed()) {
            empty.symbol = QStringLiteral("exclamationmark.triangle");
            empty.title = say("Origins Scan Incomplete");
            // A refusal for heat says so; other failures are about the folders.
            empty.message = m_store.scanErrors() == QStringList{OriginsStore::thermalRefusalText()}
                                ? OriginsStore::thermalRefusalText()
                                : say("One or more folders could not be scanned due to missing permissions or "
                                     "unavailable paths.");
            empty.actionTitle = say("Try Scanning Again");
        } else if (!m_store.lastScanDate()) {
            empty.symbol = QStringLiteral("tray.2");
            empty.title = say("Origins");
            empty.message = message;
            empty.actionTitle = say("Scan Origins");
        } else {
            empty.symbol = QStringLiteral("tray.2");
            empty.title = say("No Origins Discovered");
            empty.message = message;
            empty.actionTitle = say("Scan Again");
        }
        m_emptyLayout->addWidget(new StatusStateView(empty));
    }
    if (m_page == QLatin1String("nomatch"))
        m_noMatch->setText(StringTable::formatted(QStringLiteral("No sources match “%@”"), {m_state->overviewFilterText}));
    if (m_page == QLatin1String("overview")) rebuildOverview();
    if (m_page == QLatin1String("drill")) rebuildFiles();

    QWidget* shown = m_page == QLatin1String("loading")   ? m_loading
                     : m_page == QLatin1String("empty")   ? m_emptyHolder
                     : m_page == QLatin1String("nomatch") ? static_cast<QWidget*>(m_noMatch)
                     : m_page == QLatin1String("drill")   ? static_cast<QWidget*>(m_drill)
                                                          : m_overviewScroll;
    QWidget* leaving = m_pages->currentWidget();
    const bool changed = leaving != shown;
    // Each page fades in when it takes over, and the one being left fades out
    // over the same place.
    if (changed && isVisible()) {
        const MotionSpec motion = StudioAnimation::easeInOutFor(0.15, PlatformFlags::shared().reduceMotion());
        StudioFadeIn::fadeOutPicture(leaving, motion);
        m_pages->setCurrentWidget(shown);
        StudioFadeIn::run(shown, motion);
    } else {
        m_pages->setCurrentWidget(shown);
    }
    updateHeader();
    // Opening a source hands the keys to its files (the card that was
    // clicked is gone), unless the user is typing in the filter.
    if (m_page == QLatin1String("drill") && before != m_page && !m_filter->hasFocus() && isVisible())
        QTimer::singleShot(0, this, [this] {
            if (m_page == QLatin1String("drill") && !m_filter->hasFocus()) setFocus(Qt::OtherFocusReason);
        });
}

void OriginsPage::rebuildOverview()
{
    const QList<DiscoveredSourceCluster> shown = displayedClusters();
    if (shown.isEmpty() && !m_state->selectedSource && m_state->totalFileCount() > 0) {
        m_page = QStringLiteral("nomatch");
        m_noMatch->setText(StringTable::formatted(QStringLiteral("No sources match “%@”"), {m_state->overviewFilterText}));
        m_pages->setCurrentWidget(m_noMatch);
        return;
    }
    if (!m_state->selectedSource && !shown.isEmpty() && m_page == QLatin1String("nomatch")) {
        m_page = QStringLiteral("overview");
        m_pages->setCurrentWidget(m_overviewScroll);
    }
    m_cards.clear();
    m_sectionTitles.clear();
    auto* overview = new QWidget;
    auto* column = new QVBoxLayout(overview);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(28);
    struct Section {
        const char* title;
        std::function<bool(const DiscoveredSource&)> holds;
        bool countsFewer;
    };
    const Section sections[] = {
        {"From the Web", [](const DiscoveredSource& s) { return s.category == SourceCategory::web && !s.isOther; }, false},
        {"Transfers & Messaging",
         [](const DiscoveredSource& s) { return s.category == SourceCategory::messaging && !s.isOther; }, false},
        {"From Mac Apps", [](const DiscoveredSource& s) { return s.category == SourceCategory::local && !s.isOther; }, false},
        {"Everything Else", [](const DiscoveredSource& s) { return s.isOther || s.category == SourceCategory::other; }, true},
    };
    const int available = std::max(1, m_overviewScroll->viewport()->width() - 48);
    const int perRow = std::max(1, (available + 12) / (154 + 12));
    for (const Section& section : sections) {
        QList<DiscoveredSourceCluster> members;
        for (const DiscoveredSourceCluster& cluster : shown)
            if (section.holds(cluster.source)) members << cluster;
        if (members.isEmpty()) continue;
        m_sectionTitles << say(section.title);
        auto* block = new QVBoxLayout;
        block->setSpacing(12);
        auto* heading = new QHBoxLayout;
        auto* title = new QLabel(say(section.title).toUpper());
        title->setTextFormat(Qt::PlainText);
        QFont small = title->font();
        small.setPointSizeF(std::max(7.0, small.pointSizeF() - 1));
        small.setWeight(QFont::DemiBold);
        title->setFont(small);
        QPalette secondary = title->palette();
        secondary.setColor(QPalette::WindowText, Tokens::tokenTextSection().current());
        title->setPalette(secondary);
        heading->addWidget(title);
        heading->addStretch(1);
        auto* count = new QLabel(section.countsFewer ? say("Sources with fewer than 5 files") : sourcesText(int(members.size())));
        count->setTextFormat(Qt::PlainText);
        count->setFont(small);
        count->setPalette(secondary);
        heading->addWidget(count);
        block->addLayout(heading);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(16);
        int index = 0;
        for (const DiscoveredSourceCluster& cluster : members) {
            const QList<SourceFileItem> items = m_state->privacyFiltered(cluster.items);
            qint64 bytes = 0;
            for (const SourceFileItem& item : items) bytes += item.size;
            const QStringList previews = m_shield.isActive() ? QStringList() : OriginsStore::previewURLs(items, 3);
            const DiscoveredSource source = cluster.source;
            auto* card = new HomeOriginFolderCard(cluster, items.size(), bytes, previews,
                                                  [this, source] { QMetaObject::invokeMethod(this, [this, source] { openSource(source); }, Qt::QueuedConnection); });
            card->setProperty("sourceID", source.id);
            card->setMinimumWidth(140);
            card->setMaximumWidth(168);
            grid->addWidget(card, index / perRow, index % perRow, Qt::AlignTop | Qt::AlignLeft);
            m_cards << card;
            ++index;
        }
        grid->setColumnStretch(perRow, 1);
        block->addLayout(grid);
        column->addLayout(block);
    }
    column->addStretch(1);
    m_overviewScroll->setWidget(overview);
    // The page paints its own canvas behind the cards.
    overview->setAutoFillBackground(false);
    m_overview = overview;
}

void OriginsPage::rebuildFiles()
{
    if (m_state->selectedSource) m_drill->reload();
}

void OriginsPage::updateHeader()
{
    const bool drill = m_state->selectedSource.has_value();
    m_sort->setVisible(drill);
    m_viewMode->setVisible(drill);
    m_previewToggle->setVisible(drill);
    m_title->setText(drill ? m_state->selectedSource->title : say("Origins"));
    if (m_store.isScanning()) {
        m_subtitle->setText(say("Scanning origins…"));
    } else if (drill) {
        m_subtitle->setText(filesText(qint64(m_state->activeVisibleRows().size())));
    } else {
        const qint64 total = m_state->totalFileCount();
        m_subtitle->setText(total < 1 ? QString() : StringTable::formatted(QStringLiteral("%lld files"), {total}));
    }
    const QString placeholder =
        drill ? StringTable::formatted(QStringLiteral("Filter in %@…"), {m_state->selectedSource->title}) : say("Filter sources…");
    m_filter->setPlaceholderText(placeholder);
    const QString text = drill ? m_state->drillFilterText : m_state->overviewFilterText;
    if (m_filter->text() != text) {
        m_updatingFilter = true;
        m_filter->setText(text);
        m_updatingFilter = false;
    }
    m_sort->setText(m_search.sortOrder() == StudioSortOrder::relevance ? QStringLiteral("↕")
                    : (m_search.sortOrder() == StudioSortOrder::dateAsc || m_search.sortOrder() == StudioSortOrder::sizeAsc ||
                       m_search.sortOrder() == StudioSortOrder::nameDesc)
                        ? QStringLiteral("↑")
                        : QStringLiteral("↓"));
    m_sort->setToolTip(StringTable::formatted(QStringLiteral("Sort: %@"), {sortLabel(m_search.sortOrder())}));
    m_refresh->setVisible(!m_store.isScanning());
    m_cancelScan->setVisible(m_store.isScanning());
    // A capsule on the search fill, in the current appearance.
    const QString fill = Tokens::tokenSearch().current().name(QColor::HexArgb);
    const QString sheet = QStringLiteral("QLineEdit { background: %1; border: none; border-radius: 14px; padding: 0 10px; }").arg(fill);
    if (m_filter->styleSheet() != sheet) m_filter->setStyleSheet(sheet);
    // Overview 120…200 wide, the drill-down 100…180.
    m_filter->setMinimumWidth(drill ? 100 : 120);
    m_filter->setMaximumWidth(drill ? 180 : 200);
    rebuildTopBar();
}

void OriginsPage::rebuildTopBar()
{
    const bool drill = m_state->selectedSource.has_value();
    WorkflowTopBarContent content;
    content.showsSidebar = m_search.showsSidebar();
    content.isFullScreen = m_search.isFullScreen();
    SearchModel& search = m_search;
    content.onToggleSidebar = [&search] { search.setShowsSidebar(!search.showsSidebar()); };
    if (drill) {
        QPointer<OriginsPage> self(this);
        content.onClose = [self] {
            if (!self) return;
            self->m_state->backToOrigins();
            self->rebuild();
            self->syncInnerBack();
        };
        content.backTitle = say("Origins");
        content.icon = m_state->selectedSource->icon;
        content.title = m_state->selectedSource->title;
    } else {
        content.onClose = [&search] { StudioCentreView::pageBack(search); };
        content.icon = QStringLiteral("tray.2");
        content.title = say("Origins");
    }
    if (!m_store.isScanning() && !m_subtitle->text().isEmpty()) content.subtitle = m_subtitle->text();
    content.isScanning = m_store.isScanning();
    content.scanMessage = say("Scanning origins…");
    const QString key = QStringList{drill ? QStringLiteral("1") : QStringLiteral("0"), content.icon, content.title,
                                    content.subtitle.value_or(QString()), content.isScanning ? QStringLiteral("1") : QString(),
                                    content.showsSidebar ? QStringLiteral("1") : QString(),
                                    content.isFullScreen ? QStringLiteral("1") : QString()}
                            .join(u'|');
    if (m_topBar && key == m_topBarKey) return;
    m_topBarKey = key;
    // The slots outlive the bar they sit in.
    const bool filterFocused = m_filter->hasFocus();
    m_center->setParent(this);
    m_trailing->setParent(this);
    auto* bar = new StudioWorkflowTopBar(content, m_center, m_trailing);
    bar->setObjectName(QStringLiteral("originsTopBar"));
    if (m_topBar) {
        m_topBar->hide();
        m_topBar->deleteLater();
    }
    m_topBar = bar;
    m_column->insertWidget(0, bar);
    m_center->show();
    m_trailing->show();
    if (filterFocused) m_filter->setFocus();
}

bool OriginsPage::handleRowKey(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    // Shift+Ctrl+P on every page.
    if (key == Qt::Key_P && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_search.setShowsPreview(!m_search.showsPreview());
        return true;
    }
    if (!m_state->selectedSource) return false;
    const bool grid = m_search.viewMode() == StudioViewMode::grid;
    if (mods == Qt::NoModifier && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)) {
        if (m_state->activeVisibleRows().empty()) return false;
        const bool sideways = key == Qt::Key_Left || key == Qt::Key_Right;
        if (sideways && !grid) return false;
        const int across = grid ? int(std::max<std::int64_t>(1, m_search.columns())) : 1;
        const int step = key == Qt::Key_Down ? across : key == Qt::Key_Up ? -across : key == Qt::Key_Right ? 1 : -1;
        m_search.move(step);
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool space = key == Qt::Key_Space && mods == Qt::NoModifier;
    const bool plainEnter = enter && mods == Qt::NoModifier;
    const bool revealKey = enter && mods == Qt::ControlModifier;
    const bool copyKey = key == Qt::Key_C && mods == Qt::ControlModifier;
    if (!plainEnter && !revealKey && !copyKey && !space) return false;
    const auto row = m_state->selectedRow();
    if (!row) return false;
    if (row->url.isEmpty()) return true;
    if (space) {
        quickLookRow(*row);
    } else if (plainEnter) {
        m_search.open(*row);
    } else if (revealKey) {
        FileManagerReveal::show({row->url});
    } else {
        const bool shield = m_shield.isActive();
        SafeClipboard::copy(row->url, shield);
        toast(shield ? say("Copied path (transient)") : say("Copied path"), QStringLiteral("link"));
    }
    return true;
}

bool OriginsPage::event(QEvent* event)
{
    // Ctrl+C is a main-menu key too: the page claims it while a source is open.
    if (event->type() == QEvent::ShortcutOverride && m_state->selectedSource) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            !m_filter->hasFocus()) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool OriginsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The drill-down's views: Ctrl+C is the page's while a source is open,
    // and the row keys come first.
    if (event->type() == QEvent::ShortcutOverride && m_state->selectedSource) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_C && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
            event->accept();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleRowKey(key->key(), key->modifiers())) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OriginsPage::keyPressEvent(QKeyEvent* event)
{
    if (!m_filter->hasFocus() && handleRowKey(event->key(), event->modifiers())) return;
    if (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier) {
        m_state->refreshOrigins(m_roots());
        return;
    }
    // Escape steps back: the filter first, then out of the source.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (!m_filter->text().isEmpty()) {
            m_filter->clear();
            return;
        }
        if (m_state->selectedSource) {
            m_state->backToOrigins();
            rebuild();
            syncInnerBack();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void OriginsPage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::tokenBg().current());
}
