// What the "Tags" and "Add to Collection" submenus of the result menu do:
// put a tag on the acted-on files or take it off, on the application's one
// tag queue (the window follows through the tag store's change notice, as it
// does for the inspector's writes, so its selection stays); and add the acted-on rows to a
// collection (a new "Project Collection" when there is none), confirmed by a
// toast. GUI thread; the tag writes run on the queue's thread so that a
// large selection never stalls the window and writes land in click order.
#pragma once

#include "components/ResultRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class CollectionsStore;
class ToastManager;

namespace ResultFilingMenus {

struct TagOutcome {
    bool added = false;  // the tag was put on (else taken off)
    int changed = 0;     // files written
    int failed = 0;      // files whose tags could not be written
    QString lastError;
};

// Blocking; any thread. The check mark beside a tag shows the clicked file's
// state, so choosing it makes every file match the opposite of that state:
// taken off every file that carries it when the clicked file does, else put
// on every file that lacks it. A file that cannot be written is counted and
// the rest go on.
TagOutcome applyTag(const QString& name, int colorIndex, const QStringList& urls, const QString& clicked);

// applyTag on TagWriteQueue's thread; back on the GUI thread, when no file
// could be written, an error toast. The windows refresh from the tag store's
// change notice, never from here. `done` (tests) runs last.
void toggleTag(const QString& name, int colorIndex, const QStringList& urls, const QString& clicked,
               std::function<void(const TagOutcome&)> done = {});

// Adds `rows` to the collection `collectionID`, or to a new "Project
// Collection" made first when none is given, and confirms with a toast
// ("Created & added 2 files to …", "Added 1 file to …", "Already in …").
// Gives the number of rows added.
int addToCollection(CollectionsStore& store, ToastManager& toasts, const QList<ResultRow>& rows,
                    const std::optional<QUuid>& collectionID);

} // namespace ResultFilingMenus
