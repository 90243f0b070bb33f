#pragma once
// sin, cos, tanh and hypot giving the same float wherever the generator runs: the page draws
// its pictures itself and they must equal the desktop's byte for byte. The C libraries' float
// versions (sinf, hypotf, ...) differ in the last bit now and then; their double versions differ
// far below a float's last bit, and the square root is exact everywhere, so each is worked out
// in double and rounded once. (expf and powf give the same results in the libraries in use.)
#include <cmath>

inline float Sin(float x)
{
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

inline float Cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

inline float Tanh(float x)
{
    return static_cast<float>(std::tanh(static_cast<double>(x)));
}

inline float Hypot(float x, float y)
{
    const double dx = x, dy = y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}
