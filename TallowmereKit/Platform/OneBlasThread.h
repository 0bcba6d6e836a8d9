// OpenBLAS, loaded under OpenCV's linear algebra, starts a thread pool of
// one thread per processor in its library constructor, sized from the
// environment, and those threads spin on sched_yield around every job and
// while idle. Neither program of this system needs parallel BLAS (their own
// math runs on threads of their own), so each runs BLAS on the calling thread
// unless the environment names a thread count. The constructor runs before
// main(), and the C library's start discards any setenv made earlier, so the
// executable's pre-initialisation function, which runs after every library
// is loaded but before any library constructor, sets the thread counts the
// constructor would otherwise work out, when they are still unset. Without
// OpenBLAS (another BLAS underneath) nothing is found and nothing changes.
//
// Each executable's main source places the function in its pre-init array
// (shared libraries have none):
//   [[gnu::used, gnu::section(".preinit_array")]] void (*b)(int, char**, char**) = oneBlasThread;
#pragma once

#include <cstddef>
#include <cstring>
#include <dlfcn.h>

inline void oneBlasThread(int, char**, char** envp)
{
    static constexpr char variable[] = "OPENBLAS_NUM_THREADS=";
    for (std::size_t i = 0; envp && envp[i]; ++i)
        if (std::strncmp(envp[i], variable, sizeof variable - 1) == 0)
            return;
    auto* processors = static_cast<int*>(dlsym(RTLD_DEFAULT, "blas_cpu_number"));
    auto* threads = static_cast<int*>(dlsym(RTLD_DEFAULT, "blas_num_threads"));
    if (processors && threads && *processors == 0 && *threads == 0) {
        *processors = 1;
        *threads = 1;
    }
}
