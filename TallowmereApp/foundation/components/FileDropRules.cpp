// FileDropRules: see FileDropRules.h.
#include "components/FileDropRules.h"

#include "index/Rules.h"

#include <QFileInfo>

namespace FileDropRules {

DropPlan planDrop(const QMimeData* data) {
    DropPlan plan;
    if (!data) return plan;
    // Only the first item counts: the first local file when the drop carries
    // files, otherwise a picture's data.
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        if (!urls.isEmpty() && urls.front().isLocalFile()) {
            plan.kind = DropPlan::Kind::fileURL;
            plan.url = urls.front();
            return plan;
        }
    }
    // A picture: Qt's own image type or any "image/..." data.
    for (const QString& format : data->formats()) {
        if (format.startsWith(QStringLiteral("image/")) || format == QStringLiteral("application/x-qt-image")) {
            plan.kind = DropPlan::Kind::image;
            if (format.startsWith(QStringLiteral("image/"))) plan.imageData = data->data(format);
            return plan;
        }
    }
    return plan;
}

DropOutcome fileDropOutcome(const QString& path) {
    if (path.isEmpty()) return DropOutcome::nothing;
    const QFileInfo info(path);
    if (info.exists() && info.isDir()) return DropOutcome::addFolder;
    if (Rules::isSupportedSearchDrop(path)) return DropOutcome::queryImage;
    return DropOutcome::nothing;
}

} // namespace FileDropRules
