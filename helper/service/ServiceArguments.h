// The command line of `furrow index-service`: the index folder, the folders to
// index and leave out, and the stall limit. Parsed once at start.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct ServiceArguments {
    QString index;
    bool backfill = false;
    bool prune = false;
    QStringList excluded, excludedTypes, codeRoots, codeExcluded, roots;
    double stallSeconds = 300;

    static const char* const usage;

    // Nothing when an option is unknown, lacks its value or the index is missing.
    static std::optional<ServiceArguments> parse(const QStringList& args);
};
