// The small capsule of icon segments that switches the browsing window's
// view mode (grid, list, columns, gallery). The picker only shows and writes
// its bound mode: `setViewMode` from the host, `viewModeChosen` when the user
// picks a segment (also the one already chosen). The shortcuts its tooltips
// name belong to the host. GUI thread.
#pragma once

#include "components/StudioAnimation.h"
#include "components/StudioViewMode.h"

#include <QWidget>
#include <vector>

class TactileButton;

class StudioViewModePicker : public QWidget {
    Q_OBJECT
public:
    StudioViewModePicker(StudioViewMode viewMode, std::vector<StudioViewMode> modes, double segmentWidth,
                         double segmentHeight, double iconSize, QWidget* parent = nullptr);
    StudioViewMode viewMode() const { return m_viewMode; }
    void setViewMode(StudioViewMode mode);
    // The segment of `mode`, or null when `modes` leaves it out.
    TactileButton* segment(StudioViewMode mode) const;
    // The change of the bound mode: ease-in-out 0.15 s, or ease-out 0.05 s.
    static MotionSpec selectionMotion(bool reduceMotion);

Q_SIGNALS:
    void viewModeChosen(StudioViewMode mode);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    StudioViewMode m_viewMode;
    std::vector<StudioViewMode> m_modes;
    std::vector<TactileButton*> m_segments;
};
