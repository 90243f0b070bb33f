/*
 * Provides deterministic noise built from integer arithmetic on fixed constants. It covers a
 * 64-bit generator for scattering, a hash of integer lattice points, smooth value noise
 * interpolated from that hash, octave sums of it, and a coarse sampled grid read back bilinearly.
 */
#include "mediagen/noise.h"

#include <algorithm>
#include <cmath>

uint32_t Rng::Next()
{
    // xorshift64*
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return static_cast<uint32_t>((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float Rng::Unit()
{
    // Keeps the top 24 bits, which a float holds exactly, so the result stays in [0, 1) and never
    // rounds up to 1.
    return (Next() >> 8) * (1.0f / 16777216.0f);
}

float Rng::Range(float lo, float hi)
{
    return lo + (hi - lo) * Unit();
}

int Rng::Int(int lo, int hi)
{
    if (hi <= lo) return lo;
    // Maps into the inclusive range by modulo. Int(1, 6) takes Next()%6 and adds 1.
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

float Hash2(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return (h >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    // The smoothstep weight 3t²−2t³ gives zero slope at lattice lines. For example, t=0.25 becomes
    // 0.15625.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash2(ix, iy, seed), b = Hash2(ix + 1, iy, seed);
    float c = Hash2(ix, iy + 1, seed), d = Hash2(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float Fbm(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += ValueNoise(x, y, seed + i * 101) * amp;
        norm += amp;
        amp *= 0.5f;
        // Each octave scales the coordinates by 2.03 and shifts them, halves the amplitude, and
        // moves the seed on by 101.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 5.3f;
    }
    // Dividing by the summed amplitudes keeps the result within [0, 1) for one or more octaves.
    return sum / norm;
}

float Field::At(float x, float y) const
{
    if (values.empty()) return 0;
    float fx = std::clamp(x / step, 0.0f, cols - 1.0f), fy = std::clamp(y / step, 0.0f, rows - 1.0f);
    // Capping the lower index at cols−2 keeps ix+1 inside the grid. With cols=5 and x/step=4,
    // ix=3, jx=4 and tx=1, so the last column is returned exactly.
    int ix = std::min(static_cast<int>(fx), cols - 2 < 0 ? 0 : cols - 2);
    int iy = std::min(static_cast<int>(fy), rows - 2 < 0 ? 0 : rows - 2);
    int jx = std::min(ix + 1, cols - 1), jy = std::min(iy + 1, rows - 1);
    float tx = fx - ix, ty = fy - iy;
    auto v = [&](int cx, int cy) { return values[static_cast<size_t>(cy) * cols + cx]; };
    float top = v(ix, iy) + (v(jx, iy) - v(ix, iy)) * tx;
    float bottom = v(ix, jy) + (v(jx, jy) - v(ix, jy)) * tx;
    return top + (bottom - top) * ty;
}

Field SampleField(int w, int h, float step, const std::function<float(float, float)>& f)
{
    Field field;
    field.step = step;
    // The +1 places a sample at or beyond the far edge. For example, w=100 and step=16 give 8
    // columns at 0..112.
    field.cols = static_cast<int>(std::ceil(w / step)) + 1;
    field.rows = static_cast<int>(std::ceil(h / step)) + 1;
    field.values.reserve(static_cast<size_t>(field.cols) * field.rows);
    for (int r = 0; r < field.rows; ++r)
        for (int c = 0; c < field.cols; ++c) field.values.push_back(f(c * step, r * step));
    return field;
}
