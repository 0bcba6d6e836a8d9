// The desktop application's entry point; the start-up order lives in AppDelegate.
#include "assembly/AppDelegate.h"

#include "Platform/OneBlasThread.h"

// BLAS on the calling thread, set before any library starts: see OneBlasThread.h.
[[gnu::used, gnu::section(".preinit_array")]] void (*blasBeforeConstructors)(int, char**, char**) = oneBlasThread;

int main(int argc, char** argv)
{
    return AppDelegate::main(argc, argv);
}
