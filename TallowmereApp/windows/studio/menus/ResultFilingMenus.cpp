// The tag and collection submenus' actions.
#include "studio/menus/ResultFilingMenus.h"

#include "Platform/Error.h"
#include "appcore/GuiThread.h"
#include "collections/CollectionsStore.h"
#include "components/StringTable.h"
#include "components/ToastManager.h"
#include "files/TagWriteQueue.h"
#include "tags/FinderTag.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace ResultFilingMenus {
TagOutcome applyTag(const QString& name, int colorIndex, const QStringList& urls, const QString& clicked)
{
    TagOutcome outcome;
    outcome.added = !FinderTag::hasTag(name, clicked);
    for (const QString& url : urls) {
        try {
            const bool carries = FinderTag::hasTag(name, url);
            if (outcome.added && !carries) FinderTag::addTag(name, colorIndex, url);
            else if (!outcome.added && carries) FinderTag::removeTag(name, url);
            else continue;
            ++outcome.changed;
        } catch (const std::exception& error) {
            ++outcome.failed;
            outcome.lastError = failureText(error);
        }
    }
    return outcome;
}

void toggleTag(const QString& name, int colorIndex, const QStringList& urls, const QString& clicked,
               std::function<void(const TagOutcome&)> done)
{
    TagWriteQueue::pool().start([name, colorIndex, urls, clicked, done] {
        const TagOutcome outcome = applyTag(name, colorIndex, urls, clicked);
        GuiThread::post(
            [outcome, done] {
                if (outcome.changed == 0 && outcome.failed > 0)
                    ToastManager::shared().show(says("Could not change tags: %@", {outcome.lastError}),
                                                QStringLiteral("exclamationmark.triangle"));
                if (done) done(outcome);
            });
    });
}

int addToCollection(CollectionsStore& store, ToastManager& toasts, const QList<ResultRow>& rows,
                    const std::optional<QUuid>& collectionID)
{
    const bool creates = !collectionID.has_value();
    QUuid id;
    QString name;
    if (creates) {
        const ProjectCollection made = store.createCollection(say("Project Collection"));
        id = made.id;
        name = made.name;
    } else {
        id = *collectionID;
        const ProjectCollection* found = store.collection(id);
        name = found ? found->name : say("Collection");
    }
    const int added = rows.isEmpty() ? 0 : store.add(rows, id);
    const QString icon = QStringLiteral("folder.badge.plus");
    if (added == 1) toasts.show((creates ? say("Created & added 1 file to ") : say("Added 1 file to ")) + name, icon);
    else if (added > 1)
        toasts.show((creates ? says("Created & added %lld files to ", {qint64(added)})
                             : says("Added %lld files to ", {qint64(added)})) + name,
                    icon);
    else if (!creates && !rows.isEmpty()) toasts.show(say("Already in ") + name, QStringLiteral("bookmark.fill"));
    return added;
}

} // namespace ResultFilingMenus
