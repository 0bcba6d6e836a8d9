// SearchWindowView: see SearchWindowView.h.
#include "studiowindow/SearchWindowView.h"

#include "studiowindow/StudioWindowContext.h"

// Root widget that holds the window context by reference; the context must outlive it.
SearchWindowView::SearchWindowView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
