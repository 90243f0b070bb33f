// launcher.exe for the tests under wine: the same program, but its updates come from a server
// on loopback at the port given as the only argument, instead of the update server on port 21.
#include "launcher/win32/win32_launcher.h"
#include "transfer/ftp_testing.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    ftpUsePortForTesting(static_cast<uint16_t>(std::atoi(argv[1])));
    Win32Overrides overrides;
    overrides.updateHost = "127.0.0.1";
    return RunWin32Launcher(overrides);
}
