// StudioWindowSheets: see StudioWindowSheets.h.
#include "studiowindow/StudioWindowSheets.h"

#include "studiowindow/StudioWindowContext.h"

// Neither the context nor the window is owned; both are only remembered here.
StudioWindowSheets::StudioWindowSheets(StudioWindowContext& context, QWidget* window, QObject* parent)
    : QObject(parent), m_context(context), m_window(window)
{
}
