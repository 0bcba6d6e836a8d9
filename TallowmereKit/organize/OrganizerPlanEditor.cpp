/*
 * Checks a typed folder name and moves chosen actions of a plan to that folder by rewriting their
 * targets; no file is moved here. Reassignment first runs the name check, unless an action of the
 * plan already uses the name, then reserves the targets of the actions that stay, and only then
 * picks new ones. That order keeps new targets clear of the old ones. The plan passed in is not
 * altered: the result is a copy.
 */
#include "organize/OrganizerPlanEditor.h"

#include "organize/OrganizerProtectedItems.h"
#include "organize/OrganizerTargets.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sys/stat.h>

namespace {

// The size test keeps the root folder itself: "/a//" becomes "/a", while "/" stays "/" instead of
// becoming empty.
QString withoutTrailingSlashes(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

std::optional<QString> OrganizerPlanEditor::folderNameProblem(const QString& typed, const QString& root) {
    const QString name = typed.trimmed();
    if (name.isEmpty())
        return QStringLiteral("Enter a name for the folder.");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return QStringLiteral("Folder names can't contain \u201c/\u201d or \u201c:\u201d.");
    if (name.startsWith(QLatin1Char('.')))
        return QStringLiteral("Folder names can't start with a period.");
    // The limit counts UTF-8 bytes, not characters: 128 letters of two bytes each make 256 and are
    // refused.
    if (name.toUtf8().size() > 255)
        return QStringLiteral("That name is too long.");
    const QString target = OrganizerTargets::joined(withoutTrailingSlashes(root), name);
    struct stat info {};
    // A new name ends here, since stat finds nothing. A link to a folder is judged as that folder,
    // because stat follows links.
    if (::stat(QFile::encodeName(target).constData(), &info) != 0)
        return std::nullopt;
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("A file named \u201c") + name + QStringLiteral("\u201d is already there.");
    // No file system here marks packages; bundles are known by extension.
    if (OrganizerProtectedItems::protectedExtensions().contains(QFileInfo(name).suffix().toLower()))
        return QStringLiteral("\u201c") + name + QStringLiteral("\u201d is an app or library, not a folder.");
    return std::nullopt;
}

OrganizerPlan OrganizerPlanEditor::reassign(const OrganizerPlan& plan, const QSet<QUuid>& actionIDs,
                                            const QString& folder) {
    const QString name = folder.trimmed();
    const QString canonical = name.normalized(QString::NormalizationForm_C);
    // Both sides are compared in composed form, so an "é" typed as one character matches one
    // stored as a letter plus an accent.
    const bool used = std::any_of(plan.actions.begin(), plan.actions.end(), [&](const OrganizerAction& action) {
        return action.folderName.normalized(QString::NormalizationForm_C) == canonical;
    });
    if (!used && folderNameProblem(name, plan.rootDirectory))
        return plan;
    if (actionIDs.isEmpty())
        return plan;

    // Sidecars get their own entries, as their targets are not listed in the action. The old
    // targets of the chosen actions are left out, so they don't block the new choice.
    QSet<QString> allocated;
    for (const OrganizerAction& action : plan.actions) {
        if (actionIDs.contains(action.id))
            continue;
        allocated.insert(action.targetURL);
        for (const QString& sidecar : action.sidecarURLs)
            allocated.insert(OrganizerTargets::companionTarget(action.targetURL, sidecar));
    }
    const QString folderPath = OrganizerTargets::joined(withoutTrailingSlashes(plan.rootDirectory), name);
    OrganizerPlan changed = plan;
    for (OrganizerAction& action : changed.actions) {
        if (!actionIDs.contains(action.id))
            continue;
        action.folderName = name;
        // Each call adds its result to the set, so the next action sees it: two chosen files named
        // a.txt get "a.txt" and "a (1).txt".
        action.targetURL = OrganizerTargets::resolveCollision(action.sourceURL, folderPath, action.sidecarURLs, allocated);
    }
    return changed;
}
