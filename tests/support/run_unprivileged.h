#pragma once
// Permission cases must meet real refusals, which root never gets, so a root test process runs
// such a case again as the unprivileged user "nobody" (through setpriv).
#include <string>
#include <vector>

// Runs this test program again with `args` as "nobody" and returns its exit status, or -1 when it
// could not be started or did not end on its own. `environment` adds or replaces "NAME=value"
// entries. For a root caller.
//
// The program runs from a copy in a fresh temporary folder that nobody may enter and read, which
// is also its working folder and HOME: the build folder may lie where nobody can't reach it (under
// /root, mode 0700). A LeakSanitizer suppression file named in LSAN_OPTIONS goes along.
int RunAsUnprivileged(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
