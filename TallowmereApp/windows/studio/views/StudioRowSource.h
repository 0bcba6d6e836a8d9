// What a browsing window view lists, named at every construction so that a
// feed's view can't be left showing the search results (which a feed has
// none of): the window's results, fixed rows, or a feed's rows read at each
// rebuild. The list and the gallery views take one.
#pragma once

#include "components/ResultRow.h"

#include <functional>
#include <vector>

class StudioRowSource {
public:
    // The window's search results as the model shows them (the list: the
    // ranked rows in the model's sort order, then the fold of weaker ones).
    static StudioRowSource results();
    // Exactly these rows, in this order.
    static StudioRowSource fixed(std::vector<ResultRow> rows);
    // The rows `source` answers at each rebuild, in its order (a feed: the
    // section's rows as its grid shows them).
    static StudioRowSource feed(std::function<std::vector<ResultRow>()> source);

    bool isResults() const { return !m_source; }
    std::vector<ResultRow> read() const { return m_source ? m_source() : std::vector<ResultRow>{}; }

private:
    std::function<std::vector<ResultRow>()> m_source;
};
