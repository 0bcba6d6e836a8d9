// CollectionBinCanvas: see CollectionBinCanvas.h.
#include "studio/canvas/CollectionBinCanvas.h"

#include "studio/canvas/CanvasPlaceholderView.h"
#include "studio/canvas/CardGridView.h"
#include "studio/canvas/CollectionBinColumnsView.h"
#include "collections/CollectionsStore.h"
#include "components/PlatformFlags.h"
#include "components/StringTable.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/window/StudioWindowContext.h"

#include <QMenu>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// Switches one stacked layout between a placeholder, the column view, the card grid and a list for
// the collection whose id is in m_id. Store, privacy, search and appearance changes all go through
// scheduleRefresh(), which folds them into one refresh() on a later turn, or marks the page stale
// while it is hidden. refresh() looks the collection up again, takes its rows from the window's
// search model, asks CollectionBinRules for the page and fills that view. Removal goes the other
// way: the menu changes the store and runs the search again.
CollectionBinCanvas::CollectionBinCanvas(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("collectionBinCanvas"));
    m_stack = new QStackedLayout(this);

    // A fixed host keeps the placeholder's place in the stack while showPlaceholder() swaps the
    // view inside it. As the first widget added it is also the stack's current one, blank until
    // the first refresh().
    m_placeholderHost = new QWidget;
    auto* placeholderLayout = new QVBoxLayout(m_placeholderHost);
    placeholderLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_placeholderHost);

    m_columns = new CollectionBinColumnsView(m_context);
    m_columns->setMenuExtender([this](QMenu& menu, const ResultRow& row) { addCardMenuItems(menu, row); });
    m_stack->addWidget(m_columns);

    m_grid = new CardGridView(m_context);
    m_grid->setObjectName(QStringLiteral("binGrid"));
    // The grid's cards carry the result menu, which starts with "Remove from
    // Collection" in a bin: no second removal here.
    m_stack->addWidget(m_grid);


    connect(&CollectionsStore::shared(), &CollectionsStore::collectionsChanged, this, [this] { scheduleRefresh(); });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, this, [this] { scheduleRefresh(); });
    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        // Just the fields that can change the rows or the choice of page. Selection changes are
        // left out, since the column view listens for those itself.
        switch (field) {
        case F::navSection: case F::query: case F::viewMode: case F::sortOrder: case F::activeKind:
        case F::filter: case F::results: case F::workflowRows: case F::columnNavigationRows:
            scheduleRefresh();
            break;
        default: break;
        }
    });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        // The placeholder's content holds a colour taken when it was built, so the same texts must
        // still lead to a new view. Clearing the key forces that.
        m_placeholderKey.clear();
        scheduleRefresh();
    });
}

// Refreshes at once, even while hidden, so page() is right as soon as this returns.
void CollectionBinCanvas::showCollection(const QUuid& id)
{
    m_id = id;
    refresh();
}

// m_placeholder stays set after another page takes over, so the page decides whether it counts as
// shown.
CanvasPlaceholderView* CollectionBinCanvas::placeholder() const
{
    const bool shows = m_page == CollectionBinRules::Page::missing || m_page == CollectionBinRules::Page::empty;
    return shows ? m_placeholder : nullptr;
}

void CollectionBinCanvas::scheduleRefresh()
{
    // A hidden page catches up when it is shown.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // Several changes in one turn share a single timer. A direct refresh() clears the flag, and
    // the timer then finds nothing left to do.
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void CollectionBinCanvas::refresh()
{
    using CollectionBinRules::Page;
    m_refreshPending = false;
    m_stale = false;
    const CollectionsStore& store = CollectionsStore::shared();
    // Looked up by id each time, as the collection may have been deleted since the last refresh. A
    // null result must give Page::missing, because the empty and columns pages dereference the
    // pointer.
    const ProjectCollection* collection = store.collection(m_id);
    SearchModel& search = m_context.search;
    // The model's rows are the collection's only while its section is shown.
    const auto sectionID = search.navSection().binID();
    const bool showsThisBin =
        search.navSection().kind() == StudioNavSection::Kind::bin && sectionID && *sectionID == m_id;
    // While the window is on another section, the model's rows belong to that section, so this
    // collection is treated as having none.
    std::vector<ResultRow> rows = collection && showsThisBin ? search.currentRows() : std::vector<ResultRow>{};
    m_page = CollectionBinRules::page(collection != nullptr, !rows.empty(), search.viewMode());

    switch (m_page) {
    case Page::missing: showPlaceholder(CollectionBinRules::missingCollection(), true); break;
    case Page::empty:
        showPlaceholder(
            CollectionBinRules::emptyCollection(collection->name, CollectionBinRules::hasActiveFilter(search.query())),
            false);
        break;
    case Page::columns:
        m_stack->setCurrentWidget(m_columns);
        m_columns->showCollection(*collection, std::move(rows), store.collections());
        break;
    case Page::grid: {
        QStringList ids;
        ids.reserve(qsizetype(rows.size()));
        for (const ResultRow& row : rows) ids.append(row.id);
        // Setting rows is skipped when the same ids stand in the same order. A reordering counts
        // as a difference, and the ids are gathered first because the rows are moved away below.
        if (ids != m_gridIDs || m_grid->rowCount() != ids.size()) {
            m_gridIDs = ids;
            m_grid->setRows(std::move(rows));
        }
        m_stack->setCurrentWidget(m_grid);
        break;
    }
    case Page::list:
        if (!m_list) {
            // Made on first use and then kept. It reads the model's rows through the callback, so
            // it needs reload() rather than a new set of rows.
            m_list = new StudioMultiColumnListView(
                m_context, StudioMultiColumnListView::Rows::feed([this] { return m_context.search.currentRows(); }));
            m_stack->addWidget(m_list);
        }
        m_list->reload();
        m_stack->setCurrentWidget(m_list);
        break;
    }
}

void CollectionBinCanvas::showPlaceholder(const CollectionBinRules::Placeholder& texts, bool isMissing)
{
    // The three texts form the key: repeated refreshes with the same wording keep the existing
    // view instead of rebuilding it.
    const QString key = texts.symbol + u'|' + texts.title + u'|' + texts.message;
    if (key != m_placeholderKey || !m_placeholder) {
        m_placeholderKey = key;
        CanvasPlaceholderContent content;
        content.symbol = texts.symbol;
        content.title = texts.title;
        content.message = texts.message;
        if (isMissing) {
            content.titleSize = 17;
            content.messageWidth = 420;
            // Texts for a missing collection must carry an action title, as it is dereferenced
            // unchecked. The button leads back to the library.
            content.buttons.push_back({*texts.actionTitle, true, [this] {
                                           m_context.search.browse(StudioNavSection::library(), true);
                                       }});
        } else {
            content.titleSize = 15;
            content.symbolColor = SystemColors::accent();
            content.symbolOpacity = 0.75;
            content.messageWidth = 420;
        }
        // The old view may be running the click that got here: let it finish.
        if (m_placeholder) {
            m_placeholder->hide();
            m_placeholder->deleteLater();
        }
        m_placeholder = new CanvasPlaceholderView(std::move(content), m_placeholderHost);
        m_placeholder->setObjectName(isMissing ? QStringLiteral("binMissing") : QStringLiteral("binEmpty"));
        m_placeholderHost->layout()->addWidget(m_placeholder);
    }
    m_stack->setCurrentWidget(m_placeholderHost);
}

void CollectionBinCanvas::addCardMenuItems(QMenu& menu, const ResultRow& row)
{
    // The collection is the one shown when the menu opened.
    const QUuid binID = m_id;
    QAction* remove = menu.addAction(StringTable::localized(QStringLiteral("Remove from Collection")));
    remove->setObjectName(QStringLiteral("removeFromCollection"));
    remove->setProperty("destructive", true);
    // The row is captured by value, so the action still has its file if a refresh replaces the
    // rows while the menu is open.
    QObject::connect(remove, &QAction::triggered, this, [this, binID, row] { removeFromCollection(binID, row); });
    menu.addSeparator();
}

void CollectionBinCanvas::removeFromCollection(const QUuid& collectionID, const ResultRow& row)
{
    CollectionsStore& store = CollectionsStore::shared();
    const ProjectCollection* collection = store.collection(collectionID);
    if (!collection) return;
    const std::optional<QUuid> item = CollectionBinRules::itemToRemove(*collection, row);
    if (!item) return;
    store.removeItem(*item, collection->id);
    // refresh() draws the model's rows, not the store's items, so the search has to run again for
    // the removal to reach them.
    m_context.search.run();
}

void CollectionBinCanvas::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on changes that scheduleRefresh() only noted while the page was hidden.
    if (m_stale) refresh();
}
