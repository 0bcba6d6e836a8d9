// The question asked before a file leaves its folder for the private
// collection: a warning dialog naming the file, whose Return and Escape both
// keep it where it is. Asked by the preview's "More Actions" and by the Item
// menu. GUI thread; the dialog is window-modal and deletes itself.
#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

namespace VaultMoveQuestion {

// Opens the dialog over `parent` and returns at once; `answer` runs with
// true when the user chose to move, false otherwise, unless `context` is
// gone by then.
void ask(const QString& fileName, QWidget* parent, QObject* context, std::function<void(bool move)> answer);

} // namespace VaultMoveQuestion
