// What a drop of files or a picture does, apart from any widget: only the
// first item counts, a folder is added to the index and a supported picture
// or document becomes the query image. The panel and the browsing window
// both decide their drops here. Pure functions; any thread.
#pragma once

#include <QByteArray>
#include <QMimeData>
#include <QString>
#include <QUrl>

namespace FileDropRules {

// Only the first item counts.
struct DropPlan {
    enum class Kind { refuse, fileURL, image };
    Kind kind = Kind::refuse;
    QUrl url;
    QByteArray imageData;
};
DropPlan planDrop(const QMimeData* data);
// What a loaded, dropped file URL does; `path` empty when the load gave none.
enum class DropOutcome { nothing, addFolder, queryImage };
DropOutcome fileDropOutcome(const QString& path);

} // namespace FileDropRules
