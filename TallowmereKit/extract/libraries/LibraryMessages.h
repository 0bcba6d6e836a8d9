// The field libraries' own message printers, pointed once at the helper's
// log (extract/LibraryLog.h) instead of standard error: FFmpeg's av_log,
// poppler's error function, exiv2's log handler and TagLib's debug listener.
// Each reader of the fields module calls install() before it first uses its
// library, so a program that never reads such a file never loads them.
// Tesseract reports through its "debug_file" variable, which TesseractEngine
// points at the null device: it opens that file for writing afresh, which
// would empty a shared log.
#pragma once

namespace LibraryMessages {

// Once per process; any thread.
void install();

} // namespace LibraryMessages
