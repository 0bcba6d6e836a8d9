// The organizer's scan. A scan looks at the loose files directly inside one
// folder (never entering subfolders), decides for each whether it may move
// (OrganizerProtectedItems), which folder of the root folder the recipe
// sends it to (OrganizerFolderRules; for the timeline recipes the date the
// file carries, else its file system dates), which sidecars travel with it
// (OrganizerSidecarOwners) and under which free name it arrives
// (OrganizerTargets), and records each file's fingerprint so the engine can
// refuse a file that changed afterwards. Items that must never move are
// listed with a reason, or not at all (hidden and protected names). Only
// reads the disk; scans keep no state and may run on several threads.
#pragma once

#include "Platform/Calendar.h"
#include "organize/OrganizerPlan.h"
#include "tags/DiscoveredSource.h"

#include <QString>
#include <functional>
#include <optional>

class SmartOrganizerScanner {
public:
    // The origin of one file, for the source recipe.
    using SourceDetector = std::function<DiscoveredSource(const QString& path)>;
    // The date a file's contents carry for when it was made (seconds since
    // 1970), for the timeline recipes; none when it carries none.
    using CarriedDateReader = std::function<std::optional<double>(const QString& path)>;

    // The user's calendar, origins from the files' provenance, the dates the
    // files carry, the clock now.
    SmartOrganizerScanner();
    // Without `readCarriedDate` the files' own dates are read (CarriedDate
    // in the calendar's time zone).
    SmartOrganizerScanner(Calendar calendar, SourceDetector detectSource, std::function<double()> now = {},
                          CarriedDateReader readCarriedDate = {});

    // The plan for `directory` (an absolute or relative path, or a "file:"
    // URL) under `recipe`. Throws OrganizerError ("SmartOrganizer" 1,
    // "Target must be a local file URL.") for a URL of another scheme, and
    // SystemError when the folder cannot be listed.
    OrganizerPlan scan(const QString& directory, OrganizerRecipe recipe) const;

    // Whether the recipe files by date, reading the files' contents.
    static bool readsFileDates(OrganizerRecipe recipe);

private:
    Calendar m_calendar;
    SourceDetector m_detectSource;
    std::function<double()> m_now;
    CarriedDateReader m_readCarriedDate;
};
