// This system's modules: shared libraries of its own that a program loads
// while it runs rather than at its start (the fields module, FieldsModule.h;
// the application's media module, playback/MediaModule.h). One module is
// looked for in these places, first found wins:
//   $<its environment variable>  a file named by the environment
//   <program's folder>/../lib/tallowmere/<file>, then
//   <program's folder>/../../lib/tallowmere/<file>
//                               the installed layout (bin/tallowmere one level
//                               below the prefix, libexec/tallowmere/furrow-verbs
//                               two), and the build tree's for its programs one
//                               level deep
//   <its build tree's path>     for programs built deeper in the tree
#pragma once

#include <string>

namespace ModuleFile {

// The file the module is loaded from: the first of the places above that
// holds it, else the first installed one (which does not).
std::string locate(const char* environmentName, const char* fileName, const char* buildPath);

bool exists(const std::string& path);

// Opens the module lazily bound (as a library the program names would be)
// and local; null when it cannot, and reason() then tells why.
void* open(const std::string& path);
// A function or object the module exports; null when it has none.
void* symbol(void* module, const char* name);
// Why the last open() or symbol() of this thread failed.
std::string reason();

} // namespace ModuleFile
