// Changes the user makes to a scanned plan before it runs: checks a typed
// folder name and points chosen actions at another folder under fresh
// collision-free targets. Pure apart from a stat of the typed folder and the
// targets' lstat; any thread.
#pragma once

#include "organize/OrganizerPlan.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

class OrganizerPlanEditor {
public:
    // Why `name` cannot be used as a folder inside `root`, or none.
    static std::optional<QString> folderNameProblem(const QString& name, const QString& root);
    // A copy of `plan` whose actions named in `actionIDs` go to `folder`
    // under fresh collision-free targets; unchanged when the name has a
    // problem or nothing is chosen.
    static OrganizerPlan reassign(const OrganizerPlan& plan, const QSet<QUuid>& actionIDs, const QString& folder);
};
