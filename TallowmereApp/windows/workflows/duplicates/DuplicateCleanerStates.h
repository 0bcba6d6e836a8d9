// The full-area state screens of the duplicate cleaner (scanning, error,
// the four empty-or-clean variants, privacy-hidden, only tiny groups) as
// WorkflowStateView content plus the secondary accessory button. Pure over
// the model; the screen builds the view from it. GUI thread.
#pragma once

#include "workflows/duplicates/DuplicateCleanerModel.h"
#include "workflows/kit/WorkflowStateView.h"

#include <functional>
#include <optional>

struct DuplicateStateScreen {
    WorkflowStateContent content;
    std::optional<QString> accessoryTitle;
    std::function<void()> accessoryAction;
};

namespace DuplicateCleanerStates {

struct Hooks {
    std::function<void()> onChooseFolder;       // none: no folder chooser
    std::function<void()> turnOffPrivacyShield;
    std::function<void()> showPrivacySettings;
};

// The screen for the model's phase; none for the workspace.
std::optional<DuplicateStateScreen> screen(DuplicateCleanerModel& model, const Hooks& hooks);

// The texts that bring back the hidden tiny groups, beside one another so
// that each names what `smallFilesCount` counts: groups, not files. The
// buttons read "Show 1 Tiny Group" / "Show 4 Tiny Groups"; the More menu's
// item adds " (< 10 KB)", or reads "Hide Tiny Files (< 10 KB)" while they
// show.
QString showTinyGroupsTitle(qint64 count);
QString tinyGroupsMenuTitle(const DuplicateCleanerModel& model);

} // namespace DuplicateCleanerStates
