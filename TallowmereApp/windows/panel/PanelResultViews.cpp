// The panel's result views bound to the panel controller.
#include "panel/PanelResultViews.h"

#include "components/FileDragSource.h"
#include "panel/HUDResultGridView.h"
#include "panel/JustLandedList.h"
#include "panel/PanelResultAccessible.h"
#include "panel/ResultList.h"
#include "panel/SearchPanelController.h"
#include "panel/WeakerExplainer.h"

// Keeps one PanelViewState between the controller and the views. Controller signals make this
// object read the current value and store it in the state; the state's gesture signals travel the
// other way, into controller calls. The state is filled once before the connections are made,
// because signals report later changes only. Views are made on request over that shared state, so
// they have to be gone before this object is.
PanelResultViews::PanelResultViews(SearchPanelController& controller, QObject* parent)
    : QObject(parent), m_controller(controller) {
    // Rows and cards offer their actions to assistive technology.
    PanelResultAccessible::installFactory();
    pull();
    auto& c = controller;
    connect(&c, &SearchPanelController::resultsChanged, this, [this] {
        m_state.setResults(m_controller.results());
        // Explainers are not fed by the view state, so they are updated by hand. One that was
        // deleted reads as null and is skipped.
        for (const auto& explainer : m_explainers)
            if (explainer)
                explainer->setState(qint64(m_controller.results().weaker.size()), m_controller.showWeaker());
    });
    connect(&c, &SearchPanelController::recentLandedRowsChanged, this, [this] {
        const auto& rows = m_controller.recentLandedRows();
        m_state.setRecentLandedRows(std::vector<ResultRow>(rows.begin(), rows.end()));
    });
    connect(&c, &SearchPanelController::selectionChanged, this, &PanelResultViews::pullSelection);
    // Both mark signals lead to the same full read, so it doesn't matter which comes first or
    // whether both come.
    connect(&c, &SearchPanelController::markedIDsChanged, this, &PanelResultViews::pullMarks);
    connect(&c, &SearchPanelController::markedOrderChanged, this, &PanelResultViews::pullMarks);
    connect(&c, &SearchPanelController::showWeakerChanged, this, [this] {
        m_state.setShowWeaker(m_controller.showWeaker());
        // The explainer shows the fold's state beside the count, so it needs both values here as
        // well as on new results.
        for (const auto& explainer : m_explainers)
            if (explainer)
                explainer->setState(qint64(m_controller.results().weaker.size()), m_controller.showWeaker());
    });
    connect(&c, &SearchPanelController::gridCardSizeChanged, this,
            [this] { m_state.setGridCardSize(m_controller.gridCardSize()); });
    connect(&c, &SearchPanelController::isCardlessGridChanged, this,
            [this] { m_state.setCardlessGrid(m_controller.isCardlessGrid()); });

    // Gestures go back to the controller.
    connect(&m_state, &PanelViewState::rowClicked, this,
            [this](const ResultRow& row, Qt::KeyboardModifiers modifiers) { m_controller.handleRowClick(row, modifiers); });
    connect(&m_state, &PanelViewState::rowOpenRequested, this, [this](const ResultRow& row) {
        // openSelected() takes no row, so the row has to be selected first.
        m_controller.select(row);
        m_controller.openSelected();
    });
    connect(&m_state, &PanelViewState::weakerToggleRequested, this, [this] { m_controller.toggleWeaker(); });
    // The id list that comes with the signal is ignored; the controller decides which files the
    // row drags.
    connect(&m_state, &PanelViewState::dragRequested, this,
            [this](const ResultRow& row, const QStringList&, QWidget* source) {
                // The controller's answer, read as the drag starts.
                FileDragSource::start(source, m_controller.dragURLs(row));
            });
    connect(&m_state, &PanelViewState::contextMenuRequested, this, &PanelResultViews::contextMenuRequested);
}

void PanelResultViews::pull() {
    // Has to cover each property that the constructor connects; one left out would stay at its
    // default until its next change.
    m_state.setResults(m_controller.results());
    const auto& rows = m_controller.recentLandedRows();
    m_state.setRecentLandedRows(std::vector<ResultRow>(rows.begin(), rows.end()));
    m_state.setShowWeaker(m_controller.showWeaker());
    m_state.setGridCardSize(m_controller.gridCardSize());
    m_state.setCardlessGrid(m_controller.isCardlessGrid());
    pullMarks();
    pullSelection();
}

void PanelResultViews::pullSelection() {
    // The grid scrolls by the flag, so it must be current before the views
    // hear of the new selection.
    m_state.setNavigated(m_controller.navigated());
    m_state.setSelection(m_controller.selection());
}

// The ordered list serves for both membership and order, so the two can't get out of step.
void PanelResultViews::pullMarks() { m_state.setMarkedIDs(m_controller.markedOrder()); }

// Made without a parent, like the other views here: the caller must place or delete it.
QWidget* PanelResultViews::makeResultList() { return new ResultList(m_state); }

QWidget* PanelResultViews::makeJustLandedList() { return new JustLandedList(m_state); }

QWidget* PanelResultViews::makeResultGrid() {
    auto* grid = new HUDResultGridView(m_state);
    // Only the newest grid is remembered, and the pointer turns null when that grid is deleted.
    m_grid = grid;
    connect(grid, &HUDResultGridView::columnCountChanged, this, &PanelResultViews::gridColumnCountChanged);
    return grid;
}

QWidget* PanelResultViews::makeWeakerExplainer() {
    // Starts with the present count and fold state, since the signals above tell it only of later
    // changes.
    auto* explainer = new WeakerExplainer(qint64(m_controller.results().weaker.size()), m_controller.showWeaker());
    // Drops the entries of deleted explainers, so the list doesn't grow each time the fold row is
    // selected again.
    m_explainers.removeAll(nullptr);
    m_explainers.append(explainer);
    return explainer;
}

std::optional<int> PanelResultViews::gridColumnCount() const {
    // A grid that exists but is hidden, itself or through a parent, counts as none, so key steps
    // never use the columns of a grid nobody sees.
    if (!m_grid || !m_grid->isVisible())
        return std::nullopt;
    return m_grid->columnCount();
}
