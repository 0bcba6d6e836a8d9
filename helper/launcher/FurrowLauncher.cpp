// furrow's program: answers `furrow version` itself, without loading a single
// library beyond the C library, and hands every other verb by exec to one of
// the two programs beside it: furrow-core for the verbs that read no file's
// contents (CoreVerbs.h; Qt Core, SQLite, ICU, no field library), furrow-verbs
// for everything else (which links the field libraries: Qt Gui, poppler,
// FFmpeg, OpenCV, Tesseract, ...). The process keeps its id, its standard
// streams and its arguments.
#include "CoreVerbs.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "version") == 0) {
        std::printf("furrow %s\n", TALLOWMERE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        std::fprintf(stderr, "furrow: cannot find its own program: %s\n", std::strerror(errno));
        return 1;
    }
    self[length] = '\0';
    char* slash = std::strrchr(self, '/');
    const char* name = argc >= 2 && CoreVerbs::contains(argv[1]) ? "furrow-core" : "furrow-verbs";
    if (!slash || std::size_t(slash + 1 - self) + std::strlen(name) + 1 > sizeof self) {
        std::fprintf(stderr, "furrow: cannot find its verbs beside %s\n", self);
        return 1;
    }
    std::strcpy(slash + 1, name);
    execv(self, argv);
    std::fprintf(stderr, "furrow: cannot start %s: %s\n", self, std::strerror(errno));
    return 1;
}
