// StudioDropHandler: see StudioDropHandler.h.
#include "studiowindow/StudioDropHandler.h"

#include "studiowindow/StudioWindowContext.h"

#include <QMimeData>

// Judges a drag by its MIME data alone, so URLs of any scheme pass accepts() just as an image
// does.
StudioDropHandler::StudioDropHandler(StudioWindowContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{
}

bool StudioDropHandler::accepts(const QMimeData& data) const { return data.hasUrls() || data.hasImage(); }

bool StudioDropHandler::handleDrop(const QMimeData&) { return false; }
