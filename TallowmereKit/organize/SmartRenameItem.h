// One suggestion of a batch: the file, its current name and the top
// candidate's name, score and base name.
#pragma once

#include <QString>
#include <optional>

struct SmartRenameItem {
    QString id;
    QString sourceURL;
    QString currentName;
    QString suggestedName;
    double confidence = 0;
    std::optional<QString> excerpt;

    bool operator==(const SmartRenameItem&) const = default;
};
