/*
 * Keeps the generator's state in two 17-word tables, with two indices walking down through them;
 * each step replaces one word of each table from rotated neighbours, and randomInt seeds the
 * generator on its first draw.
 */
#include "media/random.h"

#include "media/clock.h"

#include <functional>
#include <thread>

namespace {
// Lagged generator over two tables of 17 words, indices i and j walking downwards.
uint32_t tableA[17];
uint32_t tableB[17];
int i = 0;
int j = 0;
bool seeded = false;

uint32_t Rotr(uint32_t v, int n)
{
    return (v >> n) | (v << (32 - n));
}

uint32_t Step()
{
    const uint32_t x = Rotr(tableB[i], 13) + tableB[j];
    const uint32_t y = Rotr(tableA[i], 5) + tableA[j];
    tableA[i] = x;
    tableB[i] = y;
    i = i == 0 ? 16 : i - 1;
    j = j == 0 ? 16 : j - 1;
    return x;
}
}

void randomSeed(uint32_t seed)
{
    constexpr uint32_t kMultiplier = 0x53A9B4FB;
    seeded = true;
    uint32_t s = seed;
    for (int k = 0; k < 17; ++k) {
        tableB[k] = 1 - s * kMultiplier;
        s = 1 - tableB[k] * kMultiplier;
        tableA[k] = s;
    }
    i = 0;
    j = 10;
    // Steps the tables past their seeded values before any draw.
    for (int k = 0; k < 31; ++k) Step();
}

int32_t randomInt(int32_t max)
{
    if (!seeded) {
        const auto id = static_cast<uint32_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
        randomSeed(id ^ tickCount());
    }
    const uint32_t n = static_cast<uint32_t>(max) + 1;
    const uint32_t x = Step();
    if (n == 0) return static_cast<int32_t>(x);
    // Scales x into [0, n) by a multiply and shift: max 9 makes n 10, and x 0x80000000 gives 5.
    return static_cast<int32_t>((uint64_t{x} * n) >> 32);
}
