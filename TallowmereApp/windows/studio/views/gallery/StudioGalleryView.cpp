// StudioGalleryView: the stage over the strip, following the window model.
#include "studio/views/gallery/StudioGalleryView.h"

#include "components/DesignTokens.h"
#include "appcore/DebugLogSwitches.h"
#include "prefs/PrivacyShieldStore.h"
#include "appcore/AppLog.h"
#include "studio/views/gallery/GalleryFilmstrip.h"
#include "studio/views/gallery/GalleryFilmstripModel.h"
#include "studio/views/gallery/GalleryRules.h"
#include "studio/views/gallery/GalleryStage.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

// Feeds the stage and the strip from one reading of the rows, the selection and the shield, so
// both show the same state. Changes in the model or the shield call scheduleReload, which marks
// the view stale and queues a single reload for the next turn of the event loop. While the view is
// hidden only the mark is set, and showEvent acts on it. reload and setRows work at once, hidden
// or not.
StudioGalleryView::StudioGalleryView(StudioWindowContext& context, StudioRowSource rows, QWidget* parent)
    : QWidget(parent), m_context(context), m_rows(std::move(rows)), m_stage(new GalleryStage(context, this)),
      m_strip(new GalleryFilmstrip(context, this))
{
    setObjectName(QStringLiteral("studioGallery"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The stage has the stretch and takes all spare height; the strip keeps what its own size asks
    // for.
    column->addWidget(m_stage, 1);
    column->addWidget(m_strip, 0);

    // Every field the shown rows, the stage's row or the highlight derive from.
    connect(&context.search, &SearchModel::changed, this, [this](SearchModel::Field field) {
        using F = SearchModel::Field;
        // Fields not listed here leave the gallery as it is, so a new field that affects the rows
        // or the highlight must be added to the list.
        switch (field) {
        case F::results: case F::recentHits: case F::allRecentRows: case F::showWeaker: case F::sortOrder:
        case F::groupMode: case F::collapsedSections: case F::hasResults: case F::navSection:
        case F::workflowRows: case F::selection: case F::selectedIDs: case F::previewOverride:
        case F::momentStudioRows: case F::timelineRecentScope: case F::recentWindow:
            scheduleReload();
            break;
        default:
            break;
        }
    });
    PrivacyShieldStore& shield = PrivacyShieldStore::shared();
    for (auto signal : {&PrivacyShieldStore::isActiveChanged, &PrivacyShieldStore::maskTitlesChanged,
                        &PrivacyShieldStore::blurThumbnailsChanged, &PrivacyShieldStore::hideVisualSearchPreviewsChanged})
        connect(&shield, signal, this, [this] { scheduleReload(); });
    // The switch is read once, at construction; turning it on later does not connect the logging.
    if (DebugLogSwitches::studioRows())
        connect(m_strip, &GalleryFilmstrip::cellsMoved, this, [this] {
            // Waiting a turn lets the code that moved the cells finish before their positions are
            // read.
            QTimer::singleShot(0, this, [this] { logCells(); });
        });
}

void StudioGalleryView::setRows(StudioRowSource rows)
{
    m_rows = std::move(rows);
    reload();
}

std::vector<ResultRow> StudioGalleryView::shownRows() const
{
    // Read on each call and not cached, so two calls can differ if the model changed between them.
    return m_rows.isResults() ? m_context.search.visibleRows() : m_rows.read();
}

std::optional<ResultRow> StudioGalleryView::current() const
{
    return GalleryRules::current(m_context.search.selectedRow(), shownRows());
}

void StudioGalleryView::scheduleReload()
{
    // A hidden gallery builds nothing (no preview is loaded for it); it
    // catches up as it shows.
    m_stale = true;
    // Ten changes in one turn queue one timer: the first sets the flag and the other nine return
    // here.
    if (m_reloadPending || !isVisible()) return;
    m_reloadPending = true;
    QTimer::singleShot(0, this, [this] {
        // A direct reload() in the meantime has cleared the flag, and the queued call then has
        // nothing left to do.
        if (m_reloadPending) reload();
    });
}

void StudioGalleryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_stale starts out true, so the first show builds the gallery even if no change was ever
    // signalled.
    if (m_stale) reload();
}

void StudioGalleryView::reload()
{
    // Both flags are cleared before anything is read, so a change signalled during the build
    // schedules another reload and is not lost.
    m_reloadPending = false;
    m_stale = false;
    SearchModel& search = m_context.search;
    std::vector<ResultRow> shown = shownRows();
    const std::optional<ResultRow> onStage = GalleryRules::current(search.selectedRow(), shown);
    const ShieldState shield = ShieldState::current(PrivacyShieldStore::shared().isActive());
    m_stage->setRow(onStage, shield);
    // The list is moved into the strip, so the stage's row has to be chosen before this. onStage
    // is a copy and stays valid.
    m_strip->setRows(std::move(shown), onStage ? std::optional<QString>(onStage->id) : std::nullopt,
                     search.selectedIDs(), shield);
}

void StudioGalleryView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Tokens::finderCanvas().current());
}

void StudioGalleryView::logCells()
{
    // Where the first strip cells sit in the window, for the window checks
    // that drive the gallery with the pointer. Written only when it changes.
    if (!isVisible()) return;
    QStringList cells;
    const GalleryFilmstripModel* model = m_strip->stripModel();
    for (int at : m_strip->visibleIndexes()) {
        if (cells.size() == 8) break;
        const QRect cell = m_strip->visualRect(model->index(at));
        // visualRect is in the viewport's coordinates; mapTo converts the cell's centre to the
        // window's.
        const QPoint inWindow = m_strip->viewport()->mapTo(window(), cell.center());
        cells << QStringLiteral("%1@%2,%3").arg(model->rowAt(at).name).arg(inWindow.x()).arg(inWindow.y());
    }
    const QString line = QStringLiteral("debug: studio gallery: ") + cells.join(QStringLiteral("; "));
    if (line == m_lastLog) return;
    m_lastLog = line;
    AppLog::shared().write(line);
}
