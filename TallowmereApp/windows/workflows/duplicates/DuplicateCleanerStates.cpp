// The duplicate cleaner's state screens.
#include "workflows/duplicates/DuplicateCleanerStates.h"

#include "components/Formatters.h"
#include "components/StringTable.h"

#include <QPointer>

using StringTable::formatted;
using StringTable::localized;

namespace DuplicateCleanerStates {

// Only a count of exactly 1 takes the singular text; any other count, 0 included, goes through the
// %lld format, so 3 gives "Show 3 Tiny Groups". The button of the `onlyTiny` screen below uses it.
QString showTinyGroupsTitle(qint64 count) {
    return count == 1 ? localized(QStringLiteral("Show 1 Tiny Group"))
                      : formatted(QStringLiteral("Show %lld Tiny Groups"), {count});
}

// While tiny files are shown the title offers to hide them and needs no count, so this returns
// before asking the model for its derived queue.
QString tinyGroupsMenuTitle(const DuplicateCleanerModel& model) {
    if (model.showSmallFiles()) return localized(QStringLiteral("Hide Tiny Files (< 10 KB)"));
    const qint64 count = model.derived().smallFilesCount;
    // The menu names the toggle by what it shows (tiny files) and carries
    // the count of tiny groups, as the button on the empty page does.
    return count == 1 ? localized(QStringLiteral("Show 1 Tiny File (< 10 KB)"))
                      : formatted(QStringLiteral("Show %lld Tiny Files (< 10 KB)"), {count});
}

// Builds the screen for the model's current phase, or nullopt when the queue itself is to be
// drawn. Texts and counts are read once, during this call, so a later change in the model or store
// shows only after another call. The actions run later and reach the model then.
std::optional<DuplicateStateScreen> screen(DuplicateCleanerModel& model, const Hooks& hooks) {
    DuplicateScanStore& store = model.store();
    // The actions are stored in the returned screen and can outlive the model. The QPointer turns
    // null when the model is destroyed, so a late click does nothing instead of using a dangling
    // pointer.
    QPointer<DuplicateCleanerModel> guard = &model;
    auto scan = [guard] {
        if (guard) guard->startScan();
    };
    DuplicateStateScreen out;
    // Every phase but `emptyOrClean` returns from inside the switch. There is no default case, so
    // a phase added to the enum without a case here would end up on the empty or clean screens
    // below.
    switch (model.phase()) {
    case DuplicateCleanerModel::Phase::workspace: return std::nullopt;
    case DuplicateCleanerModel::Phase::scanning:
        out.content.state = WorkflowState::scanning(localized(QStringLiteral("Looking for Duplicates…")));
        out.content.actionTitle = localized(QStringLiteral("Cancel"));
        // Reaches the store through the guarded model; capturing the local `store` reference would
        // skip the lifetime check.
        out.content.action = [guard] {
            if (guard) guard->store().cancelScan();
        };
        // Until the scan reports progress text, a general line stands in, so the footnote is not
        // blank.
        out.content.footnote = store.scanProgressText().isEmpty()
                                   ? localized(QStringLiteral("Checking files across your folders…"))
                                   : store.scanProgressText();
        return out;
    case DuplicateCleanerModel::Phase::failed:
        out.content.state = WorkflowState::error(localized(
            QStringLiteral("Something interrupted reading your folder index. None of your files were changed.")));
        out.content.actionTitle = localized(QStringLiteral("Try Again"));
        out.content.action = scan;
        return out;
    case DuplicateCleanerModel::Phase::privacyHidden:
        out.content.state = WorkflowState::empty(
            localized(QStringLiteral("Hidden by Privacy Shield")),
            localized(QStringLiteral("Duplicate groups inside cloaked Ghost Folders stay hidden while Privacy Shield is on.")));
        out.content.actionTitle = localized(QStringLiteral("Turn Off Privacy Shield"));
        out.content.action = hooks.turnOffPrivacyShield;
        out.content.symbol = QStringLiteral("eye.slash");
        out.accessoryTitle = localized(QStringLiteral("Privacy Settings…"));
        out.accessoryAction = hooks.showPrivacySettings;
        return out;
    case DuplicateCleanerModel::Phase::onlyTiny: {
        // The same count feeds the message and the button: 3 gives "Only 3 tiny groups under 10 KB
        // remain." above "Show 3 Tiny Groups".
        const qint64 tiny = model.derived().smallFilesCount;
        const QString phrase = tiny == 1 ? localized(QStringLiteral("1 tiny group"))
                                         : formatted(QStringLiteral("%lld tiny groups"), {tiny});
        out.content.state = WorkflowState::clean(
            localized(QStringLiteral("No Large Duplicates Left")),
            formatted(QStringLiteral("Only %@ under 10 KB remain. Tiny icons and assets are hidden to keep the list focused."),
                      {phrase}));
        out.content.actionTitle = showTinyGroupsTitle(tiny);
        out.content.action = [guard] {
            if (guard) guard->setShowSmallFiles(true);
        };
        return out;
    }
    case DuplicateCleanerModel::Phase::emptyOrClean: break;
    }
    // From here on the phase is `emptyOrClean`, which covers three situations, tested in this
    // order: no scan date yet, a scan that checked files, and a scan that checked none.
    const bool hasFolders = model.hasIndexedFolders();
    if (!store.lastScanDate()) {
        if (hasFolders) {
            out.content.state = WorkflowState::empty(
                localized(QStringLiteral("Find Duplicate Files")),
                formatted(QStringLiteral("Finds identical copies and look-alike photos in %@."), {model.folderScopeText()}));
            out.content.actionTitle = localized(QStringLiteral("Scan for Duplicates"));
            out.content.action = scan;
            out.content.footnote = localized(QStringLiteral("Nothing goes to Trash until you choose, and you can put it back."));
            out.content.symbol = QStringLiteral("square.2.layers.3d.top.filled");
        } else {
            out.content.state = WorkflowState::empty(
                localized(QStringLiteral("Choose a Folder to Check")),
                localized(QStringLiteral(
                    "Pick folders like Desktop, Downloads or Pictures so Tallow can find extra copies taking up space.")));
            // The title is set only when there is a hook to run, so the screen does not offer a
            // button that has no action.
            if (hooks.onChooseFolder) out.content.actionTitle = localized(QStringLiteral("Choose Folder…"));
            out.content.action = hooks.onChooseFolder;
            out.content.symbol = QStringLiteral("folder.badge.plus");
        }
        return out;
    }
    if (store.scannedFilesCount() != 0) {
        QString message = formatted(QStringLiteral("Checked %@ indexed files."),
                                    {Formatters::groupedInteger(store.scannedFilesCount())});
        // The sentence appears only past the limit: 200 images add nothing, 201 add "the first 200
        // of 201 images". The limit stands both in this test and in the text, so the two must
        // change together.
        if (store.visualImageCount() > 200)
            message += QLatin1Char(' ') + formatted(QStringLiteral("Look-alike matching covered the first 200 of %@ images."),
                                                    {Formatters::groupedInteger(store.visualImageCount())});
        out.content.state = WorkflowState::clean(
            localized(store.undoStack().empty() ? QStringLiteral("No Duplicates Found") : QStringLiteral("All Clean")),
            message);
        out.content.actionTitle = localized(QStringLiteral("Scan Again"));
        out.content.action = scan;
        // Skipped groups are offered back only if there are some; with none, the accessory stays
        // unset.
        if (const qint64 skipped = qint64(store.ignoredGroupKeys().size()); skipped > 0) {
            out.accessoryTitle = skipped == 1 ? localized(QStringLiteral("Include 1 Skipped Group"))
                                              : formatted(QStringLiteral("Include %lld Skipped Groups"), {skipped});
            out.accessoryAction = [guard] {
                if (!guard) return;
                // The ignored keys are cleared before the scan starts, so the new scan begins with
                // no group skipped.
                guard->store().resetIgnoredGroups();
                guard->startScan();
            };
        }
        return out;
    }
    out.content.state = WorkflowState::empty(
        localized(QStringLiteral("No Files to Check Yet")),
        localized(QStringLiteral("Add a folder with files and wait a moment for indexing, then scan again.")));
    out.content.symbol = QStringLiteral("folder");
    // With a folder chooser, adding a folder is the main action and scanning again the accessory.
    // Without one, scanning again moves up to be the main action, so this screen has a working
    // button either way.
    if (hooks.onChooseFolder) {
        out.content.actionTitle = localized(QStringLiteral("Choose Folder…"));
        out.content.action = hooks.onChooseFolder;
        out.accessoryTitle = localized(QStringLiteral("Scan Again"));
        out.accessoryAction = scan;
    } else {
        out.content.actionTitle = localized(QStringLiteral("Scan Again"));
        out.content.action = scan;
    }
    return out;
}

} // namespace DuplicateCleanerStates
