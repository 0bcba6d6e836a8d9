// Index files as older versions of the schema made them, for the checks of
// their conversion on a writer's open: the schema checks, and the helper's
// verbs that report the conversion.
#pragma once

#include <QString>

namespace OldIndex {

// Makes the tables of an old index at `path`, stamped `version` (1 to 5):
// before the full-text table gained `original` (version 1) or with it
// (versions 2 to 5). Files before version 5 had no browse indexes; those of
// version 5 name `state`, as they were made then.
void make(const QString& path, int version);

// Adds `count` files in state "done" with their name segments and full-text
// rows (ids from 1), to an index that make() made at version 2 or later.
void addFiles(const QString& path, int count);

} // namespace OldIndex
