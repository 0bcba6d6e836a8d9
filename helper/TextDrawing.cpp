// TextDrawing: see TextDrawing.h. Runs once per furrow-verbs start, before
// the application object exists: plain system calls and byte comparisons, a
// stat and a read of 16 bytes for each argument that names a file.
#include "TextDrawing.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool is(const char* word, const char* name) { return std::strcmp(word, name) == 0; }

bool isAnyOf(const char* word, std::initializer_list<const char*> names) {
    return std::any_of(names.begin(), names.end(), [word](const char* name) { return is(word, name); });
}

// Verbs that read what their folders hold, or draw a sample screen: with any
// operand at all they may draw.
bool readsFolders(const char* verb) { return isAnyOf(verb, {"index", "index-service", "estimate"}); }

// Verbs that read the files their arguments name, pictures among them.
bool readsNamedFiles(const char* verb) {
    return isAnyOf(verb, {"extract", "cutout", "desktop-picture", "table", "analyze", "verify-quote", "compare-lines",
                          "suggest-name", "export-clip"});
}

bool startsWith(const QByteArray& head, std::size_t at, const char* magic, std::size_t length) {
    return std::size_t(head.size()) >= at + length && std::memcmp(head.constData() + at, magic, length) == 0;
}

// Whether the name ends in a vector picture's extension: the picture readers
// hand such a file to the vector reader first, whatever its bytes.
bool hasVectorName(const char* path) {
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strchr(dot, '/')) return false;
    return strcasecmp(dot, ".svg") == 0 || strcasecmp(dot, ".svgz") == 0;
}

// Whether the argument names something that may be read for a vector
// picture: a folder, a special file, or a regular file that is not plainly
// another format. A name of nothing (a text argument, an output still to be
// written, a missing file) is read by no one.
bool mayHoldVector(const char* argument) {
    struct stat status {};
    if (stat(argument, &status) != 0) return false;
    if (!S_ISREG(status.st_mode)) return true;
    if (hasVectorName(argument)) return true;
    const int descriptor = open(argument, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return false;  // unreadable: the verb reports it, reading nothing
    char bytes[16];
    const ssize_t count = read(descriptor, bytes, sizeof bytes);
    close(descriptor);
    return !TextDrawing::isPlainlyNotVector(QByteArray(bytes, int(std::max<ssize_t>(count, 0))));
}

} // namespace

namespace TextDrawing {

bool isPlainlyNotVector(const QByteArray& head) {
    return startsWith(head, 0, "\x89PNG\r\n\x1a\n", 8) || startsWith(head, 0, "\xff\xd8\xff", 3)
        || startsWith(head, 0, "GIF87a", 6) || startsWith(head, 0, "GIF89a", 6) || startsWith(head, 0, "RIFF", 4)
        || startsWith(head, 0, "II*\0", 4) || startsWith(head, 0, "MM\0*", 4) || startsWith(head, 4, "ftyp", 4)
        || startsWith(head, 0, "%PDF-", 5) || startsWith(head, 0, "\x1a\x45\xdf\xa3", 4)
        || startsWith(head, 0, "OggS", 4) || startsWith(head, 0, "fLaC", 4) || startsWith(head, 0, "ID3", 3);
}

bool mayDraw(int argc, char** argv) {
    if (argc < 3) return false;  // a verb alone: its usage
    const char* verb = argv[1];
    // Each verb answers its help with its usage, reading nothing.
    if (is(argv[2], "--help") || is(argv[2], "-h")) return false;
    if (readsFolders(verb)) return true;
    if (!readsNamedFiles(verb)) return false;
    for (int i = 2; i < argc; ++i) {
        if (is(verb, "export-clip") && is(argv[i], "--caption")) return true;
        if (mayHoldVector(argv[i])) return true;
    }
    return false;
}

} // namespace TextDrawing
