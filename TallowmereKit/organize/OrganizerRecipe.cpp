// Titles, descriptions and icons of the recipes.
#include "organize/OrganizerRecipe.h"

namespace OrganizerRecipes {

// These strings are identity as well as title: fromRawValue finds a recipe by comparing with them,
// so text kept from before a change of wording would no longer match.
QString rawValue(OrganizerRecipe recipe) {
    switch (recipe) {
    case OrganizerRecipe::categoryTidy: return QStringLiteral("Tidy by Category");
    case OrganizerRecipe::timelineMonth: return QStringLiteral("Sort by Timeline (Month)");
    case OrganizerRecipe::timelineYear: return QStringLiteral("Sort by Timeline (Year)");
    case OrganizerRecipe::creatorWorkflow: return QStringLiteral("Creator Deliverables");
    case OrganizerRecipe::sourceOrigin: return QStringLiteral("Sort by Source");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case, compilers can warn when a new recipe lacks its own.
    return {};
}

// Text for display only. The rules it mentions, such as the 5 files a source needs, are not
// applied here, so the wording has to be changed along with them.
QString description(OrganizerRecipe recipe) {
    switch (recipe) {
    case OrganizerRecipe::categoryTidy:
        return QStringLiteral("Groups installers, archives, documents, footage, audio, and screenshots into clean folders.");
    case OrganizerRecipe::timelineMonth:
        return QStringLiteral("Organizes files by Year & Month (e.g. 2026/10 - October) based on creation or capture dates.");
    case OrganizerRecipe::timelineYear:
        return QStringLiteral("Organizes files by Year (e.g. 2026) based on creation or capture dates.");
    case OrganizerRecipe::creatorWorkflow:
        return QStringLiteral("Separates camera footage, audio stems, graphic assets, and finished exports.");
    case OrganizerRecipe::sourceOrigin:
        return QStringLiteral("Discovers origin domains and apps (e.g. GitHub, Slack, AirDrop). Sources with 5+ files get "
                              "dedicated folders; remainder go to Other Sources.");
    }
    return {};
}

// Returns a name, not an image; whoever draws the icon has to map it to one.
QString icon(OrganizerRecipe recipe) {
    switch (recipe) {
    case OrganizerRecipe::categoryTidy: return QStringLiteral("folder.badge.gearshape");
    case OrganizerRecipe::timelineMonth: return QStringLiteral("calendar");
    case OrganizerRecipe::timelineYear: return QStringLiteral("calendar.badge.clock");
    case OrganizerRecipe::creatorWorkflow: return QStringLiteral("film.stack");
    case OrganizerRecipe::sourceOrigin: return QStringLiteral("globe");
    }
    return {};
}

// Searches allCases, so a recipe added to the enum but not to that array would never be found.
// Empty text matches nothing, as each listed recipe has a non-empty title.
std::optional<OrganizerRecipe> fromRawValue(const QString& text) {
    for (OrganizerRecipe recipe : allCases)
        if (rawValue(recipe) == text)
            return recipe;
    return std::nullopt;
}

} // namespace OrganizerRecipes
