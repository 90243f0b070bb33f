#pragma once
// Deterministic randomness for textures and scattering: the same numbers on every run and
// every platform, so the generated files never change unless the art does.
#include <cstdint>
#include <functional>
#include <vector>

struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next();
    float Unit();                     // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    int Int(int lo, int hi);          // lo..hi inclusive
};

float Hash2(int x, int y, uint32_t seed);                 // [0, 1)
float ValueNoise(float x, float y, uint32_t seed);        // smooth, [0, 1)
float Fbm(float x, float y, int octaves, uint32_t seed);  // sum of octaves, about [0, 1)

// A smooth function sampled on a coarse grid and read back with bilinear steps: large-scale
// texture for big pictures at a fraction of the cost of evaluating noise at every pixel.
struct Field {
    int cols = 0, rows = 0;
    float step = 1;
    std::vector<float> values;
    float At(float x, float y) const;
};

Field SampleField(int w, int h, float step, const std::function<float(float x, float y)>& f);
