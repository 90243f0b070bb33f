#include "mediagen/sounds.h"

#include <cmath>
#include <numbers>

#include "mediagen/noise.h"
#include "mediagen/wave.h"
#include "mediagen/same_math.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float peakLevel = 0.89f;  // about -1 dB: loud, never clipped

// Second-order filter (the usual audio cookbook forms).
struct Biquad {
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    float Run(float x)
    {
        float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

Biquad LowPass(float freq, float q)
{
    float w = 2 * pi * freq / waveRate, al = Sin(w) / (2 * q), cs = Cos(w), a0 = 1 + al;
    return {(1 - cs) / 2 / a0, (1 - cs) / a0, (1 - cs) / 2 / a0, -2 * cs / a0, (1 - al) / a0};
}

Biquad BandPass(float freq, float q)
{
    float w = 2 * pi * freq / waveRate, al = Sin(w) / (2 * q), cs = Cos(w), a0 = 1 + al;
    return {al / a0, 0, -al / a0, -2 * cs / a0, (1 - al) / a0};
}

Biquad HighPass(float freq, float q)
{
    float w = 2 * pi * freq / waveRate, al = Sin(w) / (2 * q), cs = Cos(w), a0 = 1 + al;
    return {(1 + cs) / 2 / a0, -(1 + cs) / a0, (1 + cs) / 2 / a0, -2 * cs / a0, (1 - al) / a0};
}

std::vector<float> Silence(float seconds)
{
    return std::vector<float>(static_cast<size_t>(seconds * waveRate), 0.0f);
}

// A short fade at the end so the sound stops without a click.
void FadeOut(std::vector<float>& s, float seconds)
{
    size_t n = std::min(s.size(), static_cast<size_t>(seconds * waveRate));
    for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<float>(i) / n;
}

// A struck metal part: a few inharmonic partials ringing down, with a noisy attack.
void Clank(std::vector<float>& s, Rng& rng, float at, std::initializer_list<float> partials, float decay,
           float level, float thumpHz = 0)
{
    size_t start = static_cast<size_t>(at * waveRate);
    size_t len = static_cast<size_t>((decay * 7 + 0.01f) * waveRate);
    std::vector<float> phases;
    for (size_t i = 0; i < partials.size(); ++i) phases.push_back(rng.Range(0, 2 * pi));
    Biquad hiss = HighPass(2500, 0.7f);
    for (size_t i = 0; i < len && start + i < s.size(); ++i) {
        float t = static_cast<float>(i) / waveRate;
        float v = 0;
        int k = 0;
        for (float f : partials) {
            v += Sin(2 * pi * f * t + phases[k]) * std::exp(-t / (decay * (1.0f - 0.15f * k)));
            ++k;
        }
        v = v / partials.size();
        v += hiss.Run(rng.Range(-1, 1)) * std::exp(-t / 0.004f) * 1.2f;
        if (thumpHz > 0) v += Sin(2 * pi * thumpHz * t) * std::exp(-t / 0.018f) * 0.8f;
        s[start + i] += v * level;
    }
}

// Metal sliding on metal: band-limited noise with a grainy rattle.
void Scrape(std::vector<float>& s, Rng& rng, float at, float seconds, float centre, float level)
{
    size_t start = static_cast<size_t>(at * waveRate);
    size_t len = static_cast<size_t>(seconds * waveRate);
    Biquad band = BandPass(centre, 1.2f);
    for (size_t i = 0; i < len && start + i < s.size(); ++i) {
        float u = static_cast<float>(i) / len;
        float env = Sin(pi * u) * (0.6f + 0.4f * rng.Unit());
        float grain = rng.Unit() < 0.004f ? rng.Range(1.5f, 3.0f) : 1.0f;
        s[start + i] += band.Run(rng.Range(-1, 1)) * env * grain * level;
    }
}

}  // namespace

std::vector<int16_t> ShotSound()
{
    Rng rng(4711);
    std::vector<float> s = Silence(0.36f);
    Biquad body = LowPass(5200, 0.8f), tail = LowPass(900, 0.7f), crack = HighPass(1800, 0.7f);
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        float t = static_cast<float>(i) / waveRate;
        float noise = rng.Range(-1, 1);
        // the muzzle crack: a few milliseconds of bright noise
        float v = crack.Run(noise) * std::exp(-t / 0.0035f) * 1.4f;
        // the blast: darker noise that closes down quickly
        v += body.Run(noise) * std::exp(-t / 0.045f) * 1.1f;
        // the punch in the chest: a falling low tone
        float f = 48 + 150 * std::exp(-t / 0.018f);
        phase += 2 * pi * f / waveRate;
        v += Sin(phase) * std::exp(-t / 0.06f) * 1.2f;
        // the echo off the field
        v += tail.Run(noise) * std::exp(-t / 0.09f) * 0.9f;
        s[i] = Tanh(v * 1.5f);
    }
    FadeOut(s, 0.03f);
    return ToPcm(s, peakLevel);
}

std::vector<int16_t> ReloadSound()
{
    Rng rng(1911);
    std::vector<float> s = Silence(1.0f);
    // magazine out: release button, the magazine slides and drops free
    Clank(s, rng, 0.030f, {3200, 5100, 7300}, 0.006f, 0.35f);
    Scrape(s, rng, 0.070f, 0.13f, 2600, 0.22f);
    Clank(s, rng, 0.200f, {880, 1530, 2310, 3480}, 0.030f, 0.45f);
    // magazine in: slides home and seats with a firm click
    Scrape(s, rng, 0.480f, 0.10f, 2200, 0.25f);
    Clank(s, rng, 0.590f, {1240, 2630, 4120, 6050}, 0.014f, 0.85f, 130);
    // slide: pulled back, then slams forward
    Clank(s, rng, 0.760f, {2100, 3900, 5600}, 0.008f, 0.40f);
    Scrape(s, rng, 0.765f, 0.07f, 3000, 0.30f);
    Clank(s, rng, 0.870f, {690, 1870, 3310, 5240}, 0.024f, 1.0f, 95);
    FadeOut(s, 0.02f);
    return ToPcm(s, 0.85f);
}
