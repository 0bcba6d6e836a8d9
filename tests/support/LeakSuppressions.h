// The one list of allocations the leak checker leaves out, for every test
// program's entry point: the libraries below keep memory for the life of the
// process by design, so reporting it says nothing about our code.
//   - the sound server's client library, GLib and GStreamer (the players);
//   - Tesseract's dictionary cache: each pool thread keeps its own engine, and
//     the cache frees a dictionary only once every engine using it has ended,
//     which a thread of the shared pool may not have done at exit;
//   - the HEVC encoder that writes the HEIC fixtures.
//   - the colour profile PDF rendering keeps for the process;
//   - what the SRT library (behind FFmpeg's network inputs) allocates when it
//     is loaded, which it keeps for the process: a test program loads it with
//     the file readers' module, on its first read of a file.
// The sanitizer's hook is defined once, beside the scratch user folders every
// entry point enters.
#pragma once

inline constexpr const char* tallowmereLeakSuppressions =
    "leak:libpulse.so\nleak:libglib-2.0.so\nleak:libgstreamer-1.0.so\nleak:libgobject-2.0.so\nleak:libopenal.so\n"
    "leak:__vasprintf_internal\nleak:libtesseract.so\nleak:libx265\nleak:make_GfxLCMSProfilePtr\nleak:liblcms2.so\n"
    "leak:libsrt-gnutls.so\n";
