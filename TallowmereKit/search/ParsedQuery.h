// The result of parsing one typed query: the words left to search, the
// filters and pills recognised, the excluded term, the word-exact flag and the
// action the query asks for. A plain value; `toJson` is its wire form for the
// helper's parse-query verb.
#pragma once

#include "search/ActionIntent.h"
#include "search/QueryFilters.h"
#include "search/QueryPill.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <optional>

struct ParsedQuery {
    QString rawQuery;
    QString cleanText;
    std::optional<QString> negativeText;
    QueryFilters filters;
    QList<QueryPill> pills;
    bool isExactOnly = false;
    std::optional<ActionIntent> actionIntent;

    bool operator==(const ParsedQuery& other) const;
};

nlohmann::json toJson(const QueryFilters& filters);
nlohmann::json toJson(const QueryPill& pill);
nlohmann::json toJson(const ActionIntent& intent);
nlohmann::json toJson(const ParsedQuery& query);
