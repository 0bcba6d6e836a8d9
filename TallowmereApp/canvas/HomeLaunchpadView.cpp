#include "canvas/HomeLaunchpadView.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the page's content comes with the page.

HomeLaunchpadView::HomeLaunchpadView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
