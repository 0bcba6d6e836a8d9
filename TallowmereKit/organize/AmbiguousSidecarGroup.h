// Sidecars of one stem that several main files in different target folders
// could claim; the plan moves none of them and shows the group instead.
#pragma once

#include <QString>
#include <QStringList>

struct AmbiguousSidecarGroup {
    QString stem;
    QStringList sidecarURLs;
    QStringList candidateAssetURLs;

    bool operator==(const AmbiguousSidecarGroup&) const = default;
};
