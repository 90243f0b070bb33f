/*
 * Adds the user and system time that getrusage reports for the process, in seconds; 0 when the
 * call fails.
 */
#include "process_cpu.h"

#include <sys/resource.h>

double ProcessCpuSeconds()
{
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) return 0.0;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}
