// furrow's program: answers `furrow version` itself, without loading a single
// library beyond the C library, and hands every other verb to the verbs
// program beside it (furrow-verbs, which links the field libraries: Qt,
// poppler, FFmpeg, OpenCV, Tesseract, ...) by exec, so the process keeps its
// id, its standard streams and its arguments.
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
    static const char name[] = "furrow-verbs";
    if (!slash || std::size_t(slash + 1 - self) + sizeof name > sizeof self) {
        std::fprintf(stderr, "furrow: cannot find its verbs beside %s\n", self);
        return 1;
    }
    std::memcpy(slash + 1, name, sizeof name);
    execv(self, argv);
    std::fprintf(stderr, "furrow: cannot start %s: %s\n", self, std::strerror(errno));
    return 1;
}
