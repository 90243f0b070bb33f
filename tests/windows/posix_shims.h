#pragma once
// Given to every test file built for Windows (-include): the POSIX environment calls the tests
// use, over the C runtime's _putenv_s, which also sets the process environment SDL reads.
#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite)
{
    if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

inline int unsetenv(const char* name)
{
    return _putenv_s(name, "") == 0 ? 0 : -1;
}
