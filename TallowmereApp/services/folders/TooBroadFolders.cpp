// The root and home folder refusal of adding indexed folders.
#include "folders/TooBroadFolders.h"

#include "Platform/AppPaths.h"
#include "Platform/PathText.h"
#include "components/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Links resolved when the path exists; the standard form otherwise, so a
// folder that is gone still compares by name.
QString resolved(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? PathText::standardized(path) : canonical;
}

} // namespace

namespace TooBroadFolders {

std::optional<QString> refusal(const QString& path, const QString& home) {
    if (path.isEmpty()) return std::nullopt;
    const QString real = resolved(path);
    if (real == QLatin1String("/"))
        return StringTable::localized(QStringLiteral("The whole disk is too broad to index — choose a folder inside it"));
    const QString homeFolder = home.isEmpty() ? AppPaths::home() : home;
    if (!homeFolder.isEmpty() && homeFolder != QLatin1String("/")
        && (real == resolved(homeFolder) || PathText::standardized(path) == PathText::standardized(homeFolder)))
        return StringTable::localized(QStringLiteral("Your home folder is too broad to index — choose a folder inside it"));
    return std::nullopt;
}

} // namespace TooBroadFolders
