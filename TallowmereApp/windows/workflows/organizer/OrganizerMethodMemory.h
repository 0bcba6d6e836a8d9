// Which organize method the user last chose for each folder, kept in the
// user defaults under "smartOrganizer.methodByFolder" (standardized folder
// path -> {"method", "date"}), at most 50 folders, the least recently chosen
// dropped first. Ill-formed stored data reads as nothing remembered. GUI
// thread (the defaults store it is given).
#pragma once

#include "workflows/organizer/OrganizeMethod.h"

class UserDefaults;

class OrganizerMethodMemory {
public:
    static inline const QString key = QStringLiteral("smartOrganizer.methodByFolder");
    static constexpr int maximumEntries = 50;

    explicit OrganizerMethodMemory(UserDefaults& defaults) : m_defaults(defaults) {}

    std::optional<OrganizeMethod> method(const QString& folder) const;
    // `date` in seconds since 1970.
    void remember(OrganizeMethod method, const QString& folder, double date);

private:
    UserDefaults& m_defaults;
};
