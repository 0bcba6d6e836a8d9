// Where the decoding libraries' own messages go: Qt's picture plug-ins,
// FFmpeg, poppler, exiv2 and TagLib complain about every damaged file, and
// those lines belong in the helper's log file, never between the lines a
// verb prints. `furrow index` and the index service name the file once as
// they start (the index folder's "indexer.log"); until then, and in every
// other program, the libraries' lines are dropped. The fields module's
// handlers (extract/libraries/LibraryMessages.h) hand their lines here, from
// any thread.
#pragma once

#include <QString>

namespace LibraryLog {

// Appends from now on to this file (created when missing), and takes Qt's
// picture plug-in messages away from standard error; every other Qt message
// goes on to the handler that was there. A file that cannot be opened leaves
// the libraries' lines dropped.
void writeTo(const QString& file);

// Whether a file receives the lines: handlers skip formatting otherwise.
bool isOpen();

// One line, stamped with the local time and the library's name; line breaks
// at its end are dropped, control characters inside escaped.
void line(const QString& library, const QString& text);

} // namespace LibraryLog
