// The parts of a path as text: its last component, the extension of that
// component, and the standard absolute form every store and comparison keys
// on. Nothing here asks the file system (links are never resolved); only
// standardized() reads the working directory. Pure; any thread.
#pragma once

#include <QString>

namespace PathText {

// The last component, trailing "/" ignored: "/a/b/" gives "b", "name" gives
// "name", "/" stays "/" and "" stays "".
QString lastComponent(const QString& path);

// The extension of the last component, as written (callers that match it
// against a list compare lower case): the text after its last dot. None when
// the name has no dot, when its only dot starts it (".bashrc" is a hidden
// name, not an extension) or when it ends with the dot ("notes."). For
// "archive.tar.gz" it is "gz", for ".config.json" "json".
QString extensionOf(const QString& path);

// The extension that tells the file's type, lower case, with the white space
// a name may end in left out: "report.PDF " is a PDF. The readers and the
// rules that pick a file's kind by its name use this one; renaming keeps the
// extension as written.
QString typeExtensionOf(const QString& path);

// The last component without its extension and the dot before it, by the
// same rule: "archive.tar.gz" gives "archive.tar", ".bashrc" stays ".bashrc".
QString stemOf(const QString& path);

// An absolute path: a relative one is taken from the working directory, "."
// and ".." are removed by name (".." above the root stays at the root:
// "/../a" gives "/a"), repeated and trailing "/" dropped ("/" stays).
// Symbolic links are not resolved. An empty path stays empty.
QString standardized(const QString& path);

} // namespace PathText
