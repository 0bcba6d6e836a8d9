// The fields module: the core library's readers of pictures, documents, sound
// and films, and its downloader, live in a shared library of their own
// (libtallowmere-fields.so), the only thing that links the large libraries
// behind them (poppler, FFmpeg, OpenCV, Tesseract, exiv2, libheif, TagLib,
// qpdf, libarchive, libcurl). A program starts without any of them; the first
// call of one of the module's functions loads it (Platform/FirstCallTable.h:
// scripts/first-call-table.py writes the table those calls go through).
//
// The module is looked for where Platform/ModuleFile.h says, named by
// $TALLOWMERE_FIELDS_MODULE or found as lib/tallowmere/libtallowmere-fields.so.
// A module that is missing or cannot be loaded ends the program with status
// 127 and a message naming the file and the loader's reason, as a missing
// library does before main().
#pragma once

#include <QString>

#include <string>

namespace FieldsModule {

// The file the module is loaded from, or would be.
QString location();

// Whether this process has loaded it.
bool isLoaded();

// For the first-call loader (Platform/Linux/FirstCallTableLinux.cpp):
// The file to load; ends the program when there is none.
std::string fileToLoad();
// Opens the file, null when it cannot (dlerror() tells why).
void* open(const std::string& path);
// Ends the program, naming the file and the reason.
[[noreturn]] void failToLoad(const std::string& path, const char* reason);

} // namespace FieldsModule
