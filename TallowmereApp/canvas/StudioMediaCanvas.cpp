/*
 * Fills the canvas edge to edge with one list built from the context's search model. The
 * constructor keeps that list as a plain QWidget pointer, and refresh() casts it back to reload
 * its rows.
 */
#include "canvas/StudioMediaCanvas.h"

#include "studio/SearchModel.h"
#include "studiowindow/StudioStandInResults.h"
#include "studiowindow/StudioWindowContext.h"

#include <QVBoxLayout>

// Outline: lists the feed's rows until the canvas's own pages exist.

StudioMediaCanvas::StudioMediaCanvas(StudioWindowContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("studioMediaCanvas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new StudioStandInResults(context.search, this);
    m_content = list;
    layout->addWidget(list);
}

void StudioMediaCanvas::refresh()
{
    // The cast has no runtime check; it holds because the constructor puts nothing but a
    // StudioStandInResults into m_content.
    static_cast<StudioStandInResults*>(m_content)->reloadRows();
}
