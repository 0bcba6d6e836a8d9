// The one rule for which paths never enter the origins grouping: hidden
// entries, downloads in progress and database side files, dependency and
// build folders, the insides of libraries and bundles. Loading the cache,
// the full scan and the incremental updates all apply it. Pure text work,
// no file-system access; any thread, called once per enumerated entry.
#pragma once

#include <QString>

namespace OriginsPathRule {

// True for paths that never enter the grouping (an empty path included).
bool isTransientOrIgnoredPath(const QString& path);

} // namespace OriginsPathRule
