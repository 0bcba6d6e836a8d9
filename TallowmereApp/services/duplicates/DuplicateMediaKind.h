// Which kind of media a duplicate's file is, by its lower-cased extension:
// image (the 23 picture extensions), video, PDF or other. The cleaner's
// media filter, the verdict headline and the preview loader ask it. Pure;
// any thread.
#pragma once

#include <QString>
#include <QStringList>

enum class DuplicateMediaKind { image, video, pdf, other };

namespace DuplicateMediaKinds {

const QStringList& imageExtensions();
const QStringList& videoExtensions();
DuplicateMediaKind classify(const QString& path);

} // namespace DuplicateMediaKinds
