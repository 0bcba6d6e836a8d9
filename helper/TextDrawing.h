// Whether a run of furrow-verbs may draw text, decided once from its
// arguments before the application object is made (helper/main.cpp).
// Drawing text needs Qt's font database, which exists only under a GUI
// application; making one loads Qt Gui and a platform plugin at the start
// (most of such a run's start). Decoding, scaling and painting pictures work
// under the plain application, so a run gets the GUI application only when
// text may be drawn:
//   - a vector picture (SVG) among the files it reads, or a file it cannot
//     tell is not one (the picture readers decide by name and by content);
//   - a folder among its arguments (any picture below may be one), so the
//     indexing verbs and the estimate always do;
//   - the estimate's first run draws a sample screen for its recognition
//     probe, and a clip's caption is text.
// Help and usage errors (a verb without operands) draw nothing, nor does the
// embedding worker, which turns drawings away unread.
#pragma once

#include <QByteArray>

namespace TextDrawing {

// Whether the first bytes of a file, `head` (up to 16), begin a format no
// picture reader takes for a vector picture: PNG, JPEG, GIF, RIFF (WebP, WAV,
// AVI), TIFF, the ISO media family (HEIF, AVIF, MP4, MOV), PDF, Matroska,
// Ogg, FLAC, MP3 with its tag.
bool isPlainlyNotVector(const QByteArray& head);

// Whether the run `argv` (argc words, the verb first after the program) may
// draw text and so needs the GUI application. Reads the first bytes of the
// files its arguments name.
bool mayDraw(int argc, char** argv);

} // namespace TextDrawing
