// Candidate code folders for the code-folders sheet: folders in the home
// folder that are, or directly contain, a git repository, and a few usual
// project folders inside Documents and Desktop when those are searched.
// The "codeLocations" key (":"-separated) replaces the scan; a run with its
// own defaults suite offers none without it. Runs on the caller's thread.
#pragma once

#include <QString>
#include <QStringList>

namespace CodeFolders {

bool holdsCode(const QString& folder);
QStringList candidates(const QStringList& searched, const QString& home);
QStringList candidates(const QStringList& searched);

} // namespace CodeFolders
