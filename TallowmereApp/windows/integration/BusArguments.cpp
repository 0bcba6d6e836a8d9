// BusArguments: the form checks of paths, URIs and texts.
#include "integration/BusArguments.h"

#include "Platform/PathText.h"
#include "Platform/StringTable.h"

#include <QUrl>

namespace BusArguments {

// A path starting with a slash is taken as it stands, so percent signs in it are ordinary
// characters, while a "file:" URI is percent-decoded. Both then meet the same length check and
// standardizing.
std::optional<QString> localPath(const QString& item) {
    if (item.isEmpty() || item.contains(QChar(0))) return std::nullopt;
    QString path;
    if (item.startsWith(QLatin1Char('/'))) {
        path = item;
    } else if (item.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // Strict parsing refuses a malformed URI, such as one with a lone percent sign, where
        // tolerant parsing would repair it into some other name.
        const QUrl url(item, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
        // A file on another machine is no local file.
        if (!url.host().isEmpty() && url.host().compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
        path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // The limit counts UTF-8 bytes, not characters: 2000 euro signs take 6000 bytes and are
    // refused.
    if (path.toUtf8().size() > maxPathBytes) return std::nullopt;
    return PathText::standardized(path);
}

Paths paths(const QStringList& items) {
    Paths result;
    if (items.size() > maxItems) {
        result.error = StringTable::formatted(QStringLiteral("At most %lld files per call"), {qint64(maxItems)});
        return result;
    }
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<QString> path = localPath(items[i]);
        if (!path) {
            // The paths gathered so far are dropped, so an error never comes with a partial list.
            result.paths.clear();
            result.error = StringTable::formatted(QStringLiteral("Item %lld is not an absolute path or a local file URI"),
                                                 {qint64(i + 1)});
            return result;
        }
        result.paths << *path;
    }
    return result;
}

QString textError(const QString& text) {
    if (text.size() > maxText) return StringTable::formatted(QStringLiteral("Text longer than %lld characters"), {qint64(maxText)});
    if (text.contains(QChar(0))) return StringTable::localized(QStringLiteral("Text holds a NUL character"));
    return {};
}

} // namespace BusArguments
