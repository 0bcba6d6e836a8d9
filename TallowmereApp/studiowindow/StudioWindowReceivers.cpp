// StudioWindowReceivers: see StudioWindowReceivers.h.
#include "studiowindow/StudioWindowReceivers.h"

#include "studiowindow/StudioWindowContext.h"

// The context is held by reference and must outlive this object.
StudioWindowReceivers::StudioWindowReceivers(StudioWindowContext& context, QObject* parent)
    : QObject(parent), m_context(context)
{
}
