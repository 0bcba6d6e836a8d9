/*
 * Compares parsed queries and turns them into JSON. Equality runs from the query down through its
 * filters, pills and action intent, with the text members here compared by canonical equivalence,
 * so composed and decomposed spellings of one word are equal. The JSON side is built the same way:
 * the query's overload calls those for filters, pills and intent, and they share two small helpers
 * for strings and optional values. An absent optional becomes null under its key, except in the
 * nested "kind" objects, which drop the key.
 */
#include "search/ParsedQuery.h"

#include "search/QueryText.h"

namespace {

// JSON strings hold UTF-8, which toStdString yields. A null QString comes out as "", not as null;
// only an absent optional gives null.
nlohmann::json text(const QString& value) {
    return value.toStdString();
}

// Both branches are spelled as json so that the conditional has one type; convert runs only when
// there is a value.
template <typename T, typename F>
nlohmann::json optional(const std::optional<T>& value, F convert) {
    return value ? nlohmann::json(convert(*value)) : nlohmann::json(nullptr);
}

} // namespace

bool ActionIntent::operator==(const ActionIntent& other) const {
    return kind == other.kind && QueryText::canonicallyEqual(title, other.title)
        && QueryText::canonicallyEqual(detail, other.detail)
        && QueryText::canonicallyEqual(systemImage, other.systemImage)
        && QueryText::canonicallyEqual(matchedPhrase, other.matchedPhrase);
}

// The case and its argument must both agree, so opening two different apps gives unequal kinds.
bool ActionIntent::Kind::operator==(const Kind& other) const {
    return kind == other.kind && QueryText::canonicallyEqual(argument, other.argument);
}

QString ActionIntent::Kind::caseName() const {
    switch (kind) {
    case Case::duplicates: return QStringLiteral("duplicates");
    case Case::organize: return QStringLiteral("organize");
    case Case::storage: return QStringLiteral("storage");
    case Case::openApp: return QStringLiteral("openApp");
    case Case::renameScreenshots: return QStringLiteral("renameScreenshots");
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // when a new case is not handled above.
    return QString();
}

bool ParsedQuery::operator==(const ParsedQuery& other) const {
    return QueryText::canonicallyEqual(rawQuery, other.rawQuery)
        && QueryText::canonicallyEqual(cleanText, other.cleanText)
        && QueryText::canonicallyEqual(negativeText, other.negativeText) && filters == other.filters
        && pills == other.pills && isExactOnly == other.isExactOnly && actionIntent == other.actionIntent;
}

nlohmann::json toJson(const QueryFilters& filters) {
    nlohmann::json kinds = nullptr;
    // Null means no kind filter was set, while a set that is present but empty gives [].
    if (filters.kinds) {
        // Declaration order, so the output is stable.
        kinds = nlohmann::json::array();
        for (FileKind kind : allFileKinds)
            if (filters.kinds->contains(kind)) kinds.push_back(text(toText(kind)));
    }
    nlohmann::json tags = nlohmann::json::array();
    for (const QString& tag : filters.tags) tags.push_back(text(tag));
    // Passes numbers through unchanged, so that they can use the same helper as text.
    auto number = [](auto value) { return value; };
    return {
        {"minModified", optional(filters.minModified, number)},
        {"maxModified", optional(filters.maxModified, number)},
        {"pathSubstring", optional(filters.pathSubstring, text)},
        {"pathPrefix", optional(filters.pathPrefix, text)},
        {"minSize", optional(filters.minSize, number)},
        {"maxSize", optional(filters.maxSize, number)},
        {"kinds", kinds},
        {"color", optional(filters.color, [](DominantColorName c) { return text(toText(c)); })},
        {"tags", tags},
        {"provenance", optional(filters.provenance, text)},
        {"filenameSubstring", optional(filters.filenameSubstring, text)},
    };
}

nlohmann::json toJson(const QueryPill& pill) {
    // The double braces matter: a list of string-keyed pairs becomes an object, whereas a single
    // pair would become a two-element array.
    nlohmann::json kind = {{"case", text(pill.kind.caseName())}};
    // At most one payload is written, file kind before color before text. The text test is for
    // null, so an empty but non-null text still gives "value": "", and a pill with no payload has
    // no "value" key.
    if (pill.kind.fileKind) kind["value"] = text(toText(*pill.kind.fileKind));
    else if (pill.kind.color) kind["value"] = text(toText(*pill.kind.color));
    else if (!pill.kind.text.isNull()) kind["value"] = text(pill.kind.text);
    return {
        {"id", text(pill.id())},
        {"title", text(pill.title)},
        {"displayTitle", text(pill.displayTitle())},
        {"systemImage", text(pill.systemImage)},
        {"kind", kind},
        {"matchedPhrase", text(pill.matchedPhrase)},
        {"localizedRange", optional(pill.localizedRange, text)},
        {"accessibleDescription", text(pill.accessibleDescription())},
    };
}

nlohmann::json toJson(const ActionIntent& intent) {
    nlohmann::json kind = {{"case", text(intent.kind.caseName())}};
    if (intent.kind.argument) kind["argument"] = text(*intent.kind.argument);
    return {
        {"kind", kind},
        {"title", text(intent.title)},
        {"detail", text(intent.detail)},
        {"systemImage", text(intent.systemImage)},
        {"matchedPhrase", text(intent.matchedPhrase)},
    };
}

nlohmann::json toJson(const ParsedQuery& query) {
    nlohmann::json pills = nlohmann::json::array();
    for (const QueryPill& pill : query.pills) pills.push_back(toJson(pill));
    // The intent's converter is wrapped in a lambda because toJson is overloaded, and its bare
    // name would not let the template deduce a type.
    return {
        {"rawQuery", text(query.rawQuery)},
        {"cleanText", text(query.cleanText)},
        {"negativeText", optional(query.negativeText, text)},
        {"filters", toJson(query.filters)},
        {"pills", pills},
        {"isExactOnly", query.isExactOnly},
        {"actionIntent", optional(query.actionIntent, [](const ActionIntent& a) { return toJson(a); })},
    };
}
