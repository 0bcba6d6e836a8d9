// FontConfigAtExit: see FontConfigAtExit.h.
#include "FontConfigAtExit.h"

#include <dlfcn.h>

FontConfigAtExit::~FontConfigAtExit() {
    // Looked up where Qt's GUI library has loaded fontconfig already, so the
    // helper needs no link of its own to it.
    using Create = void* (*)();
    using SetCurrent = int (*)(void*);
    using Destroy = void (*)(void*);
    const auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "FcConfigCreate"));
    const auto setCurrent = reinterpret_cast<SetCurrent>(dlsym(RTLD_DEFAULT, "FcConfigSetCurrent"));
    const auto destroy = reinterpret_cast<Destroy>(dlsym(RTLD_DEFAULT, "FcConfigDestroy"));
    if (!create || !setCurrent || !destroy) return;
    void* empty = create();
    if (!empty) return;
    // The current configuration holds its own reference; ours goes, and the
    // one that was current before (if any) is released by fontconfig.
    setCurrent(empty);
    destroy(empty);
}
