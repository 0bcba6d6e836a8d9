// The three ways the smart organizer sorts a folder, in the picker's order,
// with their titles, explanations and the core recipe each one scans with.
// Plain value; any thread.
#pragma once

#include "organize/OrganizerRecipe.h"

#include <QString>
#include <array>
#include <optional>

enum class OrganizeMethod { kind, date, source };

namespace OrganizeMethods {

inline constexpr std::array<OrganizeMethod, 3> allCases = {OrganizeMethod::kind, OrganizeMethod::date,
                                                           OrganizeMethod::source};

QString rawValue(OrganizeMethod method);
std::optional<OrganizeMethod> fromRawValue(const QString& text);
QString title(OrganizeMethod method);
QString explanation(OrganizeMethod method);
OrganizerRecipe recipe(OrganizeMethod method);

} // namespace OrganizeMethods
