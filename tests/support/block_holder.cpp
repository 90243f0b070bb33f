// A library that keeps a block in a global of its own, as a graphics driver does, and never
// frees it: while the library is mapped the block is reachable, once it is unloaded it is not.
#include <cstdlib>

static void* heldBlock;

extern "C" void HoldBlock()
{
    heldBlock = std::malloc(128);
}
