#pragma once
// Windows only: a mapped path (UTF-8) as the UTF-16 name the system's wide functions take.
#include <string>

std::wstring WidePath(const std::string& path);
