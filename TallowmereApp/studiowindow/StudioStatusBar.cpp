// StudioStatusBar: see StudioStatusBar.h.
#include "studiowindow/StudioStatusBar.h"

#include "studiowindow/StudioWindowContext.h"

// Keeps a reference to the context, which must outlive this widget.
StudioStatusBar::StudioStatusBar(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
