// What the "Tags" and "Add to Collection" submenus of the result menu do:
// put a tag on the acted-on files or take it off, then make the window drop
// its cached feeds and show the change; and add the acted-on rows to a
// collection (a new "Project Collection" when there is none), confirmed by a
// toast. GUI thread; the tag writes run on a worker so that a large
// selection never stalls the window.
#pragma once

#include "components/ResultRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <optional>

class CollectionsStore;
class SearchModel;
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

// applyTag on a worker; back on the GUI thread the model drops its cached
// feeds and refreshes what the window shows (the tag page's feed, else the
// search when a query is active, else the feed). When no file could be
// written, an error toast. `done` (tests) runs last, unless the model is gone.
void toggleTag(SearchModel& search, const QString& name, int colorIndex, const QStringList& urls,
               const QString& clicked, std::function<void(const TagOutcome&)> done = {});

// The model's refresh after tags changed.
void refreshAfterTagging(SearchModel& search);

// Adds `rows` to the collection `collectionID`, or to a new "Project
// Collection" made first when none is given, and confirms with a toast
// ("Created & added 2 files to …", "Added 1 file to …", "Already in …").
// Gives the number of rows added.
int addToCollection(CollectionsStore& store, ToastManager& toasts, const QList<ResultRow>& rows,
                    const std::optional<QUuid>& collectionID);

} // namespace ResultFilingMenus
