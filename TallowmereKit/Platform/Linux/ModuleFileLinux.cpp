// Where this system's modules are found and how they are opened
// (Platform/ModuleFile.h).
#include "Platform/ModuleFile.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Returns the folder that holds the running executable, or an empty string when the link can't be
// read. For /usr/bin/app the cut at the last slash leaves /usr/bin.
std::string programFolder()
{
    char buffer[PATH_MAX];
    // readlink writes no terminating zero, so the string below is built from the returned size.
    const ssize_t size = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (size <= 0)
        return {};
    std::string path(buffer, std::size_t(size));
    return path.substr(0, path.rfind('/'));
}

} // namespace

namespace ModuleFile {

bool exists(const std::string& path)
{
    return !path.empty() && access(path.c_str(), F_OK) == 0;
}

std::string locate(const char* environmentName, const char* fileName, const char* buildPath)
{
    // A non-empty variable wins outright and is returned without an existence check. secure_getenv
    // yields null in a set-user-ID program, which then goes on to the folders below.
    if (const char* named = secure_getenv(environmentName); named && *named)
        return named;
    const std::string folder = programFolder();
    const std::string installed = folder + "/../lib/tallowmere/" + fileName;
    // From /usr/bin the candidates are /usr/lib/tallowmere and, for a program one folder deeper,
    // /lib/tallowmere.
    for (const std::string& candidate : {installed, folder + "/../../lib/tallowmere/" + fileName}) {
        char resolved[PATH_MAX];
        if (exists(candidate) && realpath(candidate.c_str(), resolved))
            return resolved;
    }
    if (buildPath && exists(buildPath))
        return buildPath;
    // Nothing was found, so the caller still gets a full path to try or to report.
    return installed;
}

void* open(const std::string& path)
{
    return dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
}

void* symbol(void* module, const char* name)
{
    // Clears an older error, so that reason() afterwards speaks of this lookup.
    dlerror();
    return dlsym(module, name);
}

std::string reason()
{
    const char* text = dlerror();
    return text ? text : "not found";
}

} // namespace ModuleFile
