// The organizer's scan and plan editing. A scan looks at the loose files
// directly inside one folder (never entering subfolders), decides for each
// whether it may move, which folder of the root folder the recipe sends it
// to, which sidecars travel with it and under which free name it arrives,
// and records each file's fingerprint so the engine can refuse a file that
// changed afterwards. Items that must never move are listed with a reason,
// or not at all (hidden and protected names). Plan editing checks typed
// folder names and points chosen actions at another folder. Everything here
// only reads the disk; scans keep no state and may run on several threads.
#pragma once

#include "Platform/Calendar.h"
#include "organize/OrganizerPlan.h"
#include "organize/OrganizerSkippedItem.h"
#include "tags/DiscoveredSource.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

class SmartOrganizerScanner {
public:
    // The origin of one file, for the source recipe.
    using SourceDetector = std::function<DiscoveredSource(const QString& path)>;

    // The user's calendar, origins from the files' provenance, the clock now.
    SmartOrganizerScanner();
    SmartOrganizerScanner(Calendar calendar, SourceDetector detectSource, std::function<double()> now = {});

    // The plan for `directory` (an absolute or relative path, or a "file:"
    // URL) under `recipe`. Throws OrganizerError ("SmartOrganizer" 1,
    // "Target must be a local file URL.") for a URL of another scheme, and
    // SystemError when the folder cannot be listed.
    OrganizerPlan scan(const QString& directory, OrganizerRecipe recipe) const;

    static const QSet<QString>& sidecarExtensions();
    static const QSet<QString>& protectedExtensions();
    static const QSet<QString>& protectedFileNames();

    // Whether the item at `path` must never be moved.
    static bool isProtectedOrPackage(const QString& path);
    // For a protected item: the reason shown, or none when the item is not
    // to be mentioned at all (hidden and protected names).
    static std::optional<OrganizerSkippedItem::Reason> visibleSkipReason(const QString& path);

    // Why `name` cannot be used as a folder inside `root`, or none.
    static std::optional<QString> folderNameProblem(const QString& name, const QString& root);
    // A copy of `plan` whose actions named in `actionIDs` go to `folder`
    // under fresh collision-free targets; unchanged when the name has a
    // problem or nothing is chosen.
    static OrganizerPlan reassign(const OrganizerPlan& plan, const QSet<QUuid>& actionIDs, const QString& folder);

    // The files of `candidates` that may own `sidecar` by their kinds; all of
    // them when none fits or the sidecar's kind is unknown. Order kept.
    static QStringList compatibleOwners(const QString& sidecar, const QStringList& candidates);
    // A target for `file` inside `folder` that, with its companions' targets,
    // is neither on disk nor in `allocated`: its own name, else
    // "base (n).ext" for n = 1, 2, ... All the chosen paths join `allocated`.
    static QString resolveCollision(const QString& file, const QString& folder, const QStringList& companions,
                                    QSet<QString>& allocated);
    // Where a companion goes beside `target`: the target's base name with
    // the companion's own extension (the bare base name without one).
    static QString companionTarget(const QString& target, const QString& companion);

private:
    Calendar m_calendar;
    SourceDetector m_detectSource;
    std::function<double()> m_now;
};
