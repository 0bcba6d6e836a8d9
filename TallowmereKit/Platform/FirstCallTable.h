// Shared objects loaded on their first call. A program calls some shared
// objects through stubs of their functions' names that the build writes
// (scripts/first-call-table.py): the fields module (Platform/FieldsModule.h),
// whose table is in the core library, and the libraries furrow's programs
// name yet seldom call (Qt Gui, Qt DBus, libcrypto, libpam), whose tables
// are in those programs. Each stub jumps through an entry of its object's
// table, which at first leads to tallowmere_first_call_load: it loads the
// object, fills every entry of the table with the object's own function and
// lets the call go on.
//
// A library is loaded by its file name, lazily bound and global, as a library
// the program names is (modules loaded later find it among the program's
// own). The fields module is looked for where FieldsModule.h says, after the
// program's libraries whose objects its code and the program's share (Qt Gui:
// a picture the module reads is moved and freed by the program). An object
// that cannot be loaded, or lacks a function the program calls, ends the
// program with status 127 and the loader's reason, as a missing library does
// before main().
#pragma once

// One record per object, written by the build; the loader writes `loaded`.
struct FirstCallFile {
    const char* fileName;  // a library's file name; null for the fields module
    void** table;
    const char* const* functionNames;
    unsigned long functionCount;
    // Virtual tables and type information of a library that the program's own
    // code uses, copied from the library's when it is loaded.
    char* const* copies;
    const char* const* copyNames;
    const unsigned long* copySizes;
    unsigned long copyCount;
    unsigned long beforeModule;  // loaded before the fields module
    unsigned long loaded;
};

// Called by an object's resolver, with the caller's arguments kept aside.
extern "C" void tallowmere_first_call_load(FirstCallFile* file);

namespace FirstCallTable {

// Whether this process has loaded the object.
bool isLoaded(const FirstCallFile& file);

} // namespace FirstCallTable
