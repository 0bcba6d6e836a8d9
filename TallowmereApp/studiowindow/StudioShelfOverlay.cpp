// StudioShelfOverlay: see StudioShelfOverlay.h.
#include "studiowindow/StudioShelfOverlay.h"

#include "studiowindow/StudioWindowContext.h"

// Overlay widget that holds the window context by reference; the context must outlive it.
StudioShelfOverlay::StudioShelfOverlay(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
