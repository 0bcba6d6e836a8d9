// A file name's last extension and what lies before it, by the one rule the
// file-care code shares: the text after the last dot, when that dot is
// neither the name's first nor its last character ("archive.tar.gz" has "gz",
// ".profile" and "notes." have none). Pure; any thread.
#pragma once

#include <QString>

namespace FileNameParts {

QString extension(const QString& name);
// The name without its last extension and its dot.
QString stem(const QString& name);

} // namespace FileNameParts
