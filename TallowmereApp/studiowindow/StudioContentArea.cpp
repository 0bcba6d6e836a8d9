// StudioContentArea: see StudioContentArea.h.
#include "studiowindow/StudioContentArea.h"

#include "studiowindow/StudioWindowContext.h"

// Centre widget that holds the window context by reference; the context must outlive it.
StudioContentArea::StudioContentArea(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
