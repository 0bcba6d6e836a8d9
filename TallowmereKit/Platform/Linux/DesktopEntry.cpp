#include "Platform/DesktopEntry.h"

#include <QDir>
#include <QFile>

namespace DesktopEntry {

std::optional<QMap<QString, QString>> read(const QString& path) {
    QFile file(path);
    // Desktop entries are small; a huge file is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) return std::nullopt;
    QMap<QString, QString> keys;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(QLatin1Char('['))) continue;  // localised variant
        if (!keys.contains(key)) keys.insert(key, line.mid(equals + 1).trimmed());
    }
    if (!sawGroup) return std::nullopt;
    return keys;
}

std::optional<QStringList> execArguments(const QString& exec, const QString& path, const QString& name,
                                         const QString& icon) {
    // Split by the quoting rules: arguments separated by spaces, double quotes
    // group, and inside quotes a backslash escapes ", `, $ and \.
    QStringList words;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t') {
            if (inWord) words << current;
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words << current;

    QStringList arguments;
    for (const QString& word : words) {
        if (word == QLatin1String("%i")) {
            if (!icon.isEmpty()) arguments << QStringLiteral("--icon") << icon;
            continue;
        }
        static const QStringList dropped{"%f", "%F", "%u", "%U", "%d", "%D", "%n", "%N", "%v", "%m"};
        if (dropped.contains(word)) continue;
        QString expanded;
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] != u'%' || i + 1 >= word.size()) {
                expanded += word[i];
                continue;
            }
            const QChar code = word[++i];
            if (code == u'%') expanded += u'%';
            else if (code == u'c') expanded += name;
            else if (code == u'k') expanded += path;
            // Any other code inside a word is dropped.
        }
        arguments << expanded;
    }
    if (arguments.isEmpty() || arguments.first().isEmpty()) return std::nullopt;
    return arguments;
}

QStringList applicationFolders() {
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome)) dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    folders << dataHome + QStringLiteral("/applications");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) folders << QDir::cleanPath(dir) + QStringLiteral("/applications");
    folders.removeDuplicates();
    return folders;
}

} // namespace DesktopEntry
