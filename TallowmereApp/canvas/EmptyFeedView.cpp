#include "canvas/EmptyFeedView.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the page's content comes with the page.

EmptyFeedView::EmptyFeedView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
