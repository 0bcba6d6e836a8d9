// StudioResultContextMenu: the items, their conditions and their actions.
#include "resultmenus/StudioResultContextMenu.h"

#include "panel/FileContextMenu.h"
#include "panel/FileMenuActions.h"
#include "studio/SearchModel.h"
#include "studiowindow/StudioWindowContext.h"

#include <QMenu>
#include <QPointer>

// Settles the selection, derives targets, facts and entries from it, and routes the menu's
// requests back to the search model. The selection is read twice because selecting the clicked row
// changes it; targets taken from the first reading could miss that row.
QMenu* StudioResultContextMenu::build(const ResultRow& row, StudioWindowContext& context, QWidget* parent)
{
    SearchModel& search = context.search;
    const QStringList selected = search.selectedURLs();
    if (FileContextMenu::selectsClickedFirst(row.url, selected)) search.select(row);
    const QStringList now = search.selectedURLs();
    const QStringList targets = FileContextMenu::targets(row.url, now);
    const FileMenuFacts facts =
        FileContextMenu::factsFor(row.url, targets.isEmpty() ? row.url : targets.front(), targets);
    const auto entries = FileContextMenu::entries(row.url, QStringLiteral("Open"), now, facts);
    auto* actions = new FileMenuActions;
    QMenu* menu = FileContextMenu::build(entries, row.url, targets, *actions, parent);
    // Ties the actions to the menu, so deleting the menu frees both.
    actions->setParent(menu);
    // The handlers hold a guarded pointer and a copy of the row, so they do nothing if the model
    // is gone before the menu.
    const QPointer<SearchModel> model(&search);
    QObject::connect(actions, &FileMenuActions::openRequested, menu, [model, row] {
        if (model) model->open(row);
    });
    QObject::connect(actions, &FileMenuActions::similarSearchRequested, menu, [model, row](const QString&) {
        if (model) model->findSimilar(row);
    });
    QObject::connect(actions, &FileMenuActions::quickLookRequested, menu, [model, row](const QString&) {
        if (model) model->selectPreviewOverride(row);
    });
    return menu;
}
