#include "canvas/TimelineCanvasView.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the page's content comes with the page.

TimelineCanvasView::TimelineCanvasView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
