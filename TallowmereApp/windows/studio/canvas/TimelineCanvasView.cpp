// TimelineCanvasView: see TimelineCanvasView.h.
#include "studio/canvas/TimelineCanvasView.h"

#include "studio/canvas/CanvasFill.h"
#include "studio/canvas/CanvasPlaceholderView.h"
#include "components/CanvasSymbols.h"
#include "studio/canvas/CardGridView.h"
#include "components/ActivitySpinner.h"
#include "components/AppTypography.h"
#include "components/ComponentPainter.h"
#include "components/LayoutPass.h"
#include "components/SmoothActionButton.h"
#include "components/StringTable.h"
#include "components/SymbolIcons.h"
#include "studio/results/StudioTimeRangeMenu.h"
#include "shelf/RecentlyOpenedStore.h"
#include "searchstate/SearchModel.h"
#include "studio/views/columns/StudioMillerColumnView.h"
#include "studio/views/list/StudioMultiColumnListView.h"
#include "studio/views/gallery/StudioGalleryView.h"
#include "studio/window/StudioWindowContext.h"
#include "components/SegmentedPicker.h"
#include "appcore/AppModel.h"
#include "appcore/AppLog.h"
#include "appcore/DebugLogSwitches.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

QString localized(const char* key)
{
    return StringTable::localized(QString::fromUtf8(key));
}


} // namespace

// The clock symbol, the title and the count, painted in the colours of the
// appearance at hand.
class TimelineHeaderTexts : public QWidget {
public:
    void setTexts(const QString& title, const QString& subtitle)
    {
        if (title == m_title && subtitle == m_subtitle) return;
        m_title = title;
        m_subtitle = subtitle;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override
    {
        const double text = std::max(ComponentPainter::textWidth(m_title, titleFont()),
                                     ComponentPainter::textWidth(m_subtitle, subtitleFont()));
        return {int(std::ceil(textLeft() + text)) + 2, 32};
    }
    QSize minimumSizeHint() const override { return {int(textLeft()) + 60, 32}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        using namespace ComponentPainter;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double middle = height() / 2.0;
        symbol(painter, QStringLiteral("clock.arrow.circlepath"), QRectF(0, middle - 8, 16, 16), 13,
               color(SystemColors::secondary()));
        const double left = textLeft();
        const double width = this->width() - left;
        // A stack of the two lines, one point apart, centred on the bar.
        const double titleHeight = 16;
        const double subtitleHeight = 14;
        const double top = middle - (titleHeight + 1 + subtitleHeight) / 2;
        text(painter, QRectF(left, top, width, titleHeight), m_title, titleFont(), color(SystemColors::primary()));
        text(painter, QRectF(left, top + titleHeight + 1, width, subtitleHeight), m_subtitle, subtitleFont(),
             color(SystemColors::secondary()));
    }

private:
    static QFont titleFont() { return AppTypography::system(13, QFont::DemiBold); }
    static QFont subtitleFont() { return AppTypography::system(11, QFont::Normal, AppTypography::Design::standard, true); }
    static double textLeft() { return 16 + 10; }

    QString m_title;
    QString m_subtitle;
};

// The bar over every content state: canvas fill with a faint separator line
// along the bottom edge. The texts stand beside the controls where the bar
// has room, else above them, and the controls go one under the other when
// even their own row does not fit (a narrow column between both panes).
class TimelineHeaderBar : public QWidget {
public:
    using QWidget::QWidget;
    TimelineHeaderTexts* texts = nullptr;
    QBoxLayout* bar = nullptr;          // texts and controls
    QWidget* controls = nullptr;
    QBoxLayout* controlsRow = nullptr;  // picker, clear, range
    QWidget* picker = nullptr;
    int pickerWidth = 220;              // the picker's width where it has room

    // The controls side by side, as wide as they ask to be.
    int controlsRowWidth() const
    {
        int width = 0, count = 0;
        for (int k = 0; k < controlsRow->count(); ++k)
            if (QWidget* widget = controlsRow->itemAt(k)->widget(); widget && !widget->isHidden()) {
                width += widget == picker ? pickerWidth : widget->sizeHint().width();
                ++count;
            }
        return width + std::max(0, count - 1) * controlsRow->spacing();
    }
    void arrange(int width)
    {
        const QMargins margins = bar->contentsMargins();
        const int room = width - margins.left() - margins.right();
        const int row = controlsRowWidth();
        const bool beside = room >= texts->minimumSizeHint().width() + bar->spacing() + row;
        const auto outer = beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        const auto inner = beside || room >= row ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        bool changed = bar->direction() != outer || controlsRow->direction() != inner;
        if (bar->direction() != outer) bar->setDirection(outer);
        if (controlsRow->direction() != inner) controlsRow->setDirection(inner);
        // One under the other, the picker narrows to the column, down to
        // what its titles need.
        const int picked = inner == QBoxLayout::TopToBottom
                               ? std::clamp(room, picker->minimumSizeHint().width(), pickerWidth)
                               : pickerWidth;
        if (picker->width() != picked || picker->minimumWidth() != picked) {
            picker->setFixedWidth(picked);
            changed = true;
        }
        if (!changed) return;
        // Arranged in the bar's resize, after the layouts' pass for it: the
        // controls' row, then the bar; the page gives the bar its new height
        // when the pass that resized it is over (TimelineCanvasView::resizeEvent).
        LayoutPass::redo(controls);
        LayoutPass::redo(this);
        controls->updateGeometry();
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        arrange(event->size().width());
        QWidget::resizeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        using ComponentPainter::color;
        QPainter painter(this);
        painter.fillRect(rect(), color(Tokens::finderCanvas()));
        painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), color(SystemColors::separator(), 0.4));
    }
};

TimelineCanvasView::TimelineCanvasView(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    CanvasSymbols::ensureRegistered();
    setObjectName(QStringLiteral("timelineCanvas"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new TimelineHeaderBar(this);
    m_header->setObjectName(QStringLiteral("timelineHeader"));
    auto* bar = new QBoxLayout(QBoxLayout::LeftToRight, m_header);
    m_header->bar = bar;
    bar->setContentsMargins(16, 10, 16, 10);
    bar->setSpacing(10);
    m_header->texts = new TimelineHeaderTexts;
    bar->addWidget(m_header->texts, 1);
    m_header->controls = new QWidget(m_header);
    m_header->controls->setObjectName(QStringLiteral("timelineControls"));
    auto* controls = new QBoxLayout(QBoxLayout::LeftToRight, m_header->controls);
    m_header->controlsRow = controls;
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(10);
    bar->addWidget(m_header->controls, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_picker = new SegmentedPicker({localized("Recently Added"), localized("Recently Opened")});
    m_picker->setObjectName(QStringLiteral("timelineScopePicker"));
    m_picker->setFocusPolicy(Qt::NoFocus);
    // 220 points, or wider when the desktop font needs more for the titles.
    m_header->picker = m_picker;
    m_header->pickerWidth = std::max(220, m_picker->sizeHint().width());
    m_picker->setFixedSize(m_header->pickerWidth, 22);
    controls->addWidget(m_picker, 0, Qt::AlignLeft);
    connect(m_picker, &SegmentedPicker::chosen, this, [this](int index) {
        m_context.search.setTimelineRecentScope(TimelineRecentScopes::all[std::size_t(index)]);
        scheduleRefresh();
    });
    if (DebugLogSwitches::studioRows()) {
        // Where "Recently Opened" is on screen, for the end-to-end checks
        // that click it; written when it moves.
        auto* timer = new QTimer(m_picker);
        connect(timer, &QTimer::timeout, m_picker, [picker = m_picker, logged = QString()]() mutable {
            if (!picker->isVisible()) return;
            const QPoint centre = picker->mapToGlobal(picker->segmentRect(1).center().toPoint());
            const QString line =
                QStringLiteral("debug: studio timeline: Recently Opened@%1,%2").arg(centre.x()).arg(centre.y());
            if (line == logged) return;
            logged = line;
            AppLog::shared().write(line);
        });
        timer->start(250);
    }

    auto* clear = new SmoothActionButton(localized("Clear History"), false);
    clear->setObjectName(QStringLiteral("timelineClearHistory"));
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QAbstractButton::clicked, this, [this] { clearHistory(); });
    m_clearHistory = clear;
    controls->addWidget(clear, 0, Qt::AlignLeft);

    m_range = new StudioTimeRangeMenu(filter(), [this](StudioTimelineFilter window) { chooseWindow(window); });
    controls->addWidget(m_range, 0, Qt::AlignLeft);
    column->addWidget(m_header);

    auto* body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    column->addWidget(body, 1);

    m_loading = new CanvasFill;
    {
        auto* layout = new QVBoxLayout(m_loading);
        layout->setSpacing(12);
        layout->addStretch(1);
        layout->addWidget(new ActivitySpinner(ActivitySpinner::Size::regular), 0, Qt::AlignHCenter);
        auto* label = new QLabel(localized("Loading timeline\u2026"));
        label->setObjectName(QStringLiteral("timelineLoadingText"));
        label->setFont(AppTypography::system(13));
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
        layout->addStretch(1);
    }
    m_stack->addWidget(m_loading);
    m_fetching = new CanvasFill;
    m_stack->addWidget(m_fetching);

    m_rows = new QWidget;
    m_rowsStack = new QStackedLayout(m_rows);
    m_grid = new CardGridView(m_context, m_rows);
    m_rowsStack->addWidget(m_grid);
    m_stack->addWidget(m_rows);

    m_emptyHost = new CanvasFill;
    auto* emptyLayout = new QVBoxLayout(m_emptyHost);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_emptyHost);

    connect(&m_context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        switch (field) {
        case F::timelineRecentScope: case F::recentWindow: case F::navSection: case F::recentHits:
        case F::allRecentRows: case F::isRecentLoading: case F::isRecentFetching: case F::viewMode:
        case F::query: case F::activeKind: case F::filter: case F::sortOrder: case F::activeFilters:
        case F::activeDate: case F::activeSize: case F::groupMode:
            scheduleRefresh();
            break;
        default: break;
        }
    });
    connect(&RecentlyOpenedStore::shared(), &RecentlyOpenedStore::itemsChanged, this,
            [this] { scheduleRefresh(); });
    // "Group recent by date" regroups the cards.
    connect(&m_context.model, &AppModel::settingsChanged, this, [this] { scheduleRefresh(); });
    connect(&PlatformFlags::shared(), &PlatformFlags::appearanceChanged, this, [this] {
        m_emptyFor.reset();
        scheduleRefresh();
    });
    refresh();
}

StudioTimelineFilter TimelineCanvasView::filter() const
{
    return TimelineCanvasRules::filterFor(m_context.search.navSection(), m_context.search.recentWindow());
}

QMenu* TimelineCanvasView::rangeMenu() const
{
    return m_range->windowsMenu();
}

CanvasPlaceholderView* TimelineCanvasView::emptyView() const
{
    return m_content == TimelineCanvasRules::Content::empty ? m_empty : nullptr;
}

void TimelineCanvasView::scheduleRefresh()
{
    // A hidden page catches up when it is shown.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    if (m_refreshPending) return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_refreshPending) refresh();
    });
}

void TimelineCanvasView::refresh()
{
    m_refreshPending = false;
    m_stale = false;
    SearchModel& search = m_context.search;
    const TimelineRecentScope scope = search.timelineRecentScope();
    const StudioTimelineFilter window = filter();
    const std::vector<ResultRow> rows = search.sortedRecentRows();

    m_title = TimelineCanvasRules::title(scope);
    m_subtitle = TimelineCanvasRules::subtitle(scope, window, qint64(rows.size()));
    m_header->texts->setTexts(m_title, m_subtitle);
    m_picker->setCurrentIndex(scope == TimelineRecentScope::opened ? 1 : 0);
    m_clearHistory->setVisible(scope == TimelineRecentScope::opened);
    m_header->arrange(m_header->width());
    m_range->setVisible(scope == TimelineRecentScope::added);
    m_range->setSelection(window);
    {
        using ComponentPainter::color;
        QPalette palette = m_loading->palette();
        palette.setColor(QPalette::WindowText, color(SystemColors::secondary()));
        m_loading->setPalette(palette);
    }

    m_content = TimelineCanvasRules::content(scope, search.isRecentLoading(), search.isRecentFetching(),
                                             qsizetype(rows.size()));
    switch (m_content) {
    case TimelineCanvasRules::Content::loading: m_stack->setCurrentWidget(m_loading); break;
    case TimelineCanvasRules::Content::fetching: m_stack->setCurrentWidget(m_fetching); break;
    case TimelineCanvasRules::Content::rows: {
        if (search.viewMode() == StudioViewMode::grid) {
            // Cards grouped by date like the other feeds (the user's grouping
            // wins); the grid is given new rows only when they or their
            // grouping changed, so a repaint keeps its scroll and motion.
            const ItemGroupMode mode = search.groupMode();
            const bool byDate = m_context.model.settings().groupRecentByDate;
            QStringList ids;
            ids.reserve(qsizetype(rows.size()) + 1);
            ids.append(QString::number(int(mode)) + (byDate ? u'd' : u'-'));
            for (const ResultRow& row : rows) ids.append(row.id);
            if (ids != m_gridIDs || m_grid->rowCount() != qsizetype(rows.size())) {
                m_gridIDs = ids;
                m_grid->setFeedRows(rows, mode, byDate, search.clock().wallTime());
            }
            m_rowsStack->setCurrentWidget(m_grid);
        } else if (search.viewMode() == StudioViewMode::gallery) {
            if (!m_gallery) {
                m_gallery = new StudioGalleryView(
                    m_context, StudioRowSource::feed([this] { return m_context.search.sortedRecentRows(); }), m_rows);
                m_rowsStack->addWidget(m_gallery);
            }
            m_gallery->reload();
            m_rowsStack->setCurrentWidget(m_gallery);
        } else if (search.viewMode() == StudioViewMode::columns) {
            if (!m_columns) {
                m_columns = new StudioMillerColumnView(m_context, m_rows);
                m_rowsStack->addWidget(m_columns);
            }
            m_rowsStack->setCurrentWidget(m_columns);
        } else {
            if (!m_list) {
                m_list = new StudioMultiColumnListView(
                    m_context, StudioMultiColumnListView::Rows::feed([this] { return m_context.search.sortedRecentRows(); }),
                    nullptr, m_rows);
                m_rowsStack->addWidget(m_list);
            }
            m_list->reload();
            m_rowsStack->setCurrentWidget(m_list);
        }
        m_stack->setCurrentWidget(m_rows);
        break;
    }
    case TimelineCanvasRules::Content::empty:
        if (!m_emptyFor || *m_emptyFor != std::pair{scope, window}) {
            rebuildEmpty(TimelineCanvasRules::emptyContent(scope, window));
            m_emptyFor = std::pair{scope, window};
        }
        m_stack->setCurrentWidget(m_emptyHost);
        break;
    }
}

void TimelineCanvasView::rebuildEmpty(const TimelineCanvasRules::EmptyContent& empty)
{
    using Action = TimelineCanvasRules::EmptyButton::Action;
    CanvasPlaceholderContent content;
    content.symbol = empty.symbol;
    content.title = empty.title;
    content.message = empty.message;
    for (const TimelineCanvasRules::EmptyButton& button : empty.buttons) {
        std::function<void()> action;
        switch (button.action) {
        case Action::showPast90Days: action = [this] { chooseWindow(StudioTimelineFilter::past90Days); }; break;
        case Action::showAllTime: action = [this] { chooseWindow(StudioTimelineFilter::all); }; break;
        case Action::returnHome: action = [this] { m_context.search.browse(StudioNavSection::library(), true); }; break;
        case Action::viewRecentlyAdded:
            action = [this] { m_context.search.setTimelineRecentScope(TimelineRecentScope::added); };
            break;
        }
        content.buttons.push_back({button.title, button.isProminent, std::move(action)});
    }
    // The old view may be running the click that got here: let it finish.
    if (m_empty) {
        m_empty->hide();
        m_empty->deleteLater();
    }
    m_empty = new CanvasPlaceholderView(std::move(content), m_emptyHost);
    m_empty->setObjectName(QStringLiteral("timelineEmpty"));
    m_emptyHost->layout()->addWidget(m_empty);
}

void TimelineCanvasView::chooseWindow(StudioTimelineFilter window)
{
    m_context.search.setRecentWindow(window);
    m_context.search.browse(StudioNavSection::timeline(window), true);
    scheduleRefresh();
}

void TimelineCanvasView::clearHistory()
{
    RecentlyOpenedStore::shared().clearAll();
    m_context.search.loadRecent(false, true);
    scheduleRefresh();
}

void TimelineCanvasView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The header turns its rows for its width in its own resize, which the
    // column's pass for this resize set off: the column gives it the height
    // that arrangement asks for now, not a pass later.
    if (m_header->height() != m_header->sizeHint().height()) LayoutPass::redo(this);
}

void TimelineCanvasView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_stale) refresh();
}
