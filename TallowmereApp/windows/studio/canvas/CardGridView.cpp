// The card grid view: its rows, sections and fold, the layout they are
// placed by, the scrubber, and scrolling to a card.
#include "studio/canvas/CardGridView.h"
#include "studio/canvas/CardGridAccessible.h"
#include "components/PlatformFlags.h"
#include "components/RowFactsCache.h"
#include "components/SmoothFastScrubber.h"
#include "components/StringTable.h"
#include "components/StudioAnimation.h"
#include "components/PanelPainting.h"
#include "playback/HoverScrubPreview.h"
#include "playback/InlineCardVideo.h"
#include "playback/PreviewPlayback.h"
#include "studio/results/GridCell.h"
#include "studio/results/GridCellPictures.h"
#include "studio/results/WeakerToggle.h"
#include "prefs/PrivacyShieldStore.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"
#include <QMenu>
#include "components/CardFrameMotion.h"
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

CardGridView::CardGridView(StudioWindowContext& context, QWidget* parent)
    : QAbstractScrollArea(parent), m_context(context), m_scrubber(nullptr),
      m_scrollAnimation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("cardGridView"));
    m_frameMotion = new CardFrameMotion(viewport());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAccessibleName(StringTable::localized(QStringLiteral("Files")));
    CardGridAccessible::install();
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents, false);
    viewport()->grabGesture(Qt::PinchGesture);
    verticalScrollBar()->setSingleStep(40);
    PanelPainting::followAppearance(verticalScrollBar());

    m_thumbnails = std::make_unique<GridCellPictures>([this](const QString&) { viewport()->update(); });
    m_pruneTimer = new QTimer(this);
    m_pruneTimer->setSingleShot(true);
    m_pruneTimer->setInterval(0);
    connect(m_pruneTimer, &QTimer::timeout, this, &CardGridView::prunePictures);
    // >>> scrub
    m_hoverScrub = new HoverScrubPreview(this);
    connect(m_hoverScrub, &HoverScrubPreview::changed, this, &CardGridView::updateScrubbedCell);
    connect(&PreviewPlayback::shared(), &PreviewPlayback::isPlayingChanged, this, &CardGridView::updateScrubbedCell);
    m_inlineVideo = new InlineCardVideo(PreviewPlayback::shared(), this);
    connect(m_inlineVideo, &InlineCardVideo::changed, this, [this] {
        if (!m_inlineCellRect.isEmpty())
            viewport()->update(m_inlineCellRect.translated(0, -verticalScrollBar()->value()).toAlignedRect());
    });
    PreviewPlayback& playback = PreviewPlayback::shared();
    connect(&playback, &PreviewPlayback::isPlayingChanged, this, &CardGridView::refreshInlineVideo);
    connect(&playback, &PreviewPlayback::currentRowChanged, this, &CardGridView::refreshInlineVideo);
    connect(&playback, &PreviewPlayback::playingKeyChanged, this, &CardGridView::refreshInlineVideo);
    // <<< scrub
    m_scrubber = new SmoothFastScrubber({}, [this](const QString& id) { scrollToRow(id, true); }, this);
    m_scrubber->hide();
    m_foldMotion = new QVariantAnimation(this);
    connect(m_foldMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_foldProgress = value.toDouble();
        viewport()->update();
    });
    connect(m_foldMotion, &QVariantAnimation::finished, this, [this] {
        m_foldProgress = 1;
        if (!std::exchange(m_foldClosing, false)) return;
        m_weakerShown = false;
        relayout();
    });
    connect(m_scrollAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { verticalScrollBar()->setValue(int(std::lround(value.toDouble()))); });

    SearchModel& search = context.search;
    connect(&search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        switch (field) {
            case SearchModel::Field::gridCardSize:
            case SearchModel::Field::gridCardStyle:
            case SearchModel::Field::filter:
            case SearchModel::Field::activeKind:
            case SearchModel::Field::navSection:
                relayout();
                break;
            case SearchModel::Field::selection:
                // A new selection is brought into view with the least scroll,
                // once the rows it belongs to are laid out: the model selects
                // in new results before the grid is handed them.
                // A selection the grid does not hold yet (a renamed row, whose
                // new path the rows take after the selection) is brought into
                // view when the next rows hold it.
                if (!m_followSelection) {
                    m_followSelection = true;
                    QTimer::singleShot(0, this, [this] {
                        m_followSelection = false;
                        m_selectionToShow.reset();
                        if (const std::optional<QString> id = m_context.search.selection(); id && isVisible())
                            if (!scrollToRow(*id, false)) m_selectionToShow = id;
                    });
                }
                viewport()->update();
                break;
            case SearchModel::Field::selectedIDs:
                viewport()->update();
                break;
            case SearchModel::Field::scrollTargetID:
                serveScrollTarget();
                break;
            default:
                break;
        }
    });
    connect(&PrivacyShieldStore::shared(), &PrivacyShieldStore::isActiveChanged, viewport(),
            qOverload<>(&QWidget::update));
    connect(&RowFactsCache::shared(), &RowFactsCache::factsChanged, viewport(), qOverload<>(&QWidget::update));
    relayout();
}

CardGridView::~CardGridView()
{
    // The scrubber, a child, outlives the rows it reads.
    m_scrubber->setRows(0, {});
}

namespace {

// From this many rows the rows a grid lets go are taken apart on a pool
// thread: each row's strings, lists and map are allocations of their own,
// and ending 100,000 of them cost the GUI thread milliseconds before the new
// rows painted. Rows are plain values whose strings are counted atomically,
// so any thread may end them.
constexpr size_t releaseAsideRows = 4096;

void release(std::vector<CardGridSection> sections)
{
    size_t rows = 0;
    for (const CardGridSection& section : sections) rows += section.rows.size();
    if (rows < releaseAsideRows) return;
    auto old = std::make_shared<std::vector<CardGridSection>>(std::move(sections));
    QThreadPool::globalInstance()->start([old = std::move(old)]() mutable { old.reset(); });
}

} // namespace

void CardGridView::setRows(std::vector<ResultRow> rows)
{
    // A scroll on its way was aimed at where a card sat among the old rows.
    m_scrollAnimation->stop();
    release(std::move(m_sections));
    m_sections.clear();
    m_sections.push_back(CardGridSection{QString(), std::move(rows)});
    m_grouped = false;
    refreshScrubberRows();
    relayout();
    showAwaitedSelection();
}

void CardGridView::setSections(std::vector<CardGridSection> sections)
{
    m_scrollAnimation->stop();
    release(std::move(m_sections));
    m_sections = std::move(sections);
    m_grouped = true;
    refreshScrubberRows();
    relayout();
    showAwaitedSelection();
}

void CardGridView::setFeedRows(std::vector<ResultRow> rows, ItemGroupMode mode, bool byDateWhenNone, double now)
{
    if (mode == ItemGroupMode::none && byDateWhenNone) mode = ItemGroupMode::dateModified;
    if (mode == ItemGroupMode::none) {
        setRows(std::move(rows));
        return;
    }
    const auto groups =
        ItemGrouping::group<ResultRow>(rows, [mode, now](const ResultRow& row) { return row.buckets(mode, now); });
    std::vector<CardGridSection> sections;
    sections.reserve(groups.size());
    for (const auto& [bucket, members] : groups) sections.push_back({bucket.title, members});
    setSections(std::move(sections));
}

void CardGridView::showAwaitedSelection()
{
    // One chance: the first rows after the selection moved.
    const std::optional<QString> awaited = std::exchange(m_selectionToShow, std::nullopt);
    if (awaited && awaited == m_context.search.selection() && isVisible()) scrollToRow(*awaited, false);
}

void CardGridView::setFold(std::vector<ResultRow> weaker, bool expanded, std::function<void()> toggle)
{
    const bool wasShown = m_weakerShown && !m_foldClosing;
    m_weaker = std::move(weaker);
    const bool shows = expanded && !m_weaker.empty();
    // Only a fold the user sees open or close moves; new rows, or a grid off
    // screen, take the state at once.
    const bool moves = shows != wasShown && !m_weaker.empty() && isVisible();
    const double from = m_foldMotion->state() == QAbstractAnimation::Running ? m_foldProgress : (shows ? 0.0 : 1.0);
    m_foldMotion->stop();
    m_foldClosing = moves && !shows;
    m_weakerShown = shows || m_foldClosing;
    m_foldProgress = moves ? from : 1;
    m_foldAction = std::move(toggle);
    if (m_weaker.empty()) {
        if (m_toggle) m_toggle->hide();
    } else if (!m_toggle) {
        m_toggle = new WeakerToggle(int(m_weaker.size()), expanded, [this] {
            if (m_foldAction) m_foldAction();
        }, viewport());
    } else {
        m_toggle->setState(int(m_weaker.size()), expanded);
    }
    relayout();
    if (moves) {
        m_foldMotion->setStartValue(from);
        m_foldMotion->setEndValue(shows ? 1.0 : 0.0);
        StudioAnimation::run(*m_foldMotion, StudioAnimation::of(StudioAnimation::Motion::fold));
    }
}

const QVariantAnimation* CardGridView::foldMotion() const
{
    return m_foldMotion->state() == QAbstractAnimation::Running ? m_foldMotion : nullptr;
}

void CardGridView::setAlwaysReserveTrailing(bool always)
{
    if (always == m_alwaysReserve) return;
    m_alwaysReserve = always;
    relayout();
}

void CardGridView::setDragStarter(std::function<void(const QStringList& files)> starter)
{
    m_dragStarter = std::move(starter);
}

void CardGridView::placeFoldToggle()
{
    if (!m_toggle) return;
    if (!m_placement.fold) {
        m_toggle->hide();
        return;
    }
    const QRectF fold = m_placement.fold->translated(0, -verticalScrollBar()->value());
    m_toggle->setGeometry(fold.toAlignedRect());
    m_toggle->show();
}

void CardGridView::setMenuExtender(std::function<void(QMenu&, const ResultRow&)> extender)
{
    m_menuExtender = std::move(extender);
}

QStringList CardGridView::sectionTitles() const
{
    QStringList titles;
    for (const CardGridSection& section : m_sections) titles.append(section.title);
    return titles;
}

int CardGridView::rowCount() const
{
    int count = 0;
    for (const CardGridSection& section : m_sections) count += int(section.rows.size());
    return count;
}

void CardGridView::setScrollIdentity(const QString& identity)
{
    if (identity == m_identity) return;
    m_identity = identity;
    m_scrollAnimation->stop();
    verticalScrollBar()->setValue(0);
}

void CardGridView::refreshScrubberRows()
{
    // The pictures of cards no longer listed go once the new rows have
    // painted (prunePictures), not before their first paint.
    if (!m_thumbnails->isEmpty()) m_picturesToPrune = true;
    // The scrubber walks the rows in display order, reading them where they
    // lie: the sections one after another, found by the row each starts at.
    std::vector<size_t> starts;
    starts.reserve(m_sections.size());
    size_t total = 0;
    for (const CardGridSection& section : m_sections) {
        starts.push_back(total);
        total += section.rows.size();
    }
    const bool scrubbed = total >= size_t(CardGridLayout::scrubberRows);
    if (scrubbed)
        m_scrubber->setRows(total, [this, starts = std::move(starts)](size_t index) -> const ResultRow& {
            // The last section starting at or before the index (an empty one
            // starts where the next does and is passed over).
            const size_t s = size_t(std::upper_bound(starts.begin(), starts.end(), index) - starts.begin()) - 1;
            return m_sections[s].rows[index - starts[s]];
        });
    else
        m_scrubber->setRows(0, {});
    m_scrubber->setVisible(scrubbed);
    placeScrubber();
}

void CardGridView::prunePictures()
{
    // Only the painted cards have pictures, so the rows are looked up among
    // those few, not gathered into a set of their own.
    if (!m_picturesToPrune) return;
    m_picturesToPrune = false;
    if (m_thumbnails->isEmpty()) return;
    const QSet<QString> held = m_thumbnails->heldIDs();
    QSet<QString> live;
    for (const CardGridSection& section : m_sections)
        for (const ResultRow& row : section.rows)
            if (held.contains(row.id)) live.insert(row.id);
    m_thumbnails->keepOnly(live);
}

void CardGridView::relayout()
{
    const SearchModel& search = m_context.search;
    // All audio: the look ends at the first other row.
    bool any = false;
    bool allAudio = true;
    for (const CardGridSection& section : m_sections) {
        any = any || !section.rows.empty();
        allAudio = allAudio && std::all_of(section.rows.begin(), section.rows.end(),
                                           [](const ResultRow& row) { return row.kind == FileKind::audio; });
        if (!allAudio) break;
    }
    m_audio = CardGridLayout::isAudioGrid(search.filter(), search.activeKind(), search.navSection(), any && allAudio);
    const GridCellSettings settings = GridCellSettings::current();
    const auto cellHeight = [settings](double cardHeight) { return GridCell::cellHeight(cardHeight, settings); };
    const int before = m_placement.columns.count;
    ++m_layoutPasses;
    m_placement = CardGridLayout::place(m_sections, m_grouped, viewport()->width(), search.gridCardSize(), m_audio,
                                        cellHeight, m_weaker, m_weakerShown, m_alwaysReserve);
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(m_placement.contentHeight)) - page));
    placeFoldToggle();
    viewport()->update();
    refreshInlineVideo();
    publishColumns();
    if (before != m_placement.columns.count) Q_EMIT columnCountChanged(m_placement.columns.count);
}

void CardGridView::publishColumns()
{
    // Only the grid on screen speaks for the window, and only a change is written.
    if (!isVisible()) return;
    SearchModel& search = m_context.search;
    if (search.columns() != m_placement.columns.count) search.setColumns(m_placement.columns.count);
}

void CardGridView::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    relayout();
    serveScrollTarget();
}

void CardGridView::hideEvent(QHideEvent* event)
{
    QAbstractScrollArea::hideEvent(event);
    refreshInlineVideo();
}

void CardGridView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    placeScrubber();
    relayout();
}

void CardGridView::placeScrubber()
{
    const QRect area = viewport()->geometry();
    const int width = int(ScrubberGeometry::width);
    m_scrubber->setGeometry(area.right() + 1 - 2 - width, area.top() + 4, width, std::max(0, area.height() - 8));
    m_scrubber->raise();
}

void CardGridView::scrollContentsBy(int, int)
{
    placeFoldToggle();
    viewport()->update();
    refreshInlineVideo();
}

void CardGridView::refreshInlineVideo()
{
    if (!m_inlineVideo) return;
    // Only the cards on screen are looked at: one that scrolled away, or a
    // hidden grid, lets the player's pictures go.
    const PreviewPlayback& playback = PreviewPlayback::shared();
    std::optional<ResultRow> shown;
    const QRectF before = std::exchange(m_inlineCellRect, QRectF());
    if (isVisible() && playback.isPlaying() && playback.currentRow()) {
        const double top = verticalScrollBar()->value();
        const auto [first, last] = m_placement.cellsBetween(top, top + viewport()->height());
        for (size_t i = first; i < last && !shown; ++i) {
            const CardGridCell& cell = m_placement.cells[i];
            const ResultRow& row = rowOf(cell);
            if (!InlineCardVideo::showsPlayer(row, playback)) continue;
            shown = row;
            m_inlineCellRect = cell.rect;
        }
    }
    // The card that showed the player shows its still again.
    if (before != m_inlineCellRect && !before.isEmpty())
        viewport()->update(before.translated(0, -verticalScrollBar()->value()).toAlignedRect());
    m_inlineVideo->show(shown);
}

const ResultRow& CardGridView::rowOf(const CardGridCell& cell) const
{
    // The cells past the last section are the fold's weaker matches.
    if (size_t(cell.section) == m_sections.size()) return m_weaker[size_t(cell.row)];
    return m_sections[size_t(cell.section)].rows[size_t(cell.row)];
}

QRectF CardGridView::cellRectInViewport(int index) const
{
    return m_placement.cells[size_t(index)].rect.translated(0, -verticalScrollBar()->value());
}

QRectF CardGridView::cardRect(const QString& id) const
{
    // The rows are searched, not the cards: a card's rect is computed only
    // for the one found.
    const auto rectOf = [&](int section, const std::vector<ResultRow>& rows) -> std::optional<QRectF> {
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].id != id) continue;
            const std::optional<size_t> index = m_placement.cells.indexOf(section, int(i));
            if (!index) return std::nullopt;
            return m_placement.cells[*index].rect.translated(0, -verticalScrollBar()->value());
        }
        return std::nullopt;
    };
    for (size_t s = 0; s < m_sections.size(); ++s)
        if (const std::optional<QRectF> rect = rectOf(int(s), m_sections[s].rows)) return *rect;
    if (m_weakerShown)
        if (const std::optional<QRectF> rect = rectOf(int(m_sections.size()), m_weaker)) return *rect;
    return {};
}

bool CardGridView::scrollToRow(const QString& id, bool toTop)
{
    const QRectF rect = cardRect(id).translated(0, verticalScrollBar()->value());
    if (rect.isNull()) return false;
    QScrollBar* bar = verticalScrollBar();
    const double view = viewport()->height();
    double target = bar->value();
    if (toTop)
        target = rect.top() - CardGridLayout::margin;
    else if (rect.top() < bar->value())
        target = rect.top() - CardGridLayout::spacing / 2;
    else if (rect.bottom() > bar->value() + view)
        target = rect.bottom() + CardGridLayout::spacing / 2 - view;
    target = std::clamp(target, double(bar->minimum()), double(bar->maximum()));
    m_scrollAnimation->stop();
    const bool reduce = PlatformFlags::shared().reduceMotion();
    const MotionSpec motion = reduce ? StudioAnimation::easeOutFor(0.05, 0.05, true)
                                     : StudioAnimation::spring(0.28, 0.86);
    if (motion.milliseconds() <= 0 || !isVisible()) {
        bar->setValue(int(std::lround(target)));
        return true;
    }
    m_scrollAnimation->setStartValue(double(bar->value()));
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->setDuration(motion.milliseconds());
    m_scrollAnimation->setEasingCurve(motion.curve);
    m_scrollAnimation->start();
    return true;
}

void CardGridView::serveScrollTarget()
{
    SearchModel& search = m_context.search;
    const std::optional<QString> target = search.scrollTargetID();
    if (!target || !isVisible()) return;
    scrollToRow(*target, false);
    search.setScrollTargetID(std::nullopt);
}
