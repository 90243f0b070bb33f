// Preloaded into a sanitized program under test, after the sanitizer's runtime
// (LD_PRELOAD=libasan.so:this): every library the program opens stays mapped until the process
// ends. The leak check runs at exit; a library closed before then (a graphics driver that Qt or
// SDL loads and unloads) would take its globals with it, so the blocks they still point to
// would read as leaks with no library to name. Kept mapped, those blocks stay reachable and
// a real leak still shows, its frames named.
#include <dlfcn.h>

extern "C" void* dlopen(const char* file, int mode)
{
    using Open = void* (*)(const char*, int);
    static const Open next = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return next(file, mode | RTLD_NODELETE);
}
