// The question asked before files leave their folders for the private
// collection: a warning dialog naming the file (or counting the files),
// whose Return and Escape both keep them where they are. Asked by the
// preview's "More Actions" and by the Item menu. GUI thread; the dialog is window-modal and deletes itself.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class QWidget;

namespace VaultMoveQuestion {

// Opens the dialog over `parent` and returns at once; `answer` runs with
// true when the user chose to move, false otherwise, unless `context` is
// gone by then.
void ask(const QString& fileName, QWidget* parent, QObject* context, std::function<void(bool move)> answer);
// The same for several files at once: one name is named, more are counted.
void ask(const QStringList& fileNames, QWidget* parent, QObject* context, std::function<void(bool move)> answer);

} // namespace VaultMoveQuestion
