// The organizer's proposal for one folder: the planned moves in plan order,
// the ambiguous sidecar groups and the items left where they are. A plain
// value, built on a background task and handed to the window unchanged.
#pragma once

#include "organize/AmbiguousSidecarGroup.h"
#include "organize/OrganizerAction.h"
#include "organize/OrganizerRecipe.h"
#include "organize/OrganizerSkippedItem.h"

#include <QList>

struct OrganizerPlan {
    QUuid id = QUuid::createUuid();
    QString rootDirectory;
    OrganizerRecipe recipe = OrganizerRecipe::categoryTidy;
    QList<OrganizerAction> actions;
    QList<AmbiguousSidecarGroup> ambiguousSidecars;
    QList<OrganizerSkippedItem> skipped;

    // The selected actions, in plan order.
    QList<OrganizerAction> selectedActions() const;
    // The distinct folder names of all actions (selected or not), in plain
    // Unicode scalar order of their NFC forms, without locale rules.
    QStringList targetFolderNames() const;
};
