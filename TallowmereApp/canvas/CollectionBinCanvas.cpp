#include "canvas/CollectionBinCanvas.h"

#include "studiowindow/StudioWindowContext.h"

// Outline: the collection's views come with the page.

CollectionBinCanvas::CollectionBinCanvas(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
}

void CollectionBinCanvas::showCollection(const QUuid& id)
{
    m_id = id;
}
