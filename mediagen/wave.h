#pragma once
// Wave files: 16-bit PCM, one channel, and the sample helpers the sound effects are built with.
#include <cstdint>
#include <vector>

constexpr int waveRate = 44100;

// Scales the samples so that the loudest one sits at `peak` of full scale, then rounds.
std::vector<int16_t> ToPcm(const std::vector<float>& samples, float peak);
std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& pcm, int rate = waveRate);
