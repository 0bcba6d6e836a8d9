// StudioRowSource: see StudioRowSource.h.
#include "studio/views/StudioRowSource.h"

// The empty function is itself the mark that isResults() tests.
StudioRowSource StudioRowSource::results() { return {}; }

StudioRowSource StudioRowSource::fixed(std::vector<ResultRow> rows)
{
    StudioRowSource made;
    made.m_source = [rows = std::move(rows)] { return rows; };
    return made;
}

StudioRowSource StudioRowSource::feed(std::function<std::vector<ResultRow>()> source)
{
    StudioRowSource made;
    // An empty `source` is replaced by one that answers no rows, or the feed would pass for the
    // search results.
    made.m_source = source ? std::move(source) : [] { return std::vector<ResultRow>{}; };
    return made;
}
