// StudioHeaderView: see StudioHeaderView.h.
#include "studiowindow/StudioHeaderView.h"

#include "studiowindow/StudioWindowContext.h"

// Header widget that holds the window context by reference; the context must outlive it.
StudioHeaderView::StudioHeaderView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
