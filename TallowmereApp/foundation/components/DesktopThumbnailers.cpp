// Reading ".thumbnailer" entries and running one for a file.
#include "components/DesktopThumbnailers.h"

#include "Platform/AppPaths.h"
#include "Platform/ChildProcess.h"
#include "index/Rules.h"
#include "extract/libraries/FittedPicture.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QTemporaryDir>
#include <QUrl>

namespace DesktopThumbnailers {

// Turns the installed entries into one picture for a file: parse() reads an entry, installed()
// keeps the list, arguments() builds a command line, and render() ties them together through
// ChildProcess and FittedPicture. The list is filled on the first call and never changed
// afterwards, so concurrent calls share it without a lock. In render() an entry that does not fit,
// cannot start, fails or leaves no readable picture only passes the turn to the next entry.
// Failure to create the cache or scratch folder ends the whole call with a null image.
std::optional<Entry> parse(const QString& file, const QByteArray& text) {
    Entry entry;
    entry.file = file;
    bool inGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Set anew at every group header, so keys of a later group cannot overwrite those of
            // the wanted one.
            inGroup = line == QLatin1String("[Thumbnailer Entry]");
            continue;
        }
        if (!inGroup)
            continue;
        // Only the first equals sign separates key from value: "Exec=draw --size=%s" gives "Exec"
        // and "draw --size=%s".
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Exec"))
            entry.exec = value;
        else if (key == QLatin1String("TryExec"))
            entry.tryExec = value;
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(u';', Qt::SkipEmptyParts);
    }
    if (entry.exec.isEmpty() || entry.mimeTypes.isEmpty())
        return std::nullopt;
    return entry;
}

const std::vector<Entry>& installed() {
    static const std::vector<Entry> entries = [] {
        std::vector<Entry> list;
        // The user's folder comes first because render() tries entries in list order. Files of the
        // same name in two folders both stay in the list.
        QStringList folders{AppPaths::dataHome() + QStringLiteral("/thumbnailers")};
        QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
        if (dirs.isEmpty())
            dirs = QStringLiteral("/usr/local/share:/usr/share");
        for (const QString& dir : dirs.split(u':', Qt::SkipEmptyParts))
            folders << dir + QStringLiteral("/thumbnailers");
        for (const QString& folder : folders) {
            const QDir dir(folder);
            for (const QString& name : dir.entryList({QStringLiteral("*.thumbnailer")}, QDir::Files, QDir::Name)) {
                QFile file(dir.filePath(name));
                // The size is tested before opening, so a file above 65536 bytes is skipped
                // unread.
                if (file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
                    continue;
                if (auto entry = parse(file.fileName(), file.readAll()))
                    list.push_back(*entry);
            }
        }
        return list;
    }();
    return entries;
}

std::optional<QStringList> arguments(const QString& exec, const QString& input, const QString& output, int size) {
    QStringList words;
    QString word;
    // `started` tells an empty quoted word from no word at all: `draw "" %i` yields three words,
    // while repeated spaces add none.
    bool inQuotes = false, started = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            // A backslash escapes the next character only inside quotes, so `"a\"b"` becomes a"b;
            // outside quotes it is an ordinary character.
            if (c == u'\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                word += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            started = true;
        } else if (c.isSpace()) {
            if (started)
                words << word;
            word.clear();
            started = false;
        } else {
            word += c;
            started = true;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (started)
        words << word;
    if (words.isEmpty())
        return std::nullopt;
    // Field codes expand inside a word, each to one whole value: the values
    // are never split again, so a file name cannot add arguments.
    QStringList result;
    for (const QString& w : std::as_const(words)) {
        QString expanded;
        for (qsizetype i = 0; i < w.size(); ++i) {
            // A percent sign at the end of a word has no code to read and is kept as it stands.
            if (w[i] != u'%' || i + 1 >= w.size()) {
                expanded += w[i];
                continue;
            }
            // Steps past the code letter, so an unlisted code adds nothing. With size 256,
            // "--size=%s" becomes "--size=256", and "%%" becomes one percent sign.
            const QChar code = w[++i];
            if (code == u'i') expanded += input;
            else if (code == u'u') expanded += QUrl::fromLocalFile(input).toString(QUrl::FullyEncoded);
            else if (code == u'o') expanded += output;
            else if (code == u's') expanded += QString::number(size);
            else if (code == u'%') expanded += u'%';
        }
        result << expanded;
    }
    return result;
}

QImage render(const QString& path, int size, double timeoutSeconds) {
    return render(installed(), path, size, timeoutSeconds);
}

QImage render(const std::vector<Entry>& entries, const QString& path, int size, double timeoutSeconds) {
    const auto type = Rules::contentType(path);
    if (!type)
        return {};
    // Ancestors let an entry for a general type, such as text/plain, serve its subtypes. List
    // order decides, not closeness: an earlier general entry is tried before a later exact one.
    const QStringList names = QStringList{type->name()} + type->aliases() + type->allAncestors();
    for (const Entry& entry : entries) {
        bool fits = false;
        for (const QString& name : names)
            fits = fits || entry.mimeTypes.contains(name);
        if (!fits)
            continue;
        if (!entry.tryExec.isEmpty() && ChildProcess::findExecutable(entry.tryExec).isEmpty())
            continue;
        if (!QDir().mkpath(AppPaths::caches()))
            return {};
        // A private folder (0700) of our own, not a guessable name in /tmp.
        QTemporaryDir scratch(AppPaths::caches() + QStringLiteral("/thumbnailer-XXXXXX"));
        // The folder is removed when this pass of the loop ends, so the picture has to be in
        // memory by then.
        if (!scratch.isValid())
            return {};
        const QString output = scratch.filePath(QStringLiteral("out.png"));
        auto command = arguments(entry.exec, path, output, size);
        if (!command)
            continue;
        // takeFirst() is valid because arguments() never returns an empty list; what remains are
        // the program's own arguments.
        const QString program = ChildProcess::findExecutable(command->takeFirst());
        if (program.isEmpty())
            continue;
        ChildProcess::Options options;
        options.executable = program;
        options.arguments = *command;
        options.niceness = 10;
        // The time limit applies to each run, so two entries that both time out at 5 seconds take
        // about 10.
        const auto outcome = ChildProcess::run(options, timeoutSeconds, 64 * 1024);
        if (!outcome.finished() || outcome.exitCode != 0)
            continue;
        QImage image = FittedPicture::read(output, size);
        if (image.isNull())
            continue;
        return image;
    }
    return {};
}

} // namespace DesktopThumbnailers
