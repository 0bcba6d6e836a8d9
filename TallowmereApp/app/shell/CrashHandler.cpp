// CrashHandler: fixed buffers filled at install time; the handler writes with
// open(2)/write(2) only and maps each return address to an image by range.
#include "shell/CrashHandler.h"

#include "Platform/AppPaths.h"
#include "Platform/FileSystem.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace {

constexpr int maxImages = 1024;
constexpr int maxFrames = 64;
// The images known at install leave this many places for the ones a crash
// finds in /proc/self/maps (one per frame at most): a process that already
// holds many libraries (a media engine's plug-ins) still names a library
// loaded later.
constexpr int lateImages = maxFrames;

struct Image {
    uintptr_t start = 0;
    uintptr_t end = 0;
    char name[128] = {};
};

char folder[1024];
char header[1024];  // the header JSON up to (not including) the time stamp
Image images[maxImages];
int imageCount = 0;
const int fatal[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// The handlers in place before ours (a sanitizer's, or the default).
struct sigaction previous[65];
std::atomic_flag reported = ATOMIC_FLAG_INIT;  // lock-free, so safe in a signal handler

struct Buffer {
    char data[16384];
    size_t size = 0;
    void add(const char* text) {
        while (*text && size + 1 < sizeof data) data[size++] = *text++;
    }
    void addUnsigned(unsigned long long value, int base = 10, int minDigits = 1) {
        char digits[32];
        int n = 0;
        do {
            const int digit = int(value % unsigned(base));
            digits[n++] = char(digit < 10 ? '0' + digit : 'a' + digit - 10);
            value /= unsigned(base);
        } while (value && n < 31);
        while (n < minDigits) digits[n++] = '0';
        while (n > 0 && size + 1 < sizeof data) data[size++] = digits[--n];
    }
    void addJSONText(const char* text) {
        add("\"");
        for (; *text && size + 3 < sizeof data; ++text) {
            if (*text == '"' || *text == '\\') data[size++] = '\\';
            if (static_cast<unsigned char>(*text) < 0x20) continue;
            data[size++] = *text;
        }
        add("\"");
    }
};

void copy(char* target, size_t size, const QByteArray& text) {
    const size_t n = std::min(size - 1, size_t(text.size()));
    std::memcpy(target, text.constData(), n);
    target[n] = 0;
}

// The image that holds `pc` among the file mappings of /proc/self/maps, added
// to the table (its base is where the file's start would be mapped); -1 when
// none does. Async-signal-safe: open, read, close and hand-made parsing.
int imageFromMaps(uintptr_t pc) {
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char chunk[4096];
    char line[4096];
    size_t length = 0;
    int found = -1;
    auto hex = [](const char*& p) {
        uintptr_t value = 0;
        for (;; ++p) {
            const char c = *p;
            if (c >= '0' && c <= '9') value = value * 16 + uintptr_t(c - '0');
            else if (c >= 'a' && c <= 'f') value = value * 16 + uintptr_t(c - 'a' + 10);
            else break;
        }
        return value;
    };
    auto consider = [&](const char* text) {
        // start-end perms offset dev inode path
        const char* p = text;
        const uintptr_t start = hex(p);
        if (*p++ != '-') return;
        const uintptr_t end = hex(p);
        if (pc < start || pc >= end) return;
        while (*p == ' ') ++p;
        while (*p && *p != ' ') ++p;  // perms
        while (*p == ' ') ++p;
        const uintptr_t offset = hex(p);
        for (int field = 0; field < 2; ++field) {  // dev, inode
            while (*p == ' ') ++p;
            while (*p && *p != ' ') ++p;
        }
        while (*p == ' ') ++p;
        if (*p != '/') return;
        const char* slash = std::strrchr(p, '/');
        if (imageCount >= maxImages) return;
        Image& image = images[imageCount];
        image.start = start - offset;
        image.end = end;
        size_t n = 0;
        for (const char* c = slash + 1; *c && n + 1 < sizeof image.name; ++c) image.name[n++] = *c;
        image.name[n] = 0;
        found = imageCount++;
    };
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0) break;
        for (ssize_t i = 0; i < n && found < 0; ++i) {
            if (chunk[i] != '\n') {
                if (length + 1 < sizeof line) line[length++] = chunk[i];
                continue;
            }
            line[length] = 0;
            consider(line);
            length = 0;
        }
        if (found >= 0) break;
    }
    close(fd);
    return found;
}

int collectImage(dl_phdr_info* info, size_t, void*) {
    if (imageCount >= maxImages - lateImages) return 1;
    uintptr_t low = UINTPTR_MAX, high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        const uintptr_t start = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
        low = std::min(low, start);
        high = std::max(high, uintptr_t(start + info->dlpi_phdr[i].p_memsz));
    }
    if (low >= high) return 0;
    Image& image = images[imageCount++];
    image.start = info->dlpi_addr;
    image.end = high;
    const char* path = info->dlpi_name && *info->dlpi_name ? info->dlpi_name : "tallowmere";
    const char* slash = std::strrchr(path, '/');
    copy(image.name, sizeof image.name, QByteArray(slash ? slash + 1 : path));
    return 0;
}

// Civil date from days since 1970 (Howard Hinnant's algorithm): pure arithmetic.
void civil(long long days, long long& y, unsigned& m, unsigned& d) {
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

const char* signalName(int number) {
    switch (number) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    }
    return "SIGNAL";
}

const char* exceptionType(int number) {
    switch (number) {
    case SIGSEGV:
    case SIGBUS: return "EXC_BAD_ACCESS";
    case SIGILL: return "EXC_BAD_INSTRUCTION";
    case SIGFPE: return "EXC_ARITHMETIC";
    }
    return "EXC_CRASH";
}

void onFatalSignal(int number, siginfo_t*, void*) {
    // One report per crash: a handler further down the chain that aborts
    // (a sanitizer's, say) must not leave a second one.
    if (reported.test_and_set()) {
        sigaction(number, &previous[number], nullptr);
        raise(number);
        return;
    }
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    Buffer name;
    name.add(folder);
    name.add("/Tallowmere-");
    name.addUnsigned((unsigned long long)now.tv_sec);
    name.add("-");
    name.addUnsigned((unsigned long long)getpid());
    name.add(".ips");
    name.data[name.size] = 0;

    Buffer report;
    report.add(header);
    long long year;
    unsigned month, day;
    const long long seconds = now.tv_sec;
    civil(seconds / 86400, year, month, day);
    const long long inDay = seconds % 86400;
    report.add(",\"timestamp\":\"");
    report.addUnsigned((unsigned long long)year, 10, 4);
    report.add("-");
    report.addUnsigned(month, 10, 2);
    report.add("-");
    report.addUnsigned(day, 10, 2);
    report.add(" ");
    report.addUnsigned((unsigned long long)(inDay / 3600), 10, 2);
    report.add(":");
    report.addUnsigned((unsigned long long)(inDay / 60 % 60), 10, 2);
    report.add(":");
    report.addUnsigned((unsigned long long)(inDay % 60), 10, 2);
    report.add(" +0000\"}\n{\"exception\":{\"type\":\"");
    report.add(exceptionType(number));
    report.add("\",\"signal\":\"");
    report.add(signalName(number));
    report.add("\"},\"termination\":{\"indicator\":\"");
    report.add(signalName(number));
    report.add("\"},\"faultingThread\":0,\"threads\":[{\"triggered\":true,\"frames\":[");
    void* frames[maxFrames];
    const int count = backtrace(frames, maxFrames);
    for (int i = 0; i < count; ++i) {
        const uintptr_t pc = reinterpret_cast<uintptr_t>(frames[i]);
        if (i > 0) report.add(",");
        report.add("{");
        int index = -1;
        for (int k = 0; k < imageCount; ++k)
            if (pc >= images[k].start && pc < images[k].end) {
                index = k;
                break;
            }
        if (index < 0) index = imageFromMaps(pc);
        if (index >= 0) {
            report.add("\"imageIndex\":");
            report.addUnsigned(unsigned(index));
            report.add(",\"imageOffset\":");
            report.addUnsigned((unsigned long long)(pc - images[index].start));
        }
        report.add("}");
    }
    report.add("]}],\"usedImages\":[");
    for (int k = 0; k < imageCount; ++k) {
        if (k > 0) report.add(",");
        report.add("{\"name\":");
        report.addJSONText(images[k].name);
        report.add("}");
    }
    report.add("]}\n");
    const int fd = open(name.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        size_t written = 0;
        while (written < report.size) {
            const ssize_t n = write(fd, report.data + written, report.size - written);
            if (n <= 0) break;
            written += size_t(n);
        }
        close(fd);
    }
    // Let the signal do what it would have done before us.
    sigaction(number, &previous[number], nullptr);
    raise(number);
}

} // namespace

namespace CrashHandler {

QString reportsDirectory() {
    return AppPaths::crashReports() + QStringLiteral("/DiagnosticReports");
}

bool install(const QString& reportsDirectory, const QString& appVersion, const QString& buildVersion) {
    try {
        FileSystem::createPrivateFolder(reportsDirectory);
    } catch (const std::exception&) {
        return false;
    }
    copy(folder, sizeof folder, QFile::encodeName(reportsDirectory));
    utsname system {};
    uname(&system);
    const QString os = QStringLiteral("%1 %2 (%3)").arg(QString::fromLocal8Bit(system.sysname),
                                                       QString::fromLocal8Bit(system.release),
                                                       QString::fromLocal8Bit(system.machine));
    auto quoted = [](const QString& text) {
        return QStringLiteral("\"%1\"").arg(QString(text).replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\"")));
    };
    copy(header, sizeof header,
         QStringLiteral("{\"app_name\":\"Tallowmere\",\"app_version\":%1,\"build_version\":%2,\"os_version\":%3")
             .arg(quoted(appVersion), quoted(buildVersion), quoted(os))
             .toUtf8());
    imageCount = 0;
    dl_iterate_phdr(collectImage, nullptr);
    // The first backtrace() loads the unwinder; do it now, not in the handler.
    void* warm[2];
    backtrace(warm, 2);
    // A stack overflow leaves no room on the stack for the handler: it runs
    // on a stack of its own (the report buffers alone take 32 KiB).
    static char* alternate = nullptr;
    constexpr size_t alternateSize = 256 * 1024;
    if (!alternate) alternate = new char[alternateSize];
    stack_t stack {};
    stack.ss_sp = alternate;
    stack.ss_size = alternateSize;
    stack.ss_flags = 0;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    for (int number : fatal) sigaction(number, &action, &previous[number]);
    return true;
}

} // namespace CrashHandler
