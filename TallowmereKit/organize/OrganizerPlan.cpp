// Derived views of a plan.
#include "organize/OrganizerPlan.h"

#include <QSet>
#include <algorithm>

// Derives a filtered list and a sorted name list from the plan's actions, leaving the plan
// unchanged.
QList<OrganizerAction> OrganizerPlan::selectedActions() const {
    QList<OrganizerAction> selected;
    for (const OrganizerAction& action : actions)
        if (action.isSelected)
            selected.append(action);
    return selected;
}

QStringList OrganizerPlan::targetFolderNames() const {
    QSet<QString> seen;
    QList<std::pair<QList<uint>, QString>> names;
    for (const OrganizerAction& action : actions) {
        // Names are compared as spelled, so two Unicode spellings of one name both stay.
        if (seen.contains(action.folderName))
            continue;
        seen.insert(action.folderName);
        names.append({action.folderName.normalized(QString::NormalizationForm_C).toUcs4(), action.folderName});
    }
    // Code points, not UTF-16 units, set the order: U+FF5E precedes U+1F4C1. Equal keys keep plan
    // order.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList result;
    for (const auto& name : names)
        result.append(name.second);
    return result;
}
