// What the panel lists while no query is typed and files arrived lately:
// the "Just Landed" heading and the first eight recently arrived files,
// each captioned with the key caps ⌘ and its number. No scroll bar.
// GUI thread.
#pragma once

#include "panel/PanelListView.h"

class JustLandedList : public PanelListView {
    Q_OBJECT
public:
    explicit JustLandedList(PanelViewState& state, QWidget* parent = nullptr);
};
