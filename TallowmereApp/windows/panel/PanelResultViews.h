// The panel's result views over the panel controller: keeps a view state in
// step with the controller's observed properties (results, just-landed
// rows, selection with the navigated flag, marks, the weaker fold, card
// size and style) and sends the views' gestures back to the controller's
// operations; a drag starts the application's file drag. Makes the result
// list, the just-landed list, the card grid and the weaker explainer for
// the content area, and knows the live grid's real column count, which the
// panel's Up and Down keys must step by. GUI thread.
#pragma once

#include "panel/PanelViewState.h"

#include <QObject>
#include <QPointer>
#include <optional>

class SearchPanelController;
class HUDResultGridView;
class WeakerExplainer;

class PanelResultViews : public QObject {
    Q_OBJECT
public:
    explicit PanelResultViews(SearchPanelController& controller, QObject* parent = nullptr);

    PanelViewState& state() { return m_state; }

    QWidget* makeResultList();
    QWidget* makeJustLandedList();
    QWidget* makeResultGrid();
    // The preview column's explainer while the fold row is selected.
    QWidget* makeWeakerExplainer();

    // The columns the live card grid shows; none while no grid is shown.
    std::optional<int> gridColumnCount() const;

Q_SIGNALS:
    // A secondary click on a row or card: the file context menu's turn.
    void contextMenuRequested(const ResultRow& row, const QPoint& globalPosition, QWidget* source);
    void gridColumnCountChanged(int count);

private:
    void pull();
    void pullSelection();
    void pullMarks();

    SearchPanelController& m_controller;
    PanelViewState m_state;
    QPointer<HUDResultGridView> m_grid;
    QList<QPointer<WeakerExplainer>> m_explainers;
};
