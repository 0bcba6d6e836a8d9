// Path text: see PathText.h.
#include "Platform/PathText.h"

#include <QDir>

namespace PathText {
namespace {

// Index of the dot that starts the extension of `name`, or -1.
qsizetype extensionDot(QStringView name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1) return -1;
    return dot;
}

} // namespace

QString lastComponent(const QString& path) {
    qsizetype end = path.size();
    while (end > 1 && path[end - 1] == u'/') --end;
    if (end == 1 && path[0] == u'/') return QStringLiteral("/");
    const qsizetype slash = QStringView(path).left(end).lastIndexOf(u'/');
    return path.mid(slash + 1, end - slash - 1);
}

QString extensionOf(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString typeExtensionOf(const QString& path) {
    QString extension = extensionOf(path);
    qsizetype end = extension.size();
    while (end > 0 && extension.at(end - 1).isSpace()) --end;
    extension.truncate(end);
    return extension.toLower();
}

QString stemOf(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString standardized(const QString& path) {
    if (path.isEmpty()) return path;
    QString clean = QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
    // cleanPath keeps ".." that climbs above the root ("/../a"); the parent
    // of the root is the root itself.
    while (clean.startsWith(QLatin1String("/.."))) {
        if (clean.size() == 3) return QStringLiteral("/");
        if (clean[3] != u'/') break;  // "/..name" is a name
        clean.remove(0, 3);
    }
    return clean;
}

} // namespace PathText
