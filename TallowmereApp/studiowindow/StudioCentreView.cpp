// StudioCentreView: see StudioCentreView.h.
#include "studiowindow/StudioCentreView.h"

#include "studiowindow/StudioWindowContext.h"

// Page widget that holds the window context by reference; the context must outlive it.
StudioCentreView::StudioCentreView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
