// The list column of the search panel: the ranked results as one flat list
// of panel rows in ranked order, then the weaker fold row and, while the
// fold is open, the weaker rows at 85 % opacity. Shows its scroll bar.
// GUI thread.
#pragma once

#include "panel/PanelListView.h"

class ResultList : public PanelListView {
    Q_OBJECT
public:
    explicit ResultList(PanelViewState& state, QWidget* parent = nullptr);
    // The list column's width beside the preview.
    static constexpr int columnWidth = 330;
};
