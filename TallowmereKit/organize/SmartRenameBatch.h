// Rename suggestions for the newest generically named files of one folder.
#pragma once

#include "organize/SmartRenameItem.h"

#include <QList>
#include <QString>

struct SmartRenameBatch {
    QString id;
    QString folderURL;
    QList<SmartRenameItem> items;

    bool operator==(const SmartRenameBatch&) const = default;
};
