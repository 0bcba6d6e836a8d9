// A ready-made query known to find something in the index, proposed on the
// browsing window's home page. Plain value; identified by `query`.
#pragma once

#include <QString>

struct HomeDiscoveryPrompt {
    QString query;
    QString displayTitle;
    QString symbol;

    const QString& id() const { return query; }
    bool operator==(const HomeDiscoveryPrompt&) const = default;
};
