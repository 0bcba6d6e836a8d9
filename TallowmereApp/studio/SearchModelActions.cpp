// File actions of the browsing window model: open, reveal, copy, stage,
// trash, undo, duplicate, new folder and compare.
#include "studio/SearchModel.h"

void SearchModel::open(const ResultRow& row)
{
    Q_UNUSED(row);
}

void SearchModel::revealSelectedInFinder()
{
}

void SearchModel::openCurrentFolderInEditor()
{
}

void SearchModel::openCurrentFolderInTerminal()
{
}

void SearchModel::copyMatchedText(const ResultRow& row)
{
    Q_UNUSED(row);
}

void SearchModel::copyCitation(const ResultRow& row)
{
    Q_UNUSED(row);
}

void SearchModel::stageSelected()
{
}

void SearchModel::trashSelected()
{
}

void SearchModel::undoLastTrash()
{
}

void SearchModel::duplicateSelected()
{
}

void SearchModel::newFolderWithSelected()
{
}

void SearchModel::triggerCompare(const ResultRow& rowA, const ResultRow& rowB)
{
    Q_UNUSED(rowA);
    Q_UNUSED(rowB);
}
