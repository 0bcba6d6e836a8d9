// StudioRightDrawer: see StudioRightDrawer.h.
#include "studiowindow/StudioRightDrawer.h"

#include "studiowindow/StudioWindowContext.h"

// Drawer widget that holds the window context by reference; the context must outlive it.
StudioRightDrawer::StudioRightDrawer(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
