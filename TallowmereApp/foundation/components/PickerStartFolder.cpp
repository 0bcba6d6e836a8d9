// PickerStartFolder: the first existing folder of the ones offered, or home.
#include "components/PickerStartFolder.h"

#include "Platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

namespace PickerStartFolder {

QString resolve(const QString& preferred, const QString& nearPath) {
    if (!preferred.isEmpty() && QFileInfo(preferred).isDir()) return QFileInfo(preferred).absoluteFilePath();
    if (!nearPath.isEmpty()) {
        const QFileInfo near(nearPath);
        const QString folder = near.isDir() ? near.absoluteFilePath() : near.absolutePath();
        if (QDir::isAbsolutePath(nearPath) && QFileInfo(folder).isDir()) return folder;
    }
    return AppPaths::home();
}

} // namespace PickerStartFolder
