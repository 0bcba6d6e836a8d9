// A library the crash tests load after the crash handler is installed: its
// one function crashes, so the report must name an image the handler did not
// know when it was installed.
#include <csignal>

extern "C" __attribute__((visibility("default"))) void tallowmereLateCrash() {
    raise(SIGSEGV);
}
