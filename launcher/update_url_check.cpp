// Checks update addresses as the launcher will read them: the build runs this with
// KROM_UPDATE_URL and stops with the reason it prints when the launcher would refuse the list.
#include <cstdio>

#include "launcher/update_locations.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: update_url_check ADDRESSES\n");
        return 2;
    }
    std::string reason;
    if (ParseUpdateLocations(argv[1], &reason)) return 0;
    std::printf("%s\n", reason.c_str());
    return 1;
}
