// PermissionTarget: texts looked up in the string table; step texts verbatim.
#include "appcore/PermissionTarget.h"

#include "Platform/StringTable.h"

namespace PermissionTargets {

// Switches on the target as given, not on its effective one, so fullDisk keeps a title of its own
// although its steps and grant message are those of folders.
QString title(PermissionTarget target)
{
    switch (target) {
    case PermissionTarget::folders: return StringTable::localized(QStringLiteral("Files and Folders Access"));
    case PermissionTarget::fullDisk: return StringTable::localized(QStringLiteral("Full Disk Access"));
    case PermissionTarget::screenRecording: return StringTable::localized(QStringLiteral("Screen Recording Access"));
    }
    return {};
}

// Applying it twice gives the same result as once, so callers may pass a target that is already
// mapped.
PermissionTarget effective(PermissionTarget target)
{
    return target == PermissionTarget::fullDisk ? PermissionTarget::folders : target;
}

// Maps the target itself, so callers can pass fullDisk directly. `wayland` matters for screen
// recording alone; the folder steps ignore it.
std::array<Step, 3> steps(PermissionTarget target, bool wayland)
{
    // Shared as the last step of each branch below. Its number is fixed at "3", so a branch has to
    // put exactly steps "1" and "2" before it.
    const Step back{QStringLiteral("3"), QStringLiteral("Return to Tallow"),
                    QStringLiteral("Click back to this app. We\u2019ll auto-detect the permission and start searching.")};
    if (effective(target) == PermissionTarget::screenRecording) {
        if (wayland)
            return {Step{QStringLiteral("1"), QStringLiteral("Start a Capture"),
                         QStringLiteral("Your desktop asks each time Tallow captures the screen; nothing needs "
                                        "switching on beforehand.")},
                    Step{QStringLiteral("2"), QStringLiteral("Choose What to Share"),
                         QStringLiteral("In the dialog that appears, pick the screen or window and click Share.")},
                    back};
        // Without Wayland there is no dialog to walk through, so the first two steps only say so
        // and lead to the check.
        return {Step{QStringLiteral("1"), QStringLiteral("Nothing to Switch On"),
                     QStringLiteral("This desktop lets Tallow capture the screen without asking.")},
                Step{QStringLiteral("2"), QStringLiteral("Check Now"),
                     QStringLiteral("Press Check Now below to confirm it.")},
                back};
    }
    // Both folders and fullDisk end here, as the mapping above leaves no third case.
    return {Step{QStringLiteral("1"), QStringLiteral("Find the Folder"),
                 QStringLiteral("In your file manager, open the Properties of the folder Tallow can\u2019t read.")},
            Step{QStringLiteral("2"), QStringLiteral("Allow Reading"),
                 QStringLiteral("Under Permissions, let your user list and open the folder. Enter your password if "
                                "asked, or ask the folder\u2019s owner.")},
            back};
}

QString grantMessage(PermissionTarget target)
{
    return effective(target) == PermissionTarget::screenRecording
               ? StringTable::localized(QStringLiteral("Screen recording access granted!"))
               : StringTable::localized(QStringLiteral("Permissions granted \u2014 indexing resumed!"));
}

// Names the target that was passed in, so a log line can still tell fullDisk from folders. The
// names are fixed and bypass the string table, which keeps them the same whatever text the table
// holds.
QString rawValue(PermissionTarget target)
{
    switch (target) {
    case PermissionTarget::folders: return QStringLiteral("folders");
    case PermissionTarget::fullDisk: return QStringLiteral("fullDisk");
    case PermissionTarget::screenRecording: return QStringLiteral("screenRecording");
    }
    return {};
}

} // namespace PermissionTargets
