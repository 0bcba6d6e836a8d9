// The five ways the organizer sorts a folder. A recipe's raw value is its
// identity and the title shown to the user.
#pragma once

#include <QString>
#include <array>
#include <optional>

enum class OrganizerRecipe { categoryTidy, timelineMonth, timelineYear, creatorWorkflow, sourceOrigin };

namespace OrganizerRecipes {

inline constexpr std::array<OrganizerRecipe, 5> allCases = {
    OrganizerRecipe::categoryTidy, OrganizerRecipe::timelineMonth, OrganizerRecipe::timelineYear,
    OrganizerRecipe::creatorWorkflow, OrganizerRecipe::sourceOrigin};

QString rawValue(OrganizerRecipe recipe);
inline QString id(OrganizerRecipe recipe) { return rawValue(recipe); }
QString description(OrganizerRecipe recipe);
// Symbol name of the recipe's icon.
QString icon(OrganizerRecipe recipe);
// Exactly one of the five raw values (case-sensitive), else none.
std::optional<OrganizerRecipe> fromRawValue(const QString& text);

} // namespace OrganizerRecipes
