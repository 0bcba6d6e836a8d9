// The floating staging panel's window (a floating panel window: see
// FloatingPanelWindow.h). The user can drag it by any part of it. GUI thread.
#pragma once

#include "components/FloatingPanelWindow.h"

class FloatingStagingHUDPanel : public FloatingPanelWindow {
    Q_OBJECT
public:
    FloatingStagingHUDPanel();
    ~FloatingStagingHUDPanel() override;

    // While set the panel takes no hover, clicks or drops.
    void setIgnoresMouseEvents(bool ignore);
    bool ignoresMouseEvents() const { return m_ignoresMouse; }

protected:
    void contentPlaced(QWidget* content) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_ignoresMouse = false;
};
