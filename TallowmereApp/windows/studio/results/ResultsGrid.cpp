// ResultsGrid: the model's results in the shared card grid.
#include "studio/results/ResultsGrid.h"

#include "studio/canvas/CardGridView.h"
#include "studio/results/GridCell.h"
#include "components/RowFactsCache.h"
#include "appcore/DebugLogSwitches.h"
#include "appcore/AppLog.h"
#include "search/ItemClassifier.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

ResultsGrid::ResultsGrid(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_grid(new CardGridView(context, this))
{
    setObjectName(QStringLiteral("resultsGrid"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // The results keep 12 on either side plus 10 more on the trailing side
    // at any length: A = G − 34.
    m_grid->setAlwaysReserveTrailing(true);
    // The content area asks for a reload on every change of the model; the
    // cards are made again only when what they show changed, so a click on
    // a grid of 100,000 results costs no new layout.
    connect(&context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        if (field == F::results || field == F::sortOrder || field == F::groupMode || field == F::showWeaker)
            m_stale = true;
    });
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, this, [this] {
        if (m_context.search.groupMode() != ItemGroupMode::tags) return;
        m_stale = true;
        if (isVisible()) QTimer::singleShot(0, this, [this] { reload(); });
    });
}

std::vector<GroupBucket> ResultsGrid::bucketsFor(const ResultRow& row, ItemGroupMode mode, double now)
{
    if (mode == ItemGroupMode::tags) {
        QStringList names;
        for (const FileTag& tag : RowFactsCache::shared().tags(row.url)) names.append(tag.name);
        return ItemClassifier::tagBuckets(names);
    }
    return row.buckets(mode, now);
}

std::vector<CardGridSection> ResultsGrid::sectionsFor(const SearchModel& search, const std::vector<ResultRow>& rows)
{
    const ItemGroupMode mode = search.groupMode();
    if (mode == ItemGroupMode::none) return {CardGridSection{QString(), rows}};
    const double now = search.clock().wallTime();
    const auto groups = ItemGrouping::group<ResultRow>(
        rows, [mode, now](const ResultRow& row) { return bucketsFor(row, mode, now); });
    std::vector<CardGridSection> sections;
    sections.reserve(groups.size());
    for (const auto& [bucket, members] : groups)
        if (!members.empty()) sections.push_back({bucket.title, members});
    return sections;
}

void ResultsGrid::reload()
{
    if (!m_stale) return;
    m_stale = false;
    SearchModel& search = m_context.search;
    // The model's display order of a grouped list is already flattened by
    // bucket; the sections are made from the sorted rows instead.
    if (search.groupMode() == ItemGroupMode::none)
        m_grid->setRows(search.displayOrder(search.results().ranked));
    else
        m_grid->setSections(sectionsFor(search, search.applySort(search.results().ranked)));
    m_grid->setFold(search.displayOrder(search.results().weaker), search.showWeaker(),
                    [&search] { search.setShowWeaker(!search.showWeaker()); });
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logCards(); });
}

void ResultsGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logCards(); });
}

void ResultsGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (DebugLogSwitches::studioRows()) QTimer::singleShot(0, this, [this] { logCards(); });
}

void ResultsGrid::logCards()
{
    // Where the first cards sit in the window, for the window checks that
    // drive the grid with the pointer. Written only when it changes.
    if (!isVisible()) return;
    QStringList cards;
    QStringList plays;  // the middle of a video card's picture, where its play button shows
    const CardGridPlacement& placement = m_grid->placement();
    const double scroll = m_grid->verticalScrollBar()->value();
    const GridCellSettings settings = GridCellSettings::current();
    for (size_t i = 0; i < placement.cells.size() && i < 8; ++i) {
        const QPoint inViewport = (placement.cells[i].rect.center() - QPointF(0, scroll)).toPoint();
        const std::optional<ResultRow> row = m_grid->rowAt(inViewport);
        if (!row) continue;
        const QPoint inWindow = m_grid->viewport()->mapTo(window(), inViewport);
        cards << QStringLiteral("%1@%2,%3").arg(row->name).arg(inWindow.x()).arg(inWindow.y());
        if (row->kind != FileKind::video) continue;
        const QRectF picture = GridCell::thumbnailBox(placement.cells[i].rect.translated(0, -scroll), *row,
                                                      CardGridLayout::cardHeight(*row, m_context.search.gridCardSize()),
                                                      settings);
        const QPoint middle = m_grid->viewport()->mapTo(window(), picture.center().toPoint());
        plays << QStringLiteral("%1@%2,%3").arg(row->name).arg(middle.x()).arg(middle.y());
    }
    QString line = QStringLiteral("debug: studio grid: ") + cards.join(QStringLiteral("; "));
    if (!plays.isEmpty()) line += QStringLiteral("\ndebug: studio grid play: ") + plays.join(QStringLiteral("; "));
    if (line == m_lastLog) return;
    m_lastLog = line;
    for (const QString& each : line.split(u'\n')) AppLog::shared().write(each);
}
