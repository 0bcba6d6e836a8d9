// Where planned moves arrive: a path inside a folder, a companion's target
// beside its main file's, and collision-free targets that are neither on disk
// (not even a dangling link) nor already chosen by the same plan. Only reads
// the disk (lstat); any thread.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

class OrganizerTargets {
public:
    // `name` inside `folder` ("/" and a name make "/name").
    static QString joined(const QString& folder, const QString& name);
    // A target for `file` inside `folder` that, with its companions' targets,
    // is neither on disk nor in `allocated`: its own name, else
    // "base (n).ext" for n = 1, 2, ... All the chosen paths join `allocated`.
    static QString resolveCollision(const QString& file, const QString& folder, const QStringList& companions,
                                    QSet<QString>& allocated);
    // Where a companion goes beside `target`: the target's base name with
    // the companion's own extension (the bare base name without one).
    static QString companionTarget(const QString& target, const QString& companion);
};
