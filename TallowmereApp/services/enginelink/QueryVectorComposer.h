// The query vector of a search by words and meaning, shared by the search
// panel and the browsing window: the embedding of the search text, minus a
// little of the embedding of the excluded words, or a query picture's vector
// with the text's embedding mixed in. Also how a typed query becomes a search
// (its words, filters and kind), the same for every front end: the panel, the
// browsing window and the command line's find. Main thread; the embeddings come back from the engine on the main thread.
#pragma once

#include "enginelink/PanelEngine.h"
#include "search/ParsedQuery.h"

#include <functional>
#include <optional>

class QueryVectorComposer {
public:
    using Vector = PanelEngine::Vector;

    static constexpr float textWeightOverImage = 0.8f;
    static constexpr float negativeWeight = 0.3f;

    struct Request {
        QString searchText;
        std::optional<QString> negativeText;
        std::optional<Vector> image;
        // Embeds the search text (and the excluded words) for the code index.
        bool code = false;
        ResultTicket ticket;
    };

    // Embeds what the request needs and calls `done` with the vector to
    // search by (none: a search by words alone). `current` is asked after
    // each embedding; once it answers false nothing more happens.
    static void compose(PanelEngine& engine, const Request& request, std::function<bool()> current,
                        std::function<void(std::optional<Vector>)> done);

    // The text a search sends for a trimmed query: the code text of a code
    // query, else the parse's clean text, else the whole text when the parse
    // found no filter, else nothing (the query held only filter words).
    static QString searchText(const QString& trimmed, const ParsedQuery& parsed);

    // A trimmed query read as a search: the parse, the text to send, the
    // filters (a code query's: code files only) and whether it is a code
    // query. `now` and the calendar place its date words.
    struct Plan {
        ParsedQuery parsed;
        QString searchText;
        QueryFilters filters;
        bool isCode = false;
    };
    static Plan plan(const QString& trimmed, double now, const Calendar& calendar);
};
