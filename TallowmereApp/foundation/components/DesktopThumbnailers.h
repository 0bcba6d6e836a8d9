// The desktop's thumbnailer programs: the freedesktop ".thumbnailer" entries
// in $XDG_DATA_HOME/thumbnailers and each $XDG_DATA_DIRS/thumbnailers, each
// naming the MIME types it draws and a command line with %i (input path),
// %u (input URI), %o (output PNG) and %s (size). They stand in for the
// system thumbnails the renderers ask for after their own decoders. Entries
// are read once per process; a run gets an argument list (never a shell), a
// private scratch folder and a time limit after which the program is ended.
// Any thread.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

namespace DesktopThumbnailers {

struct Entry {
    QString file;       // the .thumbnailer file
    QString tryExec;    // empty when the entry names none
    QString exec;
    QStringList mimeTypes;
};

// Parses one entry; none without "Exec" or "MimeType" in "[Thumbnailer Entry]".
std::optional<Entry> parse(const QString& file, const QByteArray& text);
// Every installed entry, earlier folders first (read once).
const std::vector<Entry>& installed();
// The command line of `exec` for one run, split as desktop entries split their
// Exec values (quotes and backslash escapes); none when
// the line cannot be split.
std::optional<QStringList> arguments(const QString& exec, const QString& input, const QString& output, int size);

// Runs the first entry for the file's MIME type whose program exists; a null
// image when none fits, the program fails, times out, or writes no picture.
QImage render(const QString& path, int size, double timeoutSeconds);
// The same over a given list of entries (tests).
QImage render(const std::vector<Entry>& entries, const QString& path, int size, double timeoutSeconds);

} // namespace DesktopThumbnailers
