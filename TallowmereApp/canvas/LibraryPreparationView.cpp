#include "canvas/LibraryPreparationView.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the page's content comes with the page.

LibraryPreparationView::LibraryPreparationView(StudioWindowContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}
