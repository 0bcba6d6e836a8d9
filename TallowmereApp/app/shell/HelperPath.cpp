// HelperPath: the places the helper is looked for, in order.
#include "shell/HelperPath.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace HelperPath {

// Tries each place in turn and returns the first executable one, or an empty string if there is
// none. Candidates found relative to the application come back with ".." and links resolved; the
// environment's path is returned as given.
QString furrow() {
#ifndef NDEBUG
    if (const QString given = qEnvironmentVariable("TALLOWMERE_FURROW"); !given.isEmpty() && QFileInfo(given).isExecutable())
        return given;
#endif
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    for (const QString& candidate : {dir + QStringLiteral("/furrow"), dir + QStringLiteral("/../helper/furrow"),
                                     dir + QStringLiteral("/../libexec/tallowmere/furrow")})
        if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).canonicalFilePath();
    return {};
}

} // namespace HelperPath
