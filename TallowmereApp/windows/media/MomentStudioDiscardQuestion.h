// The question the moment studio asks before staged work goes: clearing the
// stage, or a new set of clips handed over from another screen while the
// stage still holds clips. A plain window-modal dialog whose Return and
// Escape both keep the stage as it is. Asked by the export side (Clear All)
// and by the page (rows handed over). GUI thread; the dialog deletes itself.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace MomentStudioDiscardQuestion {

// What the user chose for a new set of clips over a stage that holds work.
enum class Answer { keep, replace, add };

// "Clear All Staged Media?": `clear` runs only when the user chose to clear,
// and only while `context` lives.
void askClear(int stagedCount, QWidget* parent, QObject* context, std::function<void()> clear);
// "Replace the Staged Clips?": `answer` runs with the choice (Escape and
// closing the dialog keep the stage), unless `context` is gone by then.
void askReplace(int stagedCount, int newCount, QWidget* parent, QObject* context, std::function<void(Answer)> answer);

// The dialogs' object name, for the checks that answer them.
inline constexpr const char* objectName = "momentStudioDiscardQuestion";

} // namespace MomentStudioDiscardQuestion
