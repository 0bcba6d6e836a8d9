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

} // namespace DuplicateCleanerStates
