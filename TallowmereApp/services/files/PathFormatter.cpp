// Path texts in the five copy styles.
#include "files/PathFormatter.h"

#include "components/StringTable.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QUrl>

namespace {

bool isShellSafe(const QString& path) {
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                           u == u'_' || u == u'.' || u == u'/' || u == u'-';
        if (!plain) return false;
    }
    return true;
}

// Every byte outside the unreserved set and the path's own separators is
// percent-encoded (brackets and blanks included), so the URL is valid as is.
QString fileURL(const QString& path) {
    const QByteArray encoded = QUrl::toPercentEncoding(path, QByteArrayLiteral("/!$&'()*+,;=:@"));
    return QStringLiteral("file://") + QString::fromLatin1(encoded);
}

} // namespace

namespace PathFormatter {

QString format(const QString& path, PathFormatStyle style, const QString& home) {
    switch (style) {
    case PathFormatStyle::posix: return path;
    case PathFormatStyle::tilde: {
        // Whole folder names only: /home/alice is not under /home/al.
        const QString folder = home.isEmpty() ? AppPaths::home() : home;
        if (path == folder) return QStringLiteral("~");
        if (path.startsWith(folder + u'/')) return u'~' + path.mid(folder.size());
        return path;
    }
    case PathFormatStyle::shellEscaped:
        if (isShellSafe(path)) return path;
        return u'\'' + QString(path).replace(u'\'', QStringLiteral("'\\''")) + u'\'';
    case PathFormatStyle::markdown: {
        QString name = QDir::cleanPath(path).section(u'/', -1);
        name.replace(u'[', QStringLiteral("\\[")).replace(u']', QStringLiteral("\\]"));
        return u'[' + name + QStringLiteral("](<") + fileURL(QDir::cleanPath(path)) + QStringLiteral(">)");
    }
    case PathFormatStyle::fileURL: return fileURL(path);
    }
    return path;
}

QString label(PathFormatStyle style) {
    switch (style) {
    case PathFormatStyle::posix: return StringTable::localized(QStringLiteral("POSIX Path"));
    case PathFormatStyle::tilde: return StringTable::localized(QStringLiteral("Tilde Path (~)"));
    case PathFormatStyle::shellEscaped: return StringTable::localized(QStringLiteral("Terminal Escaped"));
    case PathFormatStyle::markdown: return StringTable::localized(QStringLiteral("Markdown Link"));
    case PathFormatStyle::fileURL: return StringTable::localized(QStringLiteral("File URL"));
    }
    return {};
}

const QList<PathFormatStyle>& allCases() {
    static const QList<PathFormatStyle> styles{PathFormatStyle::posix, PathFormatStyle::tilde, PathFormatStyle::shellEscaped,
                                               PathFormatStyle::markdown, PathFormatStyle::fileURL};
    return styles;
}

std::optional<PathFormatStyle> fromText(const QString& title) {
    static const char* const titles[] = {"POSIX Path", "Tilde Path (~)", "Terminal Escaped", "Markdown Link", "File URL"};
    for (int i = 0; i < 5; ++i)
        if (title == QLatin1String(titles[i])) return allCases().at(i);
    return std::nullopt;
}

} // namespace PathFormatter
