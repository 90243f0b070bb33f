// Opens the library named first, has it hold a block, closes it and ends normally, so the leak
// check runs after the library was unloaded. With "leak" it also loses a block of its own.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

void* lostBlock;

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_and_close LIBRARY [leak]\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    auto hold = reinterpret_cast<void (*)()>(dlsym(library, "HoldBlock"));
    if (!hold) return 2;
    hold();
    dlclose(library);
    if (argc > 2 && std::strcmp(argv[2], "leak") == 0) {
        lostBlock = std::malloc(64);
        lostBlock = nullptr;
    }
    return 0;
}
