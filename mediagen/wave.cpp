/*
 * Turns float samples into 16-bit mono PCM and packs PCM into a WAVE file. ToPcm scales the
 * samples to a chosen peak, and EncodeWave writes the 44-byte header and then each sample, all
 * little-endian.
 */
#include "mediagen/wave.h"

#include <algorithm>
#include <cmath>

std::vector<int16_t> ToPcm(const std::vector<float>& samples, float peak)
{
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    // An all-zero input gets gain 0 and stays silent instead of dividing by zero; with peak 0.89
    // and the loudest sample at 0.5, the gain is about 58325.
    float gain = loudest > 0 ? peak * 32767.0f / loudest : 0.0f;
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    for (float s : samples)
        pcm.push_back(static_cast<int16_t>(std::clamp(std::lround(s * gain), -32767l, 32767l)));
    return pcm;
}

namespace {

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::vector<uint8_t> EncodeWave(const std::vector<int16_t>& pcm, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::vector<uint8_t> out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the first 8 bytes: it counts the 36 further header bytes plus the
    // data.
    Put(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put(out, 16, 4);
    Put(out, 1, 2);  // PCM
    Put(out, 1, 2);  // mono
    Put(out, static_cast<uint32_t>(rate), 4);
    Put(out, static_cast<uint32_t>(rate) * 2, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put(out, dataBytes, 4);
    for (int16_t s : pcm) Put(out, static_cast<uint16_t>(s), 2);
    return out;
}
