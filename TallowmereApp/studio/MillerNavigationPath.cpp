// Outline: the folder itself is the base until the rules exist.
#include "studio/MillerNavigationPath.h"

std::optional<MillerNavigationPath> MillerNavigationPath::resolve(const StudioNavSection& section,
                                                                  const QStringList& roots)
{
    Q_UNUSED(roots);
    const std::optional<QString> folder = section.folderPath();
    if (!folder) return std::nullopt;
    return MillerNavigationPath{*folder, {}};
}
