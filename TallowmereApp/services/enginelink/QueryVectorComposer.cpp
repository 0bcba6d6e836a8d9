// Composition of the query vector of the panel's and the window's searches.
#include "enginelink/QueryVectorComposer.h"

#include "index/Model.h"
#include "index/Vectors.h"
#include "search/QueryParser.h"

namespace {
using Vector = QueryVectorComposer::Vector;
using Values = std::optional<std::vector<float>>;

// A base vector (the picture's, or the text's) less a little of the excluded
// words' vector, when there is one.
Vector lessNegative(const Vector& base, const Values& negative)
{
    Vector vector = base;
    if (negative)
        vector.values = Vectors::combine(base.values, std::nullopt, 1.0f, negative, QueryVectorComposer::negativeWeight);
    return vector;
}
} // namespace

void QueryVectorComposer::compose(PanelEngine& engine, const Request& request, std::function<bool()> current,
                                  std::function<void(std::optional<Vector>)> done)
{
    // The engine outlives every search it answers; held by address, as the
    // embeddings answer after this call has returned.
    PanelEngine* const answering = &engine;
    auto withNegative = [answering, request, current, done](std::optional<Vector> negative) {
        if (!current()) return;
        Values sub;
        if (negative) sub = negative->values;
        if (request.searchText.isEmpty()) {
            done(request.image ? std::optional<Vector>(lessNegative(*request.image, sub)) : std::nullopt);
            return;
        }
        answering->embedQuery(request.searchText, request.code, false, request.ticket,
                          [request, current, done, sub](std::optional<Vector> text) {
                              if (!current()) return;
                              if (request.image) {
                                  // The image leads; the text only adds to it.
                                  Vector vector = *request.image;
                                  Values add;
                                  if (text) add = text->values;
                                  vector.values = Vectors::combine(request.image->values, add, textWeightOverImage,
                                                                   sub, negativeWeight);
                                  done(vector);
                                  return;
                              }
                              done(text ? std::optional<Vector>(lessNegative(*text, sub)) : std::nullopt);
                          });
    };
    if (request.negativeText && !request.negativeText->isEmpty())
        engine.embedQuery(*request.negativeText, request.code, true, request.ticket, withNegative);
    else
        withNegative(std::nullopt);
}

QString QueryVectorComposer::searchText(const QString& trimmed, const ParsedQuery& parsed)
{
    if (const std::optional<QString> code = CodeQuery::text(trimmed)) return *code;
    if (!parsed.cleanText.isEmpty()) return parsed.cleanText;
    if (parsed.filters == QueryFilters()) return trimmed;
    return {};
}

QueryVectorComposer::Plan QueryVectorComposer::plan(const QString& trimmed, double now, const Calendar& calendar)
{
    Plan plan;
    plan.parsed = QueryParser::parse(trimmed, now, calendar);
    plan.searchText = searchText(trimmed, plan.parsed);
    plan.isCode = CodeQuery::text(trimmed).has_value();
    if (plan.isCode) plan.filters.kinds = QSet<FileKind>{FileKind::code};
    else plan.filters = plan.parsed.filters;
    return plan;
}
