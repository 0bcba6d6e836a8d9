// Where a path really leads once the links in its folders are followed, for
// the checks that keep a move inside a folder: comparing path texts is not
// enough when a sub-folder is a link to somewhere else. The last component is
// not followed (moves act on the entry itself, link or not), and folders not
// yet made are taken as written below the deepest one that exists. Any
// thread; a few system calls per path.
#pragma once

#include <QString>
#include <optional>

namespace RealLocation {

// The real location of `path`; none when its existing part cannot be
// resolved, or when a part still to be made is "." or "..".
std::optional<QString> of(const QString& path);

// `path` really lies inside `folder` (strictly below it; the folder itself
// does not count). False when either cannot be resolved.
bool isInside(const QString& path, const QString& folder);
// `path` is `folder` itself or really lies inside it.
bool isSameOrInside(const QString& path, const QString& folder);

} // namespace RealLocation
