/*
 * Reads the main group of a desktop entry into a map and turns an Exec value into argument lists
 * that need no shell. Both Exec paths split the line into words before they expand percent codes,
 * so a name or path with spaces stays inside one argument. execArguments gives a single list
 * without files, while launchArguments places files and may give several lists, one per launch.
 * launchArguments also undoes the value escapes, which read leaves in place, so it must get the
 * raw value; execArguments takes its text as already unescaped. The functions share no state.
 */
#include "Platform/DesktopEntry.h"
#include "Platform/ReadableFile.h"
#include "Platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QUrl>

namespace DesktopEntry {

// A file that cannot be read and one without the group both give nullopt; a group with no keys
// gives an empty map.
std::optional<QMap<QString, QString>> read(const QString& path) {
    // Desktop entries are small; a huge file is not one, nor a pipe or a device.
    ReadableFile file(path);
    const std::optional<QByteArray> bytes = file.readAll(1024 * 1024);
    if (!bytes) return std::nullopt;
    QMap<QString, QString> keys;
    bool inGroup = false;
    bool sawGroup = false;
    for (const QByteArray& rawLine : bytes->split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Any other header switches reading off, so the Exec of a group such as [Desktop
            // Action New] cannot stand in for the main one.
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // No equals sign gives -1 and a leading one gives 0; neither line has a key.
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        if (key.contains(QLatin1Char('['))) continue;  // localised variant
        // The first value of a repeated key wins. Only the first equals sign divides the line, so
        // "Exec=env A=1 app" keeps "env A=1 app" as its value.
        if (!keys.contains(key)) keys.insert(key, line.mid(equals + 1).trimmed());
    }
    if (!sawGroup) return std::nullopt;
    return keys;
}

// Builds the command for a start without files: app --title "%c" %U gives app, --title and the
// name. Quoting matters only for the split here, so codes expand in quoted words too. An unclosed
// quote or a missing program name gives nullopt.
std::optional<QStringList> execArguments(const QString& exec, const QString& path, const QString& name,
                                         const QString& icon) {
    // Split by the quoting rules: arguments separated by spaces, double quotes
    // group, and inside quotes a backslash escapes ", `, $ and \.
    QStringList words;
    QString current;
    // Kept apart from the text so that "" counts as an empty argument while a run of blanks adds
    // none.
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
        // These vanish only as whole words. Within a longer word just the code goes, so --file=%f
        // becomes --file=.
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

namespace {

// The general escapes of a desktop-entry value; a backslash before any other
// character stays, for the Exec quoting rules to read.
QString unescapedValue(const QString& value) {
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[i + 1];
        if (next == u's') out += u' ';
        else if (next == u'n') out += u'\n';
        else if (next == u't') out += u'\t';
        else if (next == u'r') out += u'\r';
        else if (next == u'\\') out += u'\\';
        else {
            // Both characters stay, so \" reaches splitExec intact. Backslashes are thus read
            // twice: four inside quotes in the file become two here and one after the split.
            out += value[i];
            out += next;
        }
        ++i;
    }
    return out;
}

// A word counts as quoted if any part of it was, so a"b" is marked as a whole. launchArguments
// needs the mark because it expands no codes in such words.
struct ExecWord {
    QString text;
    bool quoted = false;
};

// Splits an Exec line into words: blanks separate, double quotes group, and
// inside quotes a backslash takes the next character as it is.
std::optional<QList<ExecWord>> splitExec(const QString& exec) {
    QList<ExecWord> words;
    ExecWord current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == u'\\' && i + 1 < exec.size()) current.text += exec[++i];
            else if (c == u'"') quoted = false;
            else current.text += c;
        } else if (c == u'"') {
            quoted = true;
            current.quoted = true;
            inWord = true;
        } else if (c == u' ' || c == u'\t' || c == u'\n') {
            if (inWord) words << current;
            // Resets the quoted mark along with the text; otherwise it would carry over to the
            // next word.
            current = {};
            inWord = false;
        } else {
            current.text += c;
            inWord = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inWord) words << current;
    return words;
}

QString fileURI(const QString& file) {
    return QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
}

} // namespace

// Gives one argument list per launch. With two files, "app %f" yields two lists of one file each,
// and "app %F" yields one list holding both. An unclosed quote, an empty line or a launch without
// a program name gives nullopt for the whole call.
std::optional<QList<QStringList>> launchArguments(const QString& exec, const QStringList& files,
                                                  const QString& path, const QString& name, const QString& icon) {
    const auto words = splitExec(unescapedValue(exec));
    if (!words || words->isEmpty()) return std::nullopt;
    // A list code standing alone takes every file in one launch; a single-file
    // code (or a list code inside a word) launches once per file.
    bool listCode = false;
    bool singleCode = false;
    for (const ExecWord& word : *words) {
        if (word.quoted) continue;
        if (word.text == QLatin1String("%F") || word.text == QLatin1String("%U")) {
            listCode = true;
            continue;
        }
        for (const char* code : {"%f", "%u", "%F", "%U"})
            if (word.text.contains(QLatin1String(code))) singleCode = true;
    }
    QList<QStringList> launches;
    // No files still means one launch, so the program can start empty. Three files give three
    // launches for "app %f" and one for "app %F".
    const qsizetype launchCount = singleCode && !listCode && files.size() > 1 ? files.size() : 1;
    for (qsizetype launch = 0; launch < launchCount; ++launch) {
        // An empty string stands for "no file" in the tests below; reading files[launch] from an
        // empty list would be out of range.
        const QString file = files.isEmpty() ? QString() : files[launch];
        QStringList arguments;
        for (const ExecWord& word : *words) {
            // A quoted word is added even when empty, unlike an unquoted one that expands to
            // nothing.
            if (word.quoted) {
                // Nothing is expanded inside quotes but the literal percent sign.
                arguments << QString(word.text).replace(QStringLiteral("%%"), QStringLiteral("%"));
                continue;
            }
            if (word.text == QLatin1String("%F") || word.text == QLatin1String("%U")) {
                const bool uris = word.text == QLatin1String("%U");
                const QStringList taken = singleCode ? (file.isEmpty() ? QStringList() : QStringList{file}) : files;
                for (const QString& each : taken) arguments << (uris ? fileURI(each) : each);
                continue;
            }
            if (word.text == QLatin1String("%i")) {
                if (!icon.isEmpty()) arguments << QStringLiteral("--icon") << icon;
                continue;
            }
            QString expanded;
            for (qsizetype i = 0; i < word.text.size(); ++i) {
                // A percent sign at the end of a word has no code after it and stays as text.
                if (word.text[i] != u'%' || i + 1 >= word.text.size()) {
                    expanded += word.text[i];
                    continue;
                }
                const QChar code = word.text[++i];
                if (code == u'%') expanded += u'%';
                else if (code == u'c') expanded += name;
                else if (code == u'k') expanded += path;
                else if (code == u'f' || code == u'F') expanded += file;
                else if ((code == u'u' || code == u'U') && !file.isEmpty()) expanded += fileURI(file);
                // Any other code (the deprecated ones included) is dropped.
            }
            // A word of codes alone that gave nothing (no file, a deprecated
            // code) is no argument at all.
            if (expanded.isEmpty()) continue;
            arguments << expanded;
        }
        // The program's word can itself vanish, as when the line is only %i and there is no icon.
        if (arguments.isEmpty() || arguments.first().isEmpty()) return std::nullopt;
        launches << arguments;
    }
    return launches;
}

// The user's folder comes first, then the system folders in the order given. Relative paths are
// ignored: "/opt/share/:rel" adds only /opt/share/applications.
QStringList applicationFolders() {
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || !QDir::isAbsolutePath(dataHome)) dataHome = AppPaths::home() + QStringLiteral("/.local/share");
    folders << dataHome + QStringLiteral("/applications");
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dir)) folders << QDir::cleanPath(dir) + QStringLiteral("/applications");
    // Keeps the first of equal entries, so the order of precedence holds.
    folders.removeDuplicates();
    return folders;
}

} // namespace DesktopEntry
