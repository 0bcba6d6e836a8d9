#include "workflows/organizer/OrganizeMethod.h"

#include "Platform/StringTable.h"

namespace OrganizeMethods {

QString rawValue(OrganizeMethod method)
{
    switch (method) {
    case OrganizeMethod::kind: return QStringLiteral("kind");
    case OrganizeMethod::date: return QStringLiteral("date");
    case OrganizeMethod::source: return QStringLiteral("source");
    }
    return QStringLiteral("kind");
}

std::optional<OrganizeMethod> fromRawValue(const QString& text)
{
    for (OrganizeMethod method : allCases)
        if (rawValue(method) == text) return method;
    return std::nullopt;
}

QString title(OrganizeMethod method)
{
    switch (method) {
    case OrganizeMethod::kind: return StringTable::localized(QStringLiteral("Kind"));
    case OrganizeMethod::date: return StringTable::localized(QStringLiteral("Date"));
    case OrganizeMethod::source: return StringTable::localized(QStringLiteral("Source"));
    }
    return {};
}

QString explanation(OrganizeMethod method)
{
    switch (method) {
    case OrganizeMethod::kind:
        return StringTable::localized(
            QStringLiteral("Sorted by kind: one folder each for images, documents, installers and so on."));
    case OrganizeMethod::date:
        return StringTable::localized(
            QStringLiteral("Sorted by date: one folder per year, with a folder for each month inside."));
    case OrganizeMethod::source:
        // Names the other platform's browser and sharing: the table gives the Linux wording.
        return StringTable::localized(QStringLiteral("Sorted by where files came from, like Safari, AirDrop or Slack. "
                                                     "Places with fewer than 5 files share Other Sources."));
    }
    return {};
}

OrganizerRecipe recipe(OrganizeMethod method)
{
    switch (method) {
    case OrganizeMethod::kind: return OrganizerRecipe::categoryTidy;
    case OrganizeMethod::date: return OrganizerRecipe::timelineMonth;
    case OrganizeMethod::source: return OrganizerRecipe::sourceOrigin;
    }
    return OrganizerRecipe::categoryTidy;
}

} // namespace OrganizeMethods
