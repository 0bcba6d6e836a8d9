// Qt Gui and Qt DBus, with the twenty-odd libraries behind them, are loaded
// when the program first calls one of their functions, not at start: most
// verbs draw nothing and ask nothing of the system bus, and mapping and
// binding those libraries was about half of such a verb's start. The program
// calls them through stubs the build writes (scripts/deferred-libraries.py);
// the first call of a library's stub lands here, which loads the library and
// fills its table. A library that cannot be loaded ends the program with the
// loader's reason and status 127, as a program that names it does before
// main().
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <iterator>
#include <mutex>
#include <string>
#include <unistd.h>

// Written by scripts/deferred-libraries.py, one record per library.
struct DeferredLibrary {
    const char* fileName;
    void** table;
    const char* const* functionNames;
    unsigned long functionCount;
    char* const* tableCopies;  // virtual tables and type information the program uses
    const char* const* tableCopyNames;
    const unsigned long* tableCopySizes;
    unsigned long tableCopyCount;
};

namespace {

[[noreturn]] void fail(const char* library, const char* reason)
{
    std::fprintf(stderr, "furrow: cannot load %s: %s\n", library, reason ? reason : "not found");
    std::fflush(stderr);
    _exit(127);
}

void* symbol(void* handle, const DeferredLibrary& library, const char* name)
{
    void* found = dlsym(handle, name);
    if (!found)
        fail(library.fileName, (std::string("it lacks ") + name).c_str());
    return found;
}

void load(const DeferredLibrary& library)
{
    // Global and lazily bound, as a library the program names is: plugins and
    // modules loaded later find it among the program's own, and the
    // libraries behind it that allow it bind each function on its first call
    // (binding them all up front costs about 0.4 ms more).
    void* handle = dlopen(library.fileName, RTLD_LAZY | RTLD_GLOBAL);
    if (!handle)
        fail(library.fileName, dlerror());
    for (unsigned long index = 0; index < library.tableCopyCount; ++index)
        std::memcpy(library.tableCopies[index], symbol(handle, library, library.tableCopyNames[index]),
                    library.tableCopySizes[index]);
    for (unsigned long index = 0; index < library.functionCount; ++index)
        __atomic_store_n(&library.table[index], symbol(handle, library, library.functionNames[index]),
                         __ATOMIC_RELEASE);
}

} // namespace

extern "C" {

extern const DeferredLibrary furrow_deferred_libraries[];
extern const unsigned long furrow_deferred_library_count;

// Called by a library's resolver, with the caller's arguments kept aside.
void furrow_deferred_load(unsigned number)
{
    static std::once_flag once[8];
    if (number >= furrow_deferred_library_count || number >= std::size(once))
        fail("a deferred library", "no such library");
    std::call_once(once[number], [number] { load(furrow_deferred_libraries[number]); });
}

// The file readers' module shares the libraries' objects with the program (a
// picture it reads is moved and freed here): they are loaded before it.
void tallowmere_load_deferred_libraries()
{
    for (unsigned number = 0; number < furrow_deferred_library_count; ++number)
        furrow_deferred_load(number);
}

} // extern "C"
