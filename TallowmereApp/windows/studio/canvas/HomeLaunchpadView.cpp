/*
 * Builds the three bands into one centred column and keeps two things right afterwards: the side
 * margins, which follow the width, and whether the showcase band is shown. The bands get their
 * stores and clock here and do their own reading. Changes in the search, the pinned rows or the
 * model's status end in updateShowcaseVisibility(), as does refresh().
 */
#include "studio/canvas/HomeLaunchpadView.h"

#include "components/CanvasSymbols.h"
#include "components/LayoutPass.h"
#include "studio/canvas/HomeHeroBand.h"
#include "studio/canvas/HomeOriginsBand.h"
#include "studio/canvas/HomePinnedRows.h"
#include "studio/canvas/HomeShowcaseBand.h"
#include "origins/OriginsStore.h"
#include "searchstate/PanelClock.h"
#include "prefs/PrivacyShieldStore.h"
#include "shelf/PinnedFilesStore.h"
#include "appcore/AppModel.h"
#include "searchstate/SearchModel.h"
#include "studio/window/StudioWindowContext.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

// The symbols only the home bundles (and the canvas's, for the clock).
static void registerHomeSymbols()
{
    // The static's initialiser runs once per process, however many homes are built.
    // Q_INIT_RESOURCE can't be used inside a namespace, which is why this is a plain static
    // function.
    static const bool done = [] {
        Q_INIT_RESOURCE(homesymbols);
        return true;
    }();
    (void)done;
    CanvasSymbols::ensureRegistered();
}

HomeLaunchpadView::HomeLaunchpadView(StudioWindowContext& context, QWidget* parent)
    : HomeLaunchpadView(context, Stores{}, parent)
{
}

HomeLaunchpadView::HomeLaunchpadView(StudioWindowContext& context, Stores stores, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    registerHomeSymbols();
    setObjectName(QStringLiteral("homeLaunchpad"));
    // Each store falls back on its own, so a caller can replace one and keep the shared others.
    OriginsStore& origins = stores.origins ? *stores.origins : OriginsStore::shared();
    PinnedFilesStore& pinned = stores.pinned ? *stores.pinned : PinnedFilesStore::shared();
    PrivacyShieldStore& shield = stores.shield ? *stores.shield : PrivacyShieldStore::shared();
    std::function<double()> now = stores.now;
    if (!now) {
        PanelClock* clock = &context.search.clock();
        // The hero band keeps this function and calls it at each refresh, so the search model's
        // clock has to outlive the home.
        now = [clock] { return clock->wallTime(); };
    }

    // The full width holds the centred column.
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column = new QWidget(this);
    m_column->setMaximumWidth(maximumColumnWidth);
    m_column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addStretch(0);
    // The column takes the width up to its maximum and the stretches share the rest: at 1200 wide
    // it gets 880, with 160 on each side.
    row->addWidget(m_column, 1, Qt::AlignTop);
    row->addStretch(0);

    auto* bands = new QVBoxLayout(m_column);
    m_bands = bands;
    bands->setContentsMargins(32, 28, 32, 28);
    bands->setSpacing(32);
    m_hero = new HomeHeroBand(context, shield, now, m_column);
    m_showcase = new HomeShowcaseBand(context, pinned, shield, m_column);
    m_origins = new HomeOriginsBand(context, origins, shield, m_column);
    bands->addWidget(m_hero);
    bands->addWidget(m_showcase);
    bands->addWidget(m_origins);
    // Takes up spare height, so the bands stay at the top at their own heights.
    bands->addStretch(1);

    connect(&context.search, &SearchModel::changed, this, [this](SearchModel::Field) { updateShowcaseVisibility(); });
    connect(&m_showcase->pinnedRows(), &HomePinnedRows::rowsChanged, this, &HomeLaunchpadView::updateShowcaseVisibility);
    connect(&context.model, &AppModel::statusChanged, this, &HomeLaunchpadView::updateShowcaseVisibility);
    updateShowcaseVisibility();
}

void HomeLaunchpadView::resizeEvent(QResizeEvent* event)
{
    // A narrow canvas (the least window with the drawer open) gives its
    // side margins to the bands, whose rows then fit.
    const int side = width() < narrowWidth ? 16 : 32;
    // The left margin serves as the record of the current mode, so the layout is redone just when
    // the width crosses the limit: 479 gives 16, 480 gives 32.
    if (m_bands->contentsMargins().left() != side) {
        m_bands->setContentsMargins(side, 28, side, 28);
        // The column was laid out for this resize before it reached here.
        LayoutPass::redo(this);
        LayoutPass::redo(m_column);
    }
    QWidget::resizeEvent(event);
}

void HomeLaunchpadView::refresh()
{
    m_hero->refresh();
    m_showcase->refresh();
    m_origins->refresh();
    // Comes after the bands have read their data, since the answer is the showcase band's own.
    updateShowcaseVisibility();
}

void HomeLaunchpadView::updateShowcaseVisibility()
{
    // A hidden band leaves the layout along with its spacing, so no gap of 32 remains.
    m_showcase->setVisible(m_showcase->shouldShow());
}
