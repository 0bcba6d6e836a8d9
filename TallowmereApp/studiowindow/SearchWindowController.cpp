// SearchWindowController: see SearchWindowController.h.
#include "studiowindow/SearchWindowController.h"

// Holds the search model by reference, so the model must outlive it.
SearchWindowController::SearchWindowController(SearchModel& search, QObject* parent)
    : QObject(parent), m_search(search)
{
}
